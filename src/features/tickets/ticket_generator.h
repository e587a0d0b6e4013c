#pragma once

#include "data/records/product.h"
#include "data/records/sale.h"
#include "data/records/sale_item.h"
#include "features/pos/ticket_printer.h"
#include "features/tickets/ticket_config.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class QPainter;
class QPageLayout;

namespace brixo {

class AppLocalizations;

// The business lines of a ticket; none leaves a line out. A logo whose bytes are no image is left out.
struct TicketBusiness {
    std::optional<QString> name;
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<QString> taxId;
    std::optional<QByteArray> logo;
};

// One drawn block of a ticket, in order from the top.
struct TicketBlock {
    enum class Kind { text, separator, image, totalRow, itemLine, note };
    Kind kind = Kind::text;
    QString text;
    QString amount;
    double pointSize = 9;
    bool bold = false;
    bool centred = false;
    double spaceAbove = 0;
    QByteArray image;
    // The element that gave the block; none for a separator.
    std::optional<TicketElement> element;
};

// A ticket's blocks, as the layout's walk gives them.
struct TicketDocument {
    std::vector<TicketBlock> blocks;
};

// Walks the layout: a block of `separator` where the layout puts a separator, then the blocks that
// addElement(blocks, element) adds for the element, each tagged with it.
template <class AddElement>
[[nodiscard]] TicketDocument walkTicketLayout(const TicketConfig& config, const TicketBlock& separator,
                                              AddElement addElement) {
    TicketDocument document;
    for (const TicketLayoutStep& step : ticketLayout(config)) {
        if (step.separatorBefore)
            document.blocks.push_back(separator);
        const std::size_t first = document.blocks.size();
        addElement(document.blocks, step.element);
        for (std::size_t index = first; index < document.blocks.size(); ++index)
            document.blocks[index].element = step.element;
    }
    return document;
}

// What a ticket prints between its item lines and its total, so that the figures add up: the item lines
// less the discount give the subtotal, and the subtotal and the tax rows give the total. The taxes whose
// lines the layout hides print as one row, and rows whose own element the layout leaves out print just above
// the total.
struct TicketTax {
    QString name;
    double rate = 0;
    double amount = 0;
};
struct TicketTotals {
    std::optional<double> discount;
    double subtotal = 0;
    std::vector<TicketTax> visibleTaxes;
    std::optional<TicketTax> otherTaxes;
    double total = 0;

    [[nodiscard]] bool printsSubtotal() const { return discount || !visibleTaxes.empty() || otherTaxes; }
};

// The totals of item lines adding up to `itemsSum`, taxed on `subtotal`, to pay `total`; `fallbackRate`
// names the taxes of a sale stored without its breakdown.
[[nodiscard]] TicketTotals ticketTotals(const TicketConfig& config, double itemsSum, double subtotal,
                                        double total, const QList<SaleTaxBreakdownItem>& breakdown,
                                        double fallbackRate, const AppLocalizations& texts);
// The rows of the subtotal, taxes and total elements.
void addTicketTotals(std::vector<TicketBlock>& blocks, TicketElement element, const TicketConfig& config,
                     const TicketTotals& totals, const AppLocalizations& texts);

// The separator line between groups: 31 hyphens.
[[nodiscard]] QString ticketSeparatorLine();

// The rate as a ticket writes it: 16, 12.5, 12.25, 7.5, 0.
[[nodiscard]] QString ticketRate(double rate);
// The sale's number as its ticket prints it: the first 8 characters of its id, as the sale lists show it.
[[nodiscard]] QString ticketNumber(const QString& saleId);
// The moment in local time as "dd/MM/yyyy HH:mm".
[[nodiscard]] QString ticketDate(const QDateTime& moment);
// An item line's label: longer than 20 characters, its first 17 and "...".
[[nodiscard]] QString ticketItemLabel(qint64 quantity, const QString& name);
[[nodiscard]] QString cutTicketLabel(const QString& label);
// The dot leader after a label: clamp(30 - length, 2, 30) dots.
[[nodiscard]] QString ticketLeader(const QString& label);

// The payment line names the sale's method by `paymentMethodName`.
[[nodiscard]] TicketDocument saleTicket(const TicketBusiness& business, const TicketConfig& config,
                                        const std::vector<SaleItem>& items,
                                        const std::vector<Product>& products, const Sale& sale,
                                        const QString& paymentMethodName, const AppLocalizations& texts);
[[nodiscard]] TicketDocument preSaleTicket(const TicketBusiness& business, const TicketConfig& config,
                                           const PreSaleTicket& ticket, const QDateTime& now,
                                           const AppLocalizations& texts);

// 80 mm wide, 5 mm margins, one page as tall as the content.
class TicketGenerator {
public:
    [[nodiscard]] static QByteArray pdf(const TicketDocument& document);
    // The one page of the ticket, in points without margins of its own.
    [[nodiscard]] static QPageLayout pageLayout(const TicketDocument& document);
    // Draws on a painter whose device has 72 dots per inch, so that its units are points.
    static void draw(const TicketDocument& document, QPainter& painter);
    [[nodiscard]] static double contentHeight(const TicketDocument& document);

    [[nodiscard]] static QByteArray
    generateSaleTicket(const TicketBusiness& business, const TicketConfig& config,
                       const std::vector<SaleItem>& items, const std::vector<Product>& products,
                       const Sale& sale, const QString& paymentMethodName, const AppLocalizations& texts);
    [[nodiscard]] static QByteArray generatePreSaleTicket(const TicketBusiness& business,
                                                          const TicketConfig& config, const PreSaleTicket& ticket,
                                                          const QDateTime& now, const AppLocalizations& texts);
};

} // namespace brixo
