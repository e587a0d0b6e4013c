/*
 * Turns a sale or a pre-sale into a one-page PDF ticket in two halves. saleTicket() and
 * preSaleTicket() walk the configured layout and give a list of blocks; the drawing half then
 * measures and paints those blocks from top to bottom without looking at the sale again. Both
 * tickets take their header from addHeader() and their money rows from ticketTotals() and
 * addTicketTotals(). blockHeight() serves the page size as well as the painting, so its padding
 * has to match the offsets in drawBlock().
 */
#include "features/tickets/ticket_generator.h"

#include "core/formatting/cents.h"
#include "core/formatting/currency_formatter.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace brixo {
namespace {

constexpr double pageWidth = 226.7716535433071; // 80 mm
constexpr double margin = 14.173228346456694;   // 5 mm
// The width left for text: 226.77 less twice 14.17, about 198.43 points.
constexpr double contentWidth = pageWidth - 2 * margin;
constexpr double logoSide = 80;
constexpr double noteIndent = 8;

using Kind = TicketBlock::Kind;

TicketBlock text(QString line, double size = 9, bool bold = false, bool centred = false, double above = 0) {
    TicketBlock block;
    block.text = std::move(line);
    block.pointSize = size;
    block.bold = bold;
    block.centred = centred;
    block.spaceAbove = above;
    return block;
}

// Size, weight, alignment and space above stay at the block's defaults, so these rows are 9 points
// and regular.
TicketBlock of(Kind kind, QString label, QString amount = {}) {
    TicketBlock block;
    block.kind = kind;
    block.text = std::move(label);
    block.amount = std::move(amount);
    return block;
}

QString money(const AppLocalizations& texts, double amount) {
    return texts.sArg05(CurrencyFormatter::formatPrice(amount));
}

// The lines follow the order of the breakdown, not the order in which the taxes were made visible.
std::vector<TicketTax> visibleLines(const TicketConfig& config,
                                    const QList<SaleTaxBreakdownItem>& breakdown) {
    std::vector<TicketTax> lines;
    for (const SaleTaxBreakdownItem& item : breakdown)
        if (config.isTaxVisible(item.taxId()))
            lines.push_back({item.name(), item.rate(), item.amount()});
    return lines;
}

// The label joins name and rate: a tax named VAT at 12.5 gives "VAT (12.5%):".
void addTaxRows(std::vector<TicketBlock>& blocks, const std::vector<TicketTax>& lines,
                const AppLocalizations& texts) {
    for (const TicketTax& line : lines)
        blocks.push_back(of(Kind::totalRow,
                            line.name + QStringLiteral(" (") + ticketRate(line.rate) + QStringLiteral("%):"),
                            money(texts, line.amount)));
}

// The discount comes in as a positive amount; the minus sign is put before the formatted text.
void addDiscountRow(std::vector<TicketBlock>& blocks, double discount, const AppLocalizations& texts) {
    blocks.push_back(
        of(Kind::totalRow, texts.ticketDiscount(), QStringLiteral("-") + money(texts, discount)));
}

// The header blocks both tickets share; false for an element of another group.
bool addHeader(std::vector<TicketBlock>& blocks, TicketElement element, const TicketBusiness& business,
               const AppLocalizations& texts) {
    // A header element gives true even when the business lacks the value and no block is added, so
    // the caller stops there instead of trying its own cases.
    switch (element) {
    case TicketElement::logo:
        // The image decoded here serves only as a check. The block keeps the encoded bytes, which
        // are decoded again for measuring and for drawing.
        if (business.logo && !QImage::fromData(*business.logo).isNull()) {
            TicketBlock logo = of(Kind::image, {});
            logo.image = *business.logo;
            blocks.push_back(std::move(logo));
        }
        return true;
    case TicketElement::businessName:
        if (business.name)
            blocks.push_back(text(*business.name, 14, true, true));
        return true;
    case TicketElement::businessAddress:
        if (business.address)
            blocks.push_back(text(*business.address, 9, false, true));
        return true;
    case TicketElement::businessPhone:
        if (business.phone)
            blocks.push_back(text(texts.sTelBusinessphone(*business.phone), 9, false, true));
        return true;
    case TicketElement::businessTaxId:
        if (business.taxId)
            blocks.push_back(text(texts.sRucBusinesstaxid(*business.taxId), 9, false, true));
        return true;
    default:
        return false;
    }
}

template <class AddElement> TicketDocument walk(const TicketConfig& config, AddElement addElement) {
    return walkTicketLayout(config, of(Kind::separator, ticketSeparatorLine()), std::move(addElement));
}

QFont fontOf(const TicketBlock& block) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // Notes print at 8 points in italics whatever size their block holds.
    font.setPointSizeF(block.kind == Kind::note ? 8 : block.pointSize);
    font.setBold(block.bold);
    font.setItalic(block.kind == Kind::note);
    return font;
}

