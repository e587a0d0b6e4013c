#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace brixo {

class AppLocalizations;

// What a ticket can show; the declaration order is the default print order.
enum class TicketElement {
    logo,
    businessName,
    businessAddress,
    businessPhone,
    businessTaxId,
    ticketNumber,
    date,
    paymentMethod,
    items,
    subtotal,
    taxes,
    total,
    received,
    change,
    thankYouMessage
};

inline constexpr std::size_t ticketElementCount = 15;

// Consecutive printed elements of different groups have a separator line between them.
enum class TicketElementGroup { header, saleInfo, items, totals };

[[nodiscard]] const std::array<TicketElement, ticketElementCount>& allTicketElements();
[[nodiscard]] TicketElementGroup groupOf(TicketElement element);
// The name in the stored layout: "logo", "businessName", ...
[[nodiscard]] QString ticketElementName(TicketElement element);
[[nodiscard]] std::optional<TicketElement> ticketElementNamed(const QString& name);
[[nodiscard]] QString ticketElementLabel(TicketElement element, const AppLocalizations& texts);

// The ticket layout, stored as JSON in the setting "ticketConfig": the print order (every element once),
// the elements left out, the taxes whose lines print and the closing text ("" for the default one). The
// two sets keep their insertion order for the stored text and compare as sets.
class TicketConfig {
public:
    TicketConfig();

    [[nodiscard]] const std::vector<TicketElement>& order() const { return m_order; }
    [[nodiscard]] const std::vector<TicketElement>& disabled() const { return m_disabled; }
    [[nodiscard]] const QStringList& visibleTaxIds() const { return m_visibleTaxIds; }
    [[nodiscard]] const QString& thankYouMessage() const { return m_thankYouMessage; }

    // The tax lines print exactly while some tax is visible, whatever "disabled" says of them.
    [[nodiscard]] bool isEnabled(TicketElement element) const;
    [[nodiscard]] bool isTaxVisible(const QString& taxId) const { return m_visibleTaxIds.contains(taxId); }
    // The stored text, or the current language's thanks when none is stored.
    [[nodiscard]] QString effectiveThankYouMessage() const;

    [[nodiscard]] TicketConfig withOrder(std::vector<TicketElement> order) const;
    [[nodiscard]] TicketConfig withDisabled(TicketElement element, bool disabled) const;
    [[nodiscard]] TicketConfig withTaxVisible(const QString& taxId, bool visible) const;
    [[nodiscard]] TicketConfig withThankYouMessage(QString text) const;

    // Compact JSON, keys "formatVersion", "order", "disabled", "visibleTaxIds", "thankYouMessage".
    [[nodiscard]] QString toJson() const;
    // Never fails: no text, an empty one and any defect of the text give the default layout.
    [[nodiscard]] static TicketConfig fromJson(const std::optional<QString>& text);

    friend bool operator==(const TicketConfig& a, const TicketConfig& b);

private:
    std::vector<TicketElement> m_order;
    std::vector<TicketElement> m_disabled;
    QStringList m_visibleTaxIds;
    QString m_thankYouMessage;
};

[[nodiscard]] size_t qHash(const TicketConfig& config, size_t seed = 0) noexcept;

// The reorderable-list move: the element at `from` goes to `to`, less one when it moved down.
[[nodiscard]] std::vector<TicketElement> movedElement(std::vector<TicketElement> order, int from, int to);

// One printed place of the layout: its element, and whether a separator line stands before it.
struct TicketLayoutStep {
    TicketElement element;
    bool separatorBefore = false;
    friend bool operator==(const TicketLayoutStep&, const TicketLayoutStep&) = default;
};

// The enabled elements in print order with their separators: one before an element whose group differs
// from the previous enabled element's, even when that one printed nothing.
[[nodiscard]] std::vector<TicketLayoutStep> ticketLayout(const TicketConfig& config);

} // namespace brixo
