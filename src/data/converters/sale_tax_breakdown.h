#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace brixo {

// One tax of a paid sale: the tax as it stood at payment and the amount it added.
class SaleTaxBreakdownItem {
public:
    SaleTaxBreakdownItem() = default;
    SaleTaxBreakdownItem(QString taxId, QString name, double rate, double amount);

    [[nodiscard]] const QString& taxId() const { return m_taxId; }
    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] double rate() const { return m_rate; } // percent
    [[nodiscard]] double amount() const { return m_amount; }

    // {"taxId", "name", "rate", "amount"} in that order.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    // Missing or null texts read as "", missing or null numbers as 0.0; a value of the wrong
    // JSON type throws ConversionError.
    [[nodiscard]] static SaleTaxBreakdownItem fromJson(const nlohmann::ordered_json& object);

    friend bool operator==(const SaleTaxBreakdownItem&, const SaleTaxBreakdownItem&) = default;

private:
    QString m_taxId;
    QString m_name;
    double m_rate = 0.0;
    double m_amount = 0.0;
};

[[nodiscard]] size_t qHash(const SaleTaxBreakdownItem& item, size_t seed = 0) noexcept;

// The taxes of a sale, stored as JSON text in sales.tax_breakdown.
class SaleTaxBreakdown {
public:
    SaleTaxBreakdown() = default;
    explicit SaleTaxBreakdown(QList<SaleTaxBreakdownItem> items);

    [[nodiscard]] const QList<SaleTaxBreakdownItem>& items() const { return m_items; }

    // {"items": [...]}.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    // "items" that is not an array gives no items; elements that are not objects are skipped.
    [[nodiscard]] static SaleTaxBreakdown fromJson(const nlohmann::ordered_json& object);

    friend bool operator==(const SaleTaxBreakdown&, const SaleTaxBreakdown&) = default;

private:
    QList<SaleTaxBreakdownItem> m_items;
};

[[nodiscard]] size_t qHash(const SaleTaxBreakdown& breakdown, size_t seed = 0) noexcept;

// Column converter of sales.tax_breakdown: the JSON text of the breakdown.
[[nodiscard]] QString taxBreakdownToSql(const SaleTaxBreakdown& breakdown);
// Throws ConversionError when the text is not a JSON object or an item breaks its format.
[[nodiscard]] SaleTaxBreakdown taxBreakdownFromSql(const QString& text);

} // namespace brixo
