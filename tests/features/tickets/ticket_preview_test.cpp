/*
 * Checks the sample ticket shown while a layout is being edited. Most tests build a TicketDocument
 * from a layout and a list of taxes, then reduce its blocks to short strings: the total rows, the
 * item lines or the walk of elements and separators. Comparing those strings keeps the tests apart
 * from drawing. One test sets the preview against saleTicket for the same layouts, and others
 * cover the tax statuses and the width at which the settings take two columns.
 */
#include "core/l10n/l10n.h"
#include "features/tickets/ticket_preview.h"

#include "png_bytes.h"

#include <QImage>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// An absent start or end leaves that side of the period open.
Tax taxOf(const char* id, const char* name, double rate, bool active = true,
          std::optional<QDateTime> start = std::nullopt, std::optional<QDateTime> end = std::nullopt) {
    Tax tax{};
    tax.id = QString::fromLatin1(id);
    tax.name = QString::fromLatin1(name);
    tax.rate = rate;
    tax.isActive = active;
    tax.startDate = std::move(start);
    tax.endDate = std::move(end);
    return tax;
}

QDateTime at(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(12, 0));
}

// Each total row of the document as "label amount".
QStringList totalRows(const TicketDocument& document) {
    QStringList rows;
    for (const TicketBlock& block : document.blocks)
        if (block.kind == TicketBlock::Kind::totalRow)
            rows << block.text + u' ' + block.amount;
    return rows;
}

// The walk as it shows: each block's element, or "---" for a separator.
QStringList walkOf(const TicketDocument& document) {
    QStringList steps;
    for (const TicketBlock& block : document.blocks) {
        // Separators are the blocks that carry no element.
        const QString step = block.element ? ticketElementName(*block.element) : QStringLiteral("---");
        // Neighbouring blocks of one element count as one step, so three sample items walk like
        // the single item of a real sale. Separators are never merged, so a doubled one would show
        // as a difference.
        if (steps.isEmpty() || steps.back() != step || step == u"---")
            steps << step;
    }
    return steps;
}

class TicketPreviewTest : public testing::Test {
protected:
    TicketPreviewTest() { setCurrentLanguage(AppLanguage::es); }
    ~TicketPreviewTest() override { setCurrentLanguage(AppLanguage::en); }

    [[nodiscard]] TicketDocument preview(const TicketConfig& config, const std::vector<Tax>& list,
                                         const TicketBusiness& business = {}) const {
        return ticketPreview(business, config, list, l10nForLanguage(AppLanguage::es));
    }

    std::vector<Tax> taxes{taxOf("iva", "IVA", 16), taxOf("serv", "Servicio", 10)};
};

// The total counts every tax a sale would apply, so it exceeds the fixed received amount while the change
// stays; as on a printed ticket, the visible taxes have their rows and the others share one, so that the
// rows add up to the total.
TEST_F(TicketPreviewTest, TheTotalCountsEveryApplicableTaxAndTheRowsAddUpToIt) {
    // The sample items come to 5.00 + 3.50 + 7.50 = 16.00. With both taxes hidden, 16 and 10 share
    // one row of 26 %, which is 4.16, and the total is 20.16. The change remains 20.00 - 16.00.
    EXPECT_EQ(totalRows(preview(TicketConfig(), taxes)),
              (QStringList{"Subtotal: $16.00", "Impuestos (26%): $4.16", "Total: $20.16", "Recibido: $20.00",
                           "Cambio: $4.00"}));
    // Showing IVA splits the same 4.16 into 2.56 and 1.60; the total must not move.
    EXPECT_EQ(totalRows(preview(TicketConfig().withTaxVisible("iva", true), taxes)),
              (QStringList{"Subtotal: $16.00", "IVA (16%): $2.56", "Impuestos (10%): $1.60", "Total: $20.16",
                           "Recibido: $20.00", "Cambio: $4.00"}));
}

TEST_F(TicketPreviewTest, OnlyTaxesInForceAtTheSampleMomentEnterIt) {
    // The sample's date is fixed, so the results do not depend on the day the test runs.
    const QDateTime moment = ticketPreviewMoment();
    EXPECT_EQ(moment, QDateTime(QDate(2026, 9, 10), QTime(14, 30)));
    // One tax ended a minute too early, one starts a minute too late and one is switched off. The
    // last starts and ends exactly at the moment and still applies, so both bounds are inclusive;
    // it alone gives 2 % of 16.00 = 0.32.
    const std::vector<Tax> list{
        taxOf("ended", "Viejo", 5, true, std::nullopt, moment.addSecs(-60)),
        taxOf("later", "Nuevo", 7, true, moment.addSecs(60)),
        taxOf("off", "Apagado", 3, false),
        taxOf("edge", "Justo", 2, true, moment, moment),
    };
    const TicketConfig config =
        TicketConfig().withTaxVisible("ended", true).withTaxVisible("later", true).withTaxVisible("off", true);
    EXPECT_EQ(totalRows(preview(config, list)),
              (QStringList{"Subtotal: $16.00", "Impuestos (2%): $0.32", "Total: $16.32", "Recibido: $20.00",
                           "Cambio: $4.00"}))
        << "a visible tax out of force never shows nor counts; the one in force counts on the shared row";
    EXPECT_EQ(previewTaxAmount(applicableTaxes(list, moment)), 0.32);
}

