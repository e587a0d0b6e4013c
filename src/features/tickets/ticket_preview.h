#pragma once

#include "data/records/tax.h"
#include "features/tickets/ticket_generator.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace brixo {

class AppLocalizations;

// The fixed moment of the sample ticket: 10 September 2026, 14:30 local time.
[[nodiscard]] QDateTime ticketPreviewMoment();

// The taxes a sale at that moment applies: active, started by then (or without a start) and not ended
// before it, in list order.
[[nodiscard]] std::vector<Tax> applicableTaxes(const std::vector<Tax>& taxes, const QDateTime& moment);
// What the taxes add to the sample's taxable base of 16.00: rate / 100 x 16 each.
[[nodiscard]] double previewTaxAmount(const std::vector<Tax>& taxes);
inline constexpr double previewTaxableBase = 16.0;

// A tax's line in the settings list, "IVA (16%)", and its status there: "Inactivo", "Futuro" when it
// starts after now, "Expirado" when it ended before now, else none ("").
[[nodiscard]] QString ticketTaxRowText(const Tax& tax);
[[nodiscard]] QString ticketTaxStatus(const Tax& tax, const QDateTime& now);

// The sample ticket of the layout with the business's own data, walked as a printed ticket is. Sizes
// are pixels; an image block keeps bytes that may be no image (the preview shows them as broken).
[[nodiscard]] TicketDocument ticketPreview(const TicketBusiness& business, const TicketConfig& config,
                                           const std::vector<Tax>& taxes, const AppLocalizations& texts);

// The settings content stands in two columns from this width on.
inline constexpr double ticketSettingsWideWidth = 800;
[[nodiscard]] bool ticketSettingsWide(double width);

} // namespace brixo
