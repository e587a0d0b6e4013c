/*
 * Generates sale and pre-sale tickets and checks them as a reader of the paper would, mostly
 * through the finished PDF. PdfReader writes the bytes to a temporary file and lets the poppler
 * command line tools return the text, the page data or a picture, so those tools must be
 * installed. Where the PDF text would not tell enough, the tests look at the blocks of the
 * TicketDocument instead. The fixture holds the items and products that saleLines prints, and a
 * test replaces them before it generates. Expected labels are Spanish, which is why the language
 * is set for each test and put back afterwards.
 */
#include "core/l10n/l10n.h"
#include "features/tickets/ticket_generator.h"

#include "png_bytes.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// What the poppler tools read of a ticket.
class PdfReader {
public:
    // With -layout a label and its amount at the far end of the same row stay on one line of text.
    QString text(const QByteArray& pdf) { return run(QStringLiteral("pdftotext"), pdf, {QStringLiteral("-layout")}); }
    QString info(const QByteArray& pdf) { return run(QStringLiteral("pdfinfo"), pdf, {}); }
    // The page drawn at 72 dots per inch: one pixel per point.
    QImage picture(const QByteArray& pdf) {
        // With -singlefile the tool adds no page number to the name, so the picture is found as
        // page.png.
        run(QStringLiteral("pdftoppm"), pdf,
            {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile")});
        return QImage(m_dir.filePath(QStringLiteral("page.png")));
    }

private:
    // Each call overwrites the same ticket.pdf and waits for the tool to end, so calls on one
    // reader must follow one another.
    QString run(const QString& tool, const QByteArray& pdf, QStringList arguments) {
        const QString path = m_dir.filePath(QStringLiteral("ticket.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        // Closing flushes the bytes to disk before another process opens the file.
        file.close();
        arguments << path;
        // Without "-" pdftotext would write a text file beside the PDF and leave standard output
        // empty.
        if (tool == u"pdftotext")
            arguments << QStringLiteral("-");
        // The output root comes after the input path; pdftoppm adds the ".png" itself.
        if (tool == u"pdftoppm")
            arguments << m_dir.filePath(QStringLiteral("page"));
        QProcess process;
        process.start(tool, arguments);
        EXPECT_TRUE(process.waitForFinished(10000)) << tool.toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    QTemporaryDir m_dir;
};

// Blank lines go and runs of spaces shrink to one, so that expectations do not depend on vertical
// gaps or column widths.
QStringList linesOf(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    return lines;
}

// The amounts agree with each other: 3000 paid less 2500.5 gives 499.5 change. With no tax, the
// tax and subtotal rows have no reason to print. The single-digit day, month and hour show that
// dates are padded with zeros.
Sale sampleSale() {
    Sale sale{};
    sale.id = QStringLiteral("9a2f668e-1c2d-4e5f-8a9b-0c1d2e3f4a5b");
    sale.total = 2500.5;
    sale.taxAmount = 0;
    sale.taxRate = 0;
    sale.paymentMethod = QStringLiteral("5b1f0c2e-0000-4000-8000-000000000001");
    sale.amountPaid = 3000;
    sale.change = 499.5;
    sale.createdAt = QDateTime(QDate(2026, 3, 5), QTime(9, 7));
    return sale;
}

// The total is that of the line, not the price of one unit.
SaleItem itemOf(const char* productId, qint64 quantity, double total) {
    SaleItem item{};
    item.productId = QString::fromLatin1(productId);
    item.quantity = quantity;
    item.total = total;
    return item;
}

Product productOf(const char* id, const QString& name) {
    Product product{};
    product.id = QString::fromLatin1(id);
    product.name = name;
    return product;
}

class TicketGeneratorTest : public testing::Test {
protected:
    TicketGeneratorTest() { setCurrentLanguage(AppLanguage::es); }
    ~TicketGeneratorTest() override { setCurrentLanguage(AppLanguage::en); }

    // Reads `items` and `products` at the time of the call, so changes to them must come first.
    QStringList saleLines(const Sale& sale, const TicketConfig& config = {},
                          const TicketBusiness& business = {}) {
        return linesOf(reader.text(TicketGenerator::generateSaleTicket(business, config, items, products,
                                                                       sale, QStringLiteral("Efectivo"),
                                                                       l10nForLanguage(AppLanguage::es))));
    }

    std::vector<SaleItem> items{itemOf("p1", 2, 2500.5)};
    std::vector<Product> products{productOf("p1", QStringLiteral("Café"))};
    PdfReader reader;
};

TEST_F(TicketGeneratorTest, ThePageIs80mmWideAndAsTallAsItsContent) {
    const QByteArray pdf = TicketGenerator::generateSaleTicket(
        {}, {}, items, products, sampleSale(), QStringLiteral("Efectivo"), l10nForLanguage(AppLanguage::es));
    const QString info = reader.info(pdf);
    // 80 mm are 80 / 25.4 * 72 = 226.8 points, which shows as 227. The height is left open because
    // it follows the content.
    EXPECT_TRUE(info.simplified().contains(QStringLiteral("Page size: 227 x "))) << info.toStdString();
    EXPECT_TRUE(info.simplified().contains(QStringLiteral("Pages: 1 "))) << info.toStdString();
}

TEST_F(TicketGeneratorTest, WithoutBusinessDataTheTicketOpensWithASeparatorAndHasNoTaxLines) {
    const QStringList lines = saleLines(sampleSale());
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("-------------------------------"));
    EXPECT_EQ(lines[1], QStringLiteral("Ticket #9a2f668e")) << "the short number the sale lists show";
    EXPECT_EQ(lines[2], QStringLiteral("Fecha: 05/03/2026 09:07"));
    EXPECT_EQ(lines[3], QStringLiteral("Pago: Efectivo"));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("2x Café") + QString(23, u'.') + u' ') &&
                lines[5].endsWith(QStringLiteral("$2,500.50")))
        << lines[5].toStdString();
    EXPECT_EQ(lines[7], QStringLiteral("Total: $2,500.50"));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Subtotal:")));
    EXPECT_EQ(lines.back(), QStringLiteral("¡Gracias por su compra!"));
}

TEST_F(TicketGeneratorTest, VisibleTaxesPrintTheirLinesAfterTheSubtotal) {
    const TicketConfig visible = TicketConfig().withTaxVisible(QStringLiteral("iva"), true);
    // The rows add up: 96.00 + 12.50 + 7.50 = 116.00. Only "iva" is visible, so ISC prints under
    // the shared tax label with its rate and without its name.
    Sale withBreakdown = sampleSale();
    withBreakdown.total = 116;
    withBreakdown.taxAmount = 20;
    withBreakdown.taxBreakdown = SaleTaxBreakdown(
        {SaleTaxBreakdownItem("iva", "IVA", 12.5, 12.5), SaleTaxBreakdownItem("isc", "ISC", 7.5, 7.5)});
    items = {itemOf("p1", 2, 96)};
    const QString text = saleLines(withBreakdown, visible).join(u'\n');
    EXPECT_TRUE(text.contains(
        QStringLiteral("Subtotal: $96.00\nIVA (12.5%): $12.50\nImpuestos (7.5%): $7.50\nTotal: $116.00")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ISC")));

    items = {itemOf("p1", 2, 10)};
    // Lacking a breakdown, the ticket falls back on the sale's own rate and amount. No row can be
    // matched to the visible id then, so the shared label is used.
    Sale withoutBreakdown = sampleSale();
    withoutBreakdown.total = 11.6;
    withoutBreakdown.taxAmount = 1.6;
    withoutBreakdown.taxRate = 16;
    EXPECT_TRUE(saleLines(withoutBreakdown, visible).join(u'\n').contains(QStringLiteral("Impuestos (16%): $1.60")));
    // The rate stays at 16, yet a tax amount of zero removes the tax row and, with nothing left
    // between it and the total, the subtotal too.
    withoutBreakdown.taxAmount = 0;
    const QString untaxed = saleLines(withoutBreakdown, visible).join(u'\n');
    EXPECT_FALSE(untaxed.contains(QStringLiteral("Impuestos")));
    EXPECT_FALSE(untaxed.contains(QStringLiteral("Subtotal")));
}

// A croissant 1.80 and two coffees 5.00, 10 % off, IVA 10 %: the rows between the lines and the total show
// the discount and every tax, so that what is printed adds up whatever the layout hides.
TEST_F(TicketGeneratorTest, TheTotalsAddUpFromTheLinesToTheTotal) {
    // The lines sum to 6.80, less 0.68 is 6.12, and 10 % of that is 0.612, rounded to 0.61.
    const auto iva = SaleTaxBreakdownItem("iva", "IVA", 10, 0.61);
    const TicketConfig byDefault;
    const TicketConfig ivaShown = TicketConfig().withTaxVisible(QStringLiteral("iva"), true);
    // Each case names the rows expected between the items and the total, joined by "|". Hiding the
    // subtotal leaves the discount and tax rows in place, and the subtotal itself shows only when
    // a discount or a tax gives it something to explain.
    const struct {
        const char* what;
        TicketConfig config;
        QList<SaleTaxBreakdownItem> breakdown;
        double discount;
        double taxAmount;
        const char* rows;
    } cases[] = {
        {"the default layout",
         byDefault,
         {iva},
         0.68,
         0.61,
         "Descuento: -$0.68|Subtotal: $6.12|Impuestos (10%): $0.61|Total: $6.73"},
        {"its tax line shown",
         ivaShown,
         {iva},
         0.68,
         0.61,
         "Descuento: -$0.68|Subtotal: $6.12|IVA (10%): $0.61|Total: $6.73"},
        {"a second tax hidden",
         ivaShown,
         {iva, SaleTaxBreakdownItem("isc", "ISC", 5, 0.31)},
         0.68,
         0.92,
         "Descuento: -$0.68|Subtotal: $6.12|IVA (10%): $0.61|Impuestos (5%): $0.31|Total: $7.04"},
        {"no subtotal element",
         byDefault.withDisabled(TicketElement::subtotal, true),
         {iva},
         0.68,
         0.61,
         "Descuento: -$0.68|Impuestos (10%): $0.61|Total: $6.73"},
        {"no discount",
         byDefault,
         {SaleTaxBreakdownItem("iva", "IVA", 10, 0.68)},
         0,
         0.68,
         "Subtotal: $6.80|Impuestos (10%): $0.68|Total: $7.48"},
        {"neither discount nor tax", byDefault, {}, 0, 0, "Total: $6.80"},
    };
    items = {itemOf("croissant", 1, 1.80), itemOf("coffee", 2, 5.00)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sale sale = sampleSale();
        sale.subtotal = 6.80;
        sale.discount = c.discount;
        sale.taxAmount = c.taxAmount;
        // Rounded to whole cents, since the sum of doubles may miss 6.73 by a tiny fraction. With
        // both taxes it is 6.80 - 0.68 + 0.92 = 7.04.
        sale.total = std::round((6.80 - c.discount + c.taxAmount) * 100) / 100;
        sale.taxBreakdown = SaleTaxBreakdown(c.breakdown);
        // Received and change are total rows as well, so they are filtered out by element.
        QStringList rows;
        for (const TicketBlock& block :
             saleTicket({}, c.config, items, products, sale, QStringLiteral("Efectivo"),
                        l10nForLanguage(AppLanguage::es))
                 .blocks)
            if (block.kind == TicketBlock::Kind::totalRow && block.element != TicketElement::received &&
                block.element != TicketElement::change)
                rows << block.text + u' ' + block.amount;
        EXPECT_EQ(rows.join(u'|'), QLatin1String(c.rows));
    }

    // The cart is given no discount of its own. The 0.68 printed is the difference between the
    // lines, 1.80 + 5.00 = 6.80, and the taxable base of 6.12.
    PreSaleTicket cart;
    cart.lines = {{QStringLiteral("Croissant"), 1, 1.80, 1.80, 1.80, {}},
                  {QStringLiteral("Café"), 2, 2.50, 5.00, 5.00, {}}};
    cart.taxBreakdown = SaleTaxBreakdown({iva});
    cart.taxableBase = 6.12;
    cart.grandTotal = 6.73;
    const QString text = linesOf(reader.text(TicketGenerator::generatePreSaleTicket(
                                     {}, {}, cart, {}, l10nForLanguage(AppLanguage::es))))
                             .join(u'\n');
    EXPECT_TRUE(text.contains(
        QStringLiteral("Descuento: -$0.68\nSubtotal: $6.12\nImpuestos (10%): $0.61\nTotal: $6.73")))
        << text.toStdString();
}

TEST_F(TicketGeneratorTest, ItemLabelsAreCutByCharactersAndUnknownProductsAreNotAvailable) {
    const QString longName = QStringLiteral("Ñandú con leche de almendra"); // 27 characters with "2x "
    // A label holds at most 20 characters: a longer one keeps its first 17 and ends in three dots.
    // The accented letters take two bytes each in UTF-8, so a cut by bytes would end earlier.
    EXPECT_EQ(ticketItemLabel(2, longName.left(24)), QStringLiteral("2x Ñandú con leche...").left(17) + "...");
    EXPECT_EQ(ticketItemLabel(2, longName.left(24)).size(), 20);
    // A full label of 20 leaves 10 of the 30 characters for dots, and the 5 of "1x Té" leave 25.
    EXPECT_EQ(ticketLeader(ticketItemLabel(2, longName)), QString(10, u'.'));
    EXPECT_EQ(ticketLeader(QStringLiteral("1x Té")), QString(25, u'.'));

    // No product has the id "gone", so its line still prints, with N/A for the name.
    items = {itemOf("p1", 2, 10), itemOf("gone", 1, 5)};
    products = {productOf("p1", longName.left(24))};
    const QString text = saleLines(sampleSale()).join(u'\n');
    // The cut's three dots, then a leader of ten.
    EXPECT_TRUE(text.contains(QStringLiteral("2x Ñandú con lech") + QString(13, u'.') + QStringLiteral(" $10.00")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1x N/A")));
}

TEST_F(TicketGeneratorTest, BusinessLinesPrintWhatIsStoredAndABrokenLogoIsLeftOut) {
    TicketBusiness business;
    // The address is never set and gets no line, whereas the phone is set to an empty string and
    // still prints its label. An undecodable logo must neither stop the ticket nor leave a gap in
    // the text.
    business.name = QStringLiteral("寿司 Sol");
    business.phone = QString();
    business.taxId = QStringLiteral("123");
    business.logo = QByteArray("not an image");
    const QStringList lines = saleLines(sampleSale(), {}, business);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("寿司 Sol"));
    EXPECT_EQ(lines[1], QStringLiteral("Tel:"));
    EXPECT_EQ(lines[2], QStringLiteral("RUC: 123"));
    EXPECT_EQ(lines[3], QStringLiteral("-------------------------------"));
}

// Rows of the drawn page holding anything but white.
std::vector<int> inkedRows(const QImage& page) {
    // Rows are collected from top to bottom and each at most once, so the front is the first inked
    // row and the back the last. Very light pixels from smoothed edges do not count, while pure
    // red, with a lightness of about 127, does.
    std::vector<int> rows;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y).lightness() < 200) {
                rows.push_back(y);
                break;
            }
    return rows;
}

// Drawn by poppler: the logo centred at the top inside the margins, text down to the bottom margin and
// nothing in the margins.
TEST_F(TicketGeneratorTest, TheDrawnTicketKeepsItsMarginsAndCentresTheLogo) {
    TicketBusiness business;
    business.name = QStringLiteral("寿司 Sol");
    business.logo = test::pngBytes({40, 20}, Qt::red);
    // At one pixel per point, the 14 point margins and the logo's size can be checked as pixel
    // positions.
    const QImage page = reader.picture(
        TicketGenerator::generateSaleTicket(business, {}, items, products, sampleSale(),
                                            QStringLiteral("Efectivo"), l10nForLanguage(AppLanguage::es)));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), 227);
    const std::vector<int> rows = inkedRows(page);
    ASSERT_FALSE(rows.empty());
    // The logo is fitted into 80 x 80 points: 80 x 40 from the top margin, in the middle.
    EXPECT_NEAR(rows.front(), 14, 1);
    // A 40 x 20 logo scaled to 80 x 40 covers rows 14 to 53, so 14 + 20 is halfway down. High red
    // with low green tells the logo from black text and white paper.
    const QColor middle = page.pixelColor(page.width() / 2, 14 + 20);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);
    // The logo reaches 40 points to each side of the middle, so 45 is just outside it. Red and
    // green are close together there, as on white paper.
    EXPECT_LT(page.pixelColor(page.width() / 2 - 45, 14 + 20).red() - page.pixelColor(page.width() / 2 - 45, 14 + 20).green(), 30)
        << "the logo stands within its 80 points";
    // The last text ends just above the bottom margin.
    EXPECT_GE(rows.back(), page.height() - 14 - 6);
    // With the check above, the last ink has to fall between 20 and 14 points from the bottom
    // edge, so a page cut too short or too long fails.
    EXPECT_LT(rows.back(), page.height() - 14 + 1);
    // The name's CJK glyphs draw: the line under the logo carries ink.
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](int y) { return y > 56 && y < 74; }));
}