TEST_F(TicketPreviewTest, TaxStatusesAreReadAgainstNow) {
    // Statuses use the real present and not the sample's date, so a tax can be missing from the
    // sample and still have no status here, as in the first case.
    const QDateTime now = at(2026, 6, 1);
    // Being inactive outranks the dates: the fourth tax is both past its end and before its start,
    // yet reads "Inactivo". An empty status means there is nothing to report.
    const struct {
        Tax tax;
        const char* status;
    } cases[] = {
        // Ended before the sample's moment but not before now: no status.
        {taxOf("a", "A", 1, true, std::nullopt, at(2026, 7, 1)), ""},
        {taxOf("b", "B", 1, true, std::nullopt, at(2026, 5, 1)), "Expirado"},
        {taxOf("c", "C", 1, true, at(2026, 6, 2)), "Futuro"},
        {taxOf("d", "D", 1, false, at(2026, 6, 2), at(2026, 5, 1)), "Inactivo"},
        {taxOf("e", "E", 1, true, at(2026, 5, 1), at(2026, 7, 1)), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ticketTaxStatus(c.tax, now), QString::fromLatin1(c.status)) << c.tax.id.toStdString();
    EXPECT_EQ(ticketTaxRowText(taxOf("i", "IVA", 16)), "IVA (16%)");
    EXPECT_EQ(ticketTaxRowText(taxOf("i", "IVA", 12.5)), "IVA (12.5%)");
}

TEST_F(TicketPreviewTest, SampleLinesAreCutAndLedAsPrintedLines) {
    const TicketDocument document = preview(TicketConfig(), {});
    QStringList items;
    // Label and dots again make 30 characters: "2x Café Americano" has 17 and gets 13 dots.
    for (const TicketBlock& block : document.blocks)
        if (block.kind == TicketBlock::Kind::itemLine)
            items << block.text + u'|' + ticketLeader(block.text) + u'|' + block.amount;
    EXPECT_EQ(items, (QStringList{"2x Café Americano|" + QString(13, u'.') + "|$5.00",
                                  "1x Croissant|" + QString(18, u'.') + "|$3.50",
                                  "3x Jugo Naranja|" + QString(15, u'.') + "|$7.50"}));
}

// The preview and a printed ticket of the same layout walk alike: the same elements between the same
// separators, with business data, a logo and a sale that fill every block.
TEST_F(TicketPreviewTest, ThePreviewWalksTheLayoutAsAPrintedTicketDoes) {
    // Each field is filled, because an unset one would drop its element from the printed walk.
    const TicketBusiness business{"Café Sol", "Av. 1", "555", "RUC-9", test::pngBytes({8, 8}, Qt::red)};

    Sale sale{};
    sale.id = QStringLiteral("S-7");
    // Consistent with the item below: 16 + 2.56 = 18.56, and 20 - 18.56 = 1.44 change.
    sale.total = 18.56;
    sale.taxAmount = 2.56;
    sale.taxRate = 16;
    sale.paymentMethod = QStringLiteral("Efectivo");
    sale.amountPaid = 20;
    sale.change = 1.44;
    sale.createdAt = ticketPreviewMoment();
    sale.taxBreakdown = SaleTaxBreakdown({SaleTaxBreakdownItem("iva", "IVA", 16, 2.56)});
    SaleItem item{};
    item.productId = QStringLiteral("p1");
    item.quantity = 1;
    item.total = 16;
    Product product{};
    product.id = QStringLiteral("p1");
    product.name = QStringLiteral("Pan");

    // Without a visible tax the taxes element is off, and the walk would miss one of its 15
    // elements.
    const TicketConfig withTax = TicketConfig().withTaxVisible("iva", true);
    std::vector<TicketElement> reversed = withTax.order();
    std::reverse(reversed.begin(), reversed.end());
    // The second layout moves the total from index 11 to 2, in among the business data, and the
    // third turns the whole order round. Both break up the usual groups, so the separators fall in
    // unusual places.
    const TicketConfig layouts[] = {
        withTax,
        withTax.withOrder(movedElement(withTax.order(), 11, 2)).withDisabled(TicketElement::date, true),
        withTax.withOrder(reversed).withDisabled(TicketElement::businessName, true),
    };
    // Amounts and texts differ between the two tickets, but walkOf leaves them out and compares
    // only elements and separators.
    for (const TicketConfig& layout : layouts) {
        const QStringList printed = walkOf(saleTicket(business, layout, {item}, {product}, sale,
                                                      sale.paymentMethod, l10nForLanguage(AppLanguage::es)));
        EXPECT_EQ(walkOf(preview(layout, {taxOf("iva", "IVA", 16)}, business)), printed)
            << layout.toJson().toStdString();
    }
    // Every element shows in the first layout, none lost to missing data.
    EXPECT_EQ(walkOf(preview(withTax, {taxOf("iva", "IVA", 16)}, business)).size(), 15 + 3);
}

TEST(TicketSettingsLayoutTest, TwoColumnsFrom800Pixels) {
    // The 799.5 case shows that the width is compared as it is, without rounding up to 800.
    const std::pair<double, bool> cases[] = {{400, false}, {799, false}, {799.5, false}, {800, true}, {1280, true}};
    for (const auto& [width, wide] : cases)
        EXPECT_EQ(ticketSettingsWide(width), wide) << width;
}

} // namespace
} // namespace brixo