// Used for the amount of a total row, whose label keeps the block's own weight.
QFont boldOf(const TicketBlock& block) {
    QFont font = fontOf(block);
    font.setBold(true);
    return font;
}

// Heights in points: the metrics of a 72 dpi device are in points.
struct Measure {
    // The cast picks the constructor that takes a device over the one that takes a file name. No
    // painter is opened on this writer, so it needs no output and serves for font metrics alone.
    QPdfWriter device{static_cast<QIODevice*>(nullptr)};
    Measure() { device.setResolution(72); }
};

QSizeF logoSize(const QByteArray& bytes) {
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return {};
    // Fits the image into an 80-point square and keeps its shape: 200 by 100 pixels become 80 by
    // 40 points, and 40 by 20 pixels are enlarged to the same size.
    return QSizeF(image.size()).scaled(logoSide, logoSide, Qt::KeepAspectRatio);
}

double blockHeight(const TicketBlock& block, QPaintDevice& device) {
    switch (block.kind) {
    case Kind::image:
        return logoSize(block.image).height();
    case Kind::totalRow:
        // The row is one text line high however long its label is. drawBlock() splits the 4 extra
        // points into 2 above and 2 below; an item line has 1 and 1.
        return QFontMetricsF(fontOf(block), &device).height() + 4;
    case Kind::itemLine:
        return QFontMetricsF(fontOf(block), &device).height() + 2;
    default: {
        const double width = block.kind == Kind::note ? contentWidth - noteIndent : contentWidth;
        // The great height leaves the width as the only limit, so the text wraps as often as it
        // needs and the result is the height it takes. The width must be the one drawBlock() uses,
        // or the lines would break elsewhere than measured.
        const QRectF bounds = QFontMetricsF(fontOf(block), &device)
                                  .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, block.text);
        return block.spaceAbove + bounds.height();
    }
    }
}

void drawBlock(QPainter& painter, const TicketBlock& block, double top, double height) {
    painter.setFont(fontOf(block));
    const QFontMetricsF metrics(fontOf(block), painter.device());
    switch (block.kind) {
    case Kind::image: {
        const QSizeF size = logoSize(block.image);
        // Centres the logo between the margins: one 80 points wide starts at 14.17 + (198.43 - 80)
        // / 2, about 73.39.
        painter.drawImage(QRectF(margin + (contentWidth - size.width()) / 2, top, size.width(), size.height()),
                          QImage::fromData(block.image));
        return;
    }
    case Kind::totalRow: {
        const QRectF row(margin, top + 2, contentWidth, height - 4);
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, block.text);
        painter.setFont(boldOf(block));
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, block.amount);
        return;
    }
    case Kind::itemLine: {
        const QRectF row(margin, top + 1, contentWidth, height - 2);
        const double labelWidth = metrics.horizontalAdvance(block.text);
        const double amountWidth = metrics.horizontalAdvance(block.amount);
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, block.text);
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, block.amount);
        // The leader fills what is left between them, cut at that width.
        const QRectF leader(margin + labelWidth, row.top(), std::max(0.0, contentWidth - labelWidth - amountWidth),
                            row.height());
        // The clip holds for this leader only; without the restore() below, the amounts and blocks
        // drawn later would be cut to it too.
        painter.save();
        painter.setClipRect(leader);
        painter.drawText(leader, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ticketLeader(block.text));
        painter.restore();
        return;
    }
    default: {
        const double indent = block.kind == Kind::note ? noteIndent : 0;
        // The measured height includes the space above, so the box starts below that space and is
        // shorter by the same amount.
        const QRectF box(margin + indent, top + block.spaceAbove, contentWidth - indent, height - block.spaceAbove);
        painter.drawText(box, (block.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::TextWordWrap, block.text);
        return;
    }
    }
}

