/*
 * Holds the taxes charged on a sale and converts them to and from the JSON text of their column.
 * The SQL functions handle the text and insist on a JSON object, then the breakdown handles the
 * "items" array and each item its own fields. Reading is lenient about what is absent and strict
 * about a field of the wrong type.
 */
#include "data/converters/sale_tax_breakdown.h"

#include "data/converters/conversion_error.h"
#include "data/records/json_reader.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace brixo {

namespace {

using Json = nlohmann::ordered_json;

QString readText(const Json& object, const char* key) {
    // Null is ruled out before the type test, which would otherwise reject it.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (!it->is_string())
        throw ConversionError(std::string("Tax breakdown item: ") + key + " is not a string");
    return QString::fromStdString(it->get<std::string>());
}

double readNumber(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return 0.0;
    // Integers pass too, so a rate written as 16 reads as 16.0.
    if (!it->is_number())
        throw ConversionError(std::string("Tax breakdown item: ") + key + " is not a number");
    return it->get<double>();
}

} // namespace

SaleTaxBreakdownItem::SaleTaxBreakdownItem(QString taxId, QString name, double rate, double amount)
    : m_taxId(std::move(taxId))
    , m_name(std::move(name))
    , m_rate(rate)
    , m_amount(amount) {}

Json SaleTaxBreakdownItem::toJson() const {
    // The ordered JSON type keeps insertion order, so these assignments fix the order of the keys
    // in the stored text.
    Json json = Json::object();
    json["taxId"] = m_taxId.toStdString();
    json["name"] = m_name.toStdString();
    json["rate"] = m_rate;
    json["amount"] = m_amount;
    return json;
}

SaleTaxBreakdownItem SaleTaxBreakdownItem::fromJson(const Json& object) {
    if (!object.is_object())
        throw ConversionError("Tax breakdown item is not a JSON object");
    return SaleTaxBreakdownItem(readText(object, "taxId"), readText(object, "name"),
                                readNumber(object, "rate"), readNumber(object, "amount"));
}

size_t qHash(const SaleTaxBreakdownItem& item, size_t seed) noexcept {
    // Covers the same fields as the defaulted equality, so equal items hash alike.
    return qHashMulti(seed, item.taxId(), item.name(), item.rate(), item.amount());
}

SaleTaxBreakdown::SaleTaxBreakdown(QList<SaleTaxBreakdownItem> items)
    : m_items(std::move(items)) {}

Json SaleTaxBreakdown::toJson() const {
    Json items = Json::array();
    for (const SaleTaxBreakdownItem& item : m_items)
        items.push_back(item.toJson());
    Json json = Json::object();
    json["items"] = std::move(items);
    return json;
}

SaleTaxBreakdown SaleTaxBreakdown::fromJson(const Json& object) {
    QList<SaleTaxBreakdownItem> items;
    // Anything but an object gives its own end() and so an empty breakdown; taxBreakdownFromSql
    // rejects such text before it gets here.
    const auto it = object.is_object() ? object.find("items") : object.end();
    if (it != object.end() && it->is_array()) {
        for (const Json& element : *it) {
            if (element.is_object())
                items.append(SaleTaxBreakdownItem::fromJson(element));
        }
    }
    return SaleTaxBreakdown(std::move(items));
}

size_t qHash(const SaleTaxBreakdown& breakdown, size_t seed) noexcept {
    // The order of the items counts, as it does when two lists are compared.
    return qHashRange(breakdown.items().begin(), breakdown.items().end(), seed);
}

QString taxBreakdownToSql(const SaleTaxBreakdown& breakdown) {
    return QString::fromStdString(breakdown.toJson().dump());
}

SaleTaxBreakdown taxBreakdownFromSql(const QString& text) {
    // Kept in a local because the view passed to the reader points into its buffer.
    const QByteArray utf8 = text.toUtf8();
    const std::optional<Json> json =
        tryReadJson(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    // "{}" passes and gives no items, while "[]" throws.
    if (!json || !json->is_object())
        throw ConversionError("Tax breakdown is not a JSON object");
    return SaleTaxBreakdown::fromJson(*json);
}

} // namespace brixo
