/*
 * Builds the sample ticket for a layout and supplies the tax texts and the width test that go with
 * it. ticketPreview picks the taxes in force at a fixed moment, works out their amounts on a fixed
 * base, and lets walkTicketLayout call back for each element to push its blocks. The sample
 * depends only on its arguments, the fixed moment and the fixed amounts, not on today's date. The
 * tax status is the exception in the group: it compares with the time its caller passes.
 */
#include "features/tickets/ticket_preview.h"

#include "core/formatting/currency_formatter.h"
#include "core/l10n/app_localizations.h"

#include <algorithm>

namespace brixo {
namespace {

using Kind = TicketBlock::Kind;

constexpr double textSize = 10;

TicketBlock line(Kind kind, QString text, QString amount = {}, double size = textSize, bool bold = false,
                 bool centred = false, double above = 0) {
    TicketBlock block;
    block.kind = kind;
    block.text = std::move(text);
    block.amount = std::move(amount);
    block.pointSize = size;
    block.bold = bold;
    block.centred = centred;
    block.spaceAbove = above;
    return block;
}

TicketBlock centred(QString text, double size = textSize, bool bold = false) {
    return line(Kind::text, std::move(text), {}, size, bold, true);
}

QString taxLabel(const Tax& tax) {
    return tax.name + QStringLiteral(" (") + ticketRate(tax.rate) + QStringLiteral("%)");
}

} // namespace

QDateTime ticketPreviewMoment() {
    // Built at the first call and copied out afterwards. A QDateTime made without a zone is in
    // local time, so it compares with the taxes' dates as a local moment.
    static const QDateTime moment(QDate(2026, 9, 10), QTime(14, 30));
    return moment;
}

std::vector<Tax> applicableTaxes(const std::vector<Tax>& taxes, const QDateTime& moment) {
    std::vector<Tax> applicable;
    std::copy_if(taxes.begin(), taxes.end(), std::back_inserter(applicable), [&moment](const Tax& tax) {
        // Both limits are inclusive: a tax that starts or ends at exactly 14:30 still applies at
        // 14:30. A missing date leaves that side open, and an inactive tax is dropped whatever its
        // dates.
        return tax.isActive && (!tax.startDate || *tax.startDate <= moment) && (!tax.endDate || *tax.endDate >= moment);
    });
    return applicable;
}

double previewTaxAmount(const std::vector<Tax>& taxes) {
    // Every tax is worked out on the same base and none on top of another: rates 16 and 10 give
    // 2.56 + 1.60 = 4.16. An empty list gives 0.
    double amount = 0;
    for (const Tax& tax : taxes)
        amount += tax.rate / 100 * previewTaxableBase;
    return amount;
}

QString ticketTaxRowText(const Tax& tax) {
    return taxLabel(tax);
}

QString ticketTaxStatus(const Tax& tax, const QDateTime& now) {
    // The first match wins, so an inactive tax reads "Inactivo" even when it has also ended. The
    // strict comparisons below mirror the inclusive ones in applicableTaxes: a tax that starts or
    // ends exactly now has no status.
    if (!tax.isActive)
        return QStringLiteral("Inactivo");
    if (tax.startDate && *tax.startDate > now)
        return QStringLiteral("Futuro");
    if (tax.endDate && *tax.endDate < now)
        return QStringLiteral("Expirado");
    return {};
}

TicketDocument ticketPreview(const TicketBusiness& business, const TicketConfig& config,
                             const std::vector<Tax>& taxes, const AppLocalizations& texts) {
    // Chosen at the sample's moment, not the current one, so a tax can have no status in the
    // settings list today and still be absent from the sample.
    const std::vector<Tax> applicable = applicableTaxes(taxes, ticketPreviewMoment());
    // The amounts use the same formula as previewTaxAmount, so the tax lines add up to the tax
    // contained in the total. Keep the two in step.
    QList<SaleTaxBreakdownItem> breakdown;
    for (const Tax& tax : applicable)
        breakdown.append(
            SaleTaxBreakdownItem(tax.id, tax.name, tax.rate, tax.rate / 100 * previewTaxableBase));
    // The sample lines add up to the taxable base: no discount.
    const TicketTotals totals =
        ticketTotals(config, previewTaxableBase, previewTaxableBase,
                     previewTaxableBase + previewTaxAmount(applicable), breakdown, 0, texts);
    // Item amounts carry a literal dollar sign, while the total rows take their form from the
    // localised texts through money.
    const auto sample = [](double amount) { return QStringLiteral("$") + CurrencyFormatter::formatPrice(amount); };
    const auto money = [&texts](double amount) { return texts.sArg05(CurrencyFormatter::formatPrice(amount)); };
    const auto total = [&money](QString label, double amount) {
        return line(Kind::totalRow, std::move(label), money(amount));
    };
    // The callback captures this function's locals by reference, so it may only run during this
    // call. An element that pushes no block, such as a missing logo, leaves no line of its own.
    return walkTicketLayout(
        config, line(Kind::separator, ticketSeparatorLine()),
        [&](std::vector<TicketBlock>& blocks, TicketElement element) {
            switch (element) {
            case TicketElement::logo:
                if (business.logo) {
                    TicketBlock logo = line(Kind::image, {});
                    logo.image = *business.logo;
                    blocks.push_back(std::move(logo));
                }
                break;
            case TicketElement::businessName:
                if (business.name)
                    blocks.push_back(centred(*business.name, 13, true));
                break;
            case TicketElement::businessAddress:
                if (business.address)
                    blocks.push_back(centred(*business.address));
                break;
            case TicketElement::businessPhone:
                if (business.phone)
                    blocks.push_back(centred(texts.sTelBusinessphone(*business.phone)));
                break;
            case TicketElement::businessTaxId:
                if (business.taxId)
                    blocks.push_back(centred(texts.sRucBusinesstaxid(*business.taxId)));
                break;
            case TicketElement::ticketNumber:
                blocks.push_back(line(Kind::text, texts.sTicket001(), {}, 11));
                break;
            case TicketElement::date:
                // The date is a fixed text and is not formatted from ticketPreviewMoment, so a
                // change to one needs the same change to the other.
                blocks.push_back(line(Kind::text, texts.sFecha100920261430()));
                break;
            case TicketElement::paymentMethod:
                blocks.push_back(line(Kind::text, texts.sPagoEfectivo()));
                break;
            case TicketElement::items:
                // The three amounts must add up to previewTaxableBase, from which the totals are
                // made: 5.00 + 3.50 + 7.50 = 16.00.
                blocks.push_back(line(Kind::itemLine, cutTicketLabel(texts.s2xCafeAmericano()), sample(5.00)));
                blocks.push_back(line(Kind::itemLine, cutTicketLabel(texts.s1xCroissant()), sample(3.50)));
                blocks.push_back(line(Kind::itemLine, cutTicketLabel(texts.s3xJugoNaranja()), sample(7.50)));
                break;
            case TicketElement::subtotal:
            case TicketElement::taxes:
            case TicketElement::total: {
                // As a sale of the layout prints them: every tax it would apply shows, on its line or not.
                const std::size_t first = blocks.size();
                addTicketTotals(blocks, element, config, totals, texts);
                // Only the blocks this call added are resized, whatever size they came with. With
                // 9 blocks already present and two added, indexes 9 and 10 change; when none is
                // added the loop does not run.
                for (std::size_t index = first; index < blocks.size(); ++index)
                    blocks[index].pointSize = textSize;
                break;
            }
            case TicketElement::received:
                blocks.push_back(total(texts.ticketReceived(), 20.00));
                break;
            case TicketElement::change:
                blocks.push_back(total(texts.ticketChange(), 4.00));
                break;
            case TicketElement::thankYouMessage:
                blocks.push_back(line(Kind::text, config.effectiveThankYouMessage(), {}, textSize, false, true, 8));
                break;
            }
        });
}

bool ticketSettingsWide(double width) {
    // The limit itself counts as wide: 800 gives two columns, 799.5 does not.
    return width >= ticketSettingsWideWidth;
}

} // namespace brixo