void drawDocument(QPainter& painter, const TicketDocument& document) {
    Measure measure;
    // pageLayout() adds two margins to the content height: one is skipped here and the other
    // remains below the last block.
    double top = margin;
    for (const TicketBlock& block : document.blocks) {
        const double height = blockHeight(block, measure.device);
        drawBlock(painter, block, top, height);
        top += height;
    }
}

} // namespace

// Splits the difference between the item sum and the total into rows. Items of 120 with a subtotal
// of 100 and a total of 116 give a discount of 20 and a tax of 16; if a visible tax accounts for
// 10 of it, the other 6 go into one combined row.
TicketTotals ticketTotals(const TicketConfig& config, double itemsSum, double subtotal, double total,
                          const QList<SaleTaxBreakdownItem>& breakdown, double fallbackRate,
                          const AppLocalizations& texts) {
    TicketTotals totals{.subtotal = subtotal, .total = total};
    // Rounding before the comparison keeps floating-point residue from printing a discount of
    // zero. A subtotal equal to the item sum or above it gives no discount.
    if (const double discount = roundToCents(itemsSum - subtotal); discount > 0)
        totals.discount = discount;
    const double taxAmount = roundToCents(total - subtotal);
    // With a breakdown the rate is added up from the hidden taxes further down, so it starts at 0
    // and the fallback rate isn't counted on top.
    double hiddenRate = breakdown.isEmpty() ? fallbackRate : 0.0;
    // Without a breakdown no amount can be matched to a tax id. One visible tax is then enough to
    // print the whole tax as a single line at the fallback rate; with none visible, it falls to
    // the combined row below.
    if (!config.visibleTaxIds().isEmpty()) {
        if (!breakdown.isEmpty())
            totals.visibleTaxes = visibleLines(config, breakdown);
        else if (taxAmount > 0)
            totals.visibleTaxes.push_back({texts.ticketTaxesDefault(), fallbackRate, taxAmount});
    }
    for (const SaleTaxBreakdownItem& item : breakdown)
        if (!config.isTaxVisible(item.taxId()))
            hiddenRate += item.rate();
    double shown = 0.0;
    for (const TicketTax& line : totals.visibleTaxes)
        shown += line.amount;
    // The combined row is a remainder, not a sum of the hidden amounts, so it also takes up any
    // difference between the breakdown and the tax actually charged.
    if (const double hidden = roundToCents(taxAmount - shown); hidden > 0)
        totals.otherTaxes = TicketTax{texts.ticketTaxesDefault(), hiddenRate, hidden};
    return totals;
}

void addTicketTotals(std::vector<TicketBlock>& blocks, TicketElement element, const TicketConfig& config,
                     const TicketTotals& totals, const AppLocalizations& texts) {
    switch (element) {
    case TicketElement::subtotal:
        if (totals.discount)
            addDiscountRow(blocks, *totals.discount, texts);
        // With neither a discount nor a tax row there is nothing to add up, and the subtotal row
        // is left out even though its element is enabled.
        if (totals.printsSubtotal())
            blocks.push_back(of(Kind::totalRow, texts.ticketSubtotal(), money(texts, totals.subtotal)));
        break;
    case TicketElement::taxes:
        addTaxRows(blocks, totals.visibleTaxes, texts);
        if (totals.otherTaxes)
            addTaxRows(blocks, {*totals.otherTaxes}, texts);
        break;
    case TicketElement::total:
        // The layout walk asks only for enabled elements, so a discount prints either in the
        // subtotal's place or here, not in both.
        if (totals.discount && !config.isEnabled(TicketElement::subtotal))
            addDiscountRow(blocks, *totals.discount, texts);
        // The taxes element counts as enabled only while some tax is visible, so a layout with no
        // visible tax brings its combined row here.
        if (totals.otherTaxes && !config.isEnabled(TicketElement::taxes))
            addTaxRows(blocks, {*totals.otherTaxes}, texts);
        blocks.push_back(of(Kind::totalRow, texts.ticketTotal(), money(texts, totals.total)));
        break;
    default:
        break;
    }
}

QString ticketSeparatorLine() {
    return QStringLiteral("-------------------------------");
}