TEST(TicketFormatsTest, RatesAndDates) {
    const struct {
        double rate;
        const char* text;
    } rates[] = {{16, "16"}, {12.5, "12.5"}, {12.25, "12.25"}, {7.5, "7.5"}, {0, "0"}};
    // Rates print with no trailing zeros: 16 stays "16", and 12.25 keeps both decimals.
    for (const auto& r : rates)
        EXPECT_EQ(ticketRate(r.rate), QLatin1String(r.text));
    EXPECT_EQ(ticketDate(QDateTime(QDate(2026, 12, 31), QTime(23, 5))), QStringLiteral("31/12/2026 23:05"));
}

TEST_F(TicketGeneratorTest, APreSalePrintsItsCartWithNotesAndItsMark) {
    PreSaleTicket ticket;
    ticket.cartName = QStringLiteral("Mesa 4");
    // The two amounts differ on purpose: the line prints 10.00, the fifth value, while the
    // ticket's total is 9.00. The spaces around the note are trimmed when it prints.
    ticket.lines = {{QStringLiteral("Té"), 2, 5, 9, 10, QStringLiteral("  sin azúcar ")}};
    ticket.grandTotal = 9;
    const auto& es = l10nForLanguage(AppLanguage::es);
    const QDateTime now(QDate(2026, 9, 10), QTime(14, 30));
    const QString text = linesOf(reader.text(TicketGenerator::generatePreSaleTicket({}, {}, ticket, now, es))).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Pre-Venta - Mesa 4\nFecha: 10/09/2026 14:30"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("$10.00\nNota: sin azúcar")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Total: $9.00\n*** PRE-VENTA ***")));
    // Nothing has been paid yet, so the rows about payment stay away although the layout enables
    // them.
    EXPECT_FALSE(text.contains(QStringLiteral("Recibido")));
    EXPECT_FALSE(text.contains(QStringLiteral("Pago")));

    // The pre-sale mark takes the place of the thanks and goes with that element, which leaves the
    // total as the last block.
    const TicketConfig noMark = TicketConfig().withDisabled(TicketElement::thankYouMessage, true);
    const TicketDocument document = preSaleTicket({}, noMark, ticket, now, es);
    EXPECT_TRUE(document.blocks.back().text.startsWith(QStringLiteral("Total")));
    // The pre-sale's name and the note are drawn bold and italic.
    const auto name = std::find_if(document.blocks.begin(), document.blocks.end(),
                                   [](const TicketBlock& b) { return b.text == u"Pre-Venta - Mesa 4"; });
    // Stops the test before the iterator is dereferenced below.
    ASSERT_NE(name, document.blocks.end());
    EXPECT_TRUE(name->bold);
    EXPECT_TRUE(std::any_of(document.blocks.begin(), document.blocks.end(),
                            [](const TicketBlock& b) { return b.kind == TicketBlock::Kind::note; }));
}

} // namespace
} // namespace brixo