// Tests the text already rounded to two decimals, not the number: 16 becomes "16.00" and prints as
// 16, 12.5 becomes "12.50" and prints as 12.5, 12.25 stays as it is, and 15.999 also prints as 16.
QString ticketRate(double rate) {
    QString fixed = QString::number(rate, 'f', 2);
    if (fixed.endsWith(QLatin1String(".00")))
        return QString::number(rate, 'f', 0);
    if (fixed.endsWith(u'0'))
        return QString::number(rate, 'f', 1);
    return fixed;
}

QString ticketNumber(const QString& saleId) {
    return saleId.left(8);
}

QString ticketDate(const QDateTime& moment) {
    return moment.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// The quantity counts towards the 20 characters. "2x " takes 3, so a name of 17 fits whole, while
// one of 18 makes 21 and keeps its first 14 before the dots.
QString ticketItemLabel(qint64 quantity, const QString& name) {
    return cutTicketLabel(QString::number(quantity) + QStringLiteral("x ") + name);
}

QString cutTicketLabel(const QString& label) {
    // Counted in characters, so a cut never splits one.
    const QList<uint> characters = label.toUcs4();
    // A label of exactly 20 stays whole; one of 21 becomes 17 and three dots, which is 20 again.
    if (characters.size() <= 20)
        return label;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), 17) + QStringLiteral("...");
}

QString ticketLeader(const QString& label) {
    // A label of 5 characters gets 25 dots and one of 20 gets 10. The lower bound matters only for
    // labels longer than 28, which cutTicketLabel() doesn't let through.
    return QString(std::clamp(30 - int(label.toUcs4().size()), 2, 30), u'.');
}

TicketDocument saleTicket(const TicketBusiness& business, const TicketConfig& config,
                          const std::vector<SaleItem>& items, const std::vector<Product>& products,
                          const Sale& sale, const QString& paymentMethodName, const AppLocalizations& texts) {
    // Indexes the names by product id once, so that each item line is a lookup and not a search
    // through the products.
    QHash<QString, QString> names;
    for (const Product& product : products)
        names.insert(product.id, product.name);
    double itemsSum = 0.0;
    for (const SaleItem& item : items)
        itemsSum += item.total;
    // The sale's total includes its tax, so the subtotal is what remains without it: 116 with a
    // tax of 16 gives 100. A sale without a breakdown passes an empty list, which makes
    // ticketTotals() fall back on the sale's own rate.
    const TicketTotals totals = ticketTotals(
        config, itemsSum, roundToCents(sale.total - sale.taxAmount), sale.total,
        sale.taxBreakdown ? sale.taxBreakdown->items() : QList<SaleTaxBreakdownItem>{}, sale.taxRate, texts);
    // Capturing by reference works because the walk calls the lambda before it returns and doesn't
    // keep it.
    return walk(config, [&](std::vector<TicketBlock>& blocks, TicketElement element) {
        if (addHeader(blocks, element, business, texts))
            return;
        switch (element) {
        case TicketElement::ticketNumber:
            blocks.push_back(text(texts.sTicketArg0(ticketNumber(sale.id)), 10));
            break;
        case TicketElement::date:
            blocks.push_back(text(texts.sFechaArg0(ticketDate(sale.createdAt))));
            break;
        case TicketElement::paymentMethod:
            blocks.push_back(text(texts.sPagoArg0(paymentMethodName)));
            break;
        case TicketElement::items:
            for (const SaleItem& item : items) {
                // An item without a product id and one whose product isn't in the given list both
                // print with the same substitute text.
                const QString name = item.productId ? names.value(*item.productId, texts.commonNa()) : texts.commonNa();
                blocks.push_back(of(Kind::itemLine, ticketItemLabel(item.quantity, name), money(texts, item.total)));
            }
            break;
        case TicketElement::subtotal:
        case TicketElement::taxes:
        case TicketElement::total:
            addTicketTotals(blocks, element, config, totals, texts);
            break;
        case TicketElement::received:
            blocks.push_back(of(Kind::totalRow, texts.ticketReceived(), money(texts, sale.amountPaid)));
            break;
        case TicketElement::change:
            blocks.push_back(of(Kind::totalRow, texts.ticketChange(), money(texts, sale.change)));
            break;
        case TicketElement::thankYouMessage:
            blocks.push_back(text(config.effectiveThankYouMessage(), 9, false, true, 8));
            break;
        default:
            break;
        }
    });
}

// Follows the same layout as a sale's ticket but fills some places differently. The ticket
// number's place carries the cart name in bold, and the closing place has a fixed text instead of
// the configured message. Payment method, received and change have no case here, so they print
// nothing even when enabled.
TicketDocument preSaleTicket(const TicketBusiness& business, const TicketConfig& config, const PreSaleTicket& ticket,
                             const QDateTime& now, const AppLocalizations& texts) {
    double itemsSum = 0.0;
    double rates = 0.0;
    for (const PreSaleTicketLine& line : ticket.lines)
        itemsSum += line.lineSubtotal;
    for (const SaleTaxBreakdownItem& item : ticket.taxBreakdown.items())
        rates += item.rate();
    const TicketTotals totals = ticketTotals(config, itemsSum, ticket.taxableBase, ticket.grandTotal,
                                             ticket.taxBreakdown.items(), rates, texts);
    return walk(config, [&](std::vector<TicketBlock>& blocks, TicketElement element) {
        if (addHeader(blocks, element, business, texts))
            return;
        switch (element) {
        case TicketElement::ticketNumber:
            blocks.push_back(text(texts.sPreVentaInstancename(ticket.cartName), 10, true));
            break;
        case TicketElement::date:
            blocks.push_back(text(texts.sFechaArg0(ticketDate(now))));
            break;
        case TicketElement::items:
            for (const PreSaleTicketLine& line : ticket.lines) {
                blocks.push_back(of(Kind::itemLine, ticketItemLabel(line.quantity, line.productName),
                                    money(texts, line.lineSubtotal)));
                // Absent notes and notes of nothing but spaces add no block. Others follow
                // directly below their own item line and are tagged with the items element like
                // it.
                const QString notes = line.notes.value_or(QString()).trimmed();
                if (!notes.isEmpty())
                    blocks.push_back(of(Kind::note, texts.sNota() + QStringLiteral(": ") + notes));
            }
            break;
        case TicketElement::subtotal:
        case TicketElement::taxes:
        case TicketElement::total:
            addTicketTotals(blocks, element, config, totals, texts);
            break;
        case TicketElement::thankYouMessage:
            blocks.push_back(text(texts.sPreVenta(), 9, true, true, 8));
            break;
        default:
            break;
        }
    });
}

// Leaves out the page margins. It measures with the same function and the same kind of device as
// the drawing, so the page comes out exactly as tall as the blocks need.
double TicketGenerator::contentHeight(const TicketDocument& document) {
    Measure measure;
    double height = 0;
    for (const TicketBlock& block : document.blocks)
        height += blockHeight(block, measure.device);
    return height;
}

QByteArray TicketGenerator::pdf(const TicketDocument& document) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter and then the writer, which completes the PDF in the
        // buffer before the bytes are returned.
        QPdfWriter writer(&buffer);
        // Resolution and page layout come before the painter, because the first page is started
        // with the values set by then. At 72 dots per inch one painter unit is one point.
        writer.setResolution(72);
        writer.setPageLayout(pageLayout(document));
        QPainter painter(&writer);
        draw(document, painter);
    }
    return bytes;
}

QPageLayout TicketGenerator::pageLayout(const TicketDocument& document) {
    // With page margins of zero, the origin is the corner of the paper, and the blocks add the 5
    // mm margin themselves. Margins set here as well would shift everything a second time.
    return QPageLayout(QPageSize(QSizeF(pageWidth, contentHeight(document) + 2 * margin), QPageSize::Point),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Block heights are measured at 72 dots per inch whatever the painter's device is. At another
// resolution the text would be sized differently from the rows reserved for it.
void TicketGenerator::draw(const TicketDocument& document, QPainter& painter) {
    drawDocument(painter, document);
}

QByteArray TicketGenerator::generateSaleTicket(const TicketBusiness& business, const TicketConfig& config,
                                               const std::vector<SaleItem>& items,
                                               const std::vector<Product>& products, const Sale& sale,
                                               const QString& paymentMethodName,
                                               const AppLocalizations& texts) {
    return pdf(saleTicket(business, config, items, products, sale, paymentMethodName, texts));
}

QByteArray TicketGenerator::generatePreSaleTicket(const TicketBusiness& business, const TicketConfig& config,
                                                  const PreSaleTicket& ticket, const QDateTime& now,
                                                  const AppLocalizations& texts) {
    return pdf(preSaleTicket(business, config, ticket, now, texts));
}

} // namespace brixo
