/*
 * Connects the filter bars, which know fields and choices only as text, with the typed filter
 * records. setChoice turns the text into an optional value and calls the typed setter; the setter
 * edits a copy of the record through change, which swaps it in and emits the signals only if
 * something differs. choice goes the other way, giving the text for the value held. An empty text
 * stands for "no restriction" in both directions.
 */
#include "core/list_filters/list_filters.h"

#include "data/enums/stored_enum.h"

namespace brixo {

namespace filter_detail {
// A default-constructed QDateTime is invalid, so an unset end of the range arrives here and
// becomes absent.
std::optional<QDateTime> optionalDate(const QDateTime& date) {
    return date.isValid() ? std::optional(date) : std::nullopt;
}
// Only "" becomes absent; a text of blanks is kept as a value.
std::optional<QString> optionalText(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}
} // namespace filter_detail

namespace {
using filter_detail::optionalText;

// The "" for an absent value equals the value of the bar's all-entry, so that entry shows as
// chosen.
template <StoredEnum E> QString nameOf(const std::optional<E>& value) {
    return value ? toName(*value) : QString();
}
QString textOf(const std::optional<QString>& value) {
    return value.value_or(QString());
}
} // namespace

// Choosing the type already set gives an equal record, so no signal goes out and the list isn't
// loaded again.
void StockMovementsFilter::setMovementType(std::optional<MovementType> type) {
    change([&](auto& r) { r.movementType = type; });
}
QString StockMovementsFilter::choice(const QString& field) const {
    // An unknown field name reads as "", the same as a field that is not set, so a misspelt name
    // in the bar raises no error.
    return field == u"movementType" ? nameOf(record().movementType) : QString();
}
void StockMovementsFilter::setChoice(const QString& field, const QString& value) {
    // The text goes to enumFromName even when empty, so clearing the drop-down relies on it giving
    // no value for "".
    if (field == u"movementType")
        setMovementType(enumFromName<MovementType>(value));
}

void MermasFilter::setReason(std::optional<MermaReason> reason) {
    change([&](auto& r) { r.reason = reason; });
}
void MermasFilter::setEntityType(std::optional<StockEntityType> type) {
    change([&](auto& r) { r.entityType = type; });
}
QString MermasFilter::choice(const QString& field) const {
    if (field == u"reason")
        return nameOf(record().reason);
    return field == u"entityType" ? nameOf(record().entityType) : QString();
}
// Each call changes one field and leaves the others as they are; an unknown field name changes
// nothing.
void MermasFilter::setChoice(const QString& field, const QString& value) {
    if (field == u"reason")
        setReason(enumFromName<MermaReason>(value));
    else if (field == u"entityType")
        setEntityType(enumFromName<StockEntityType>(value));
}

void PurchasesFilter::setUser(std::optional<QString> userId) {
    // Moving out of the captured parameter is possible because change runs the edit exactly once.
    change([&](auto& r) { r.userId = std::move(userId); });
}
QString PurchasesFilter::choice(const QString& field) const {
    return field == u"userId" ? textOf(record().userId) : QString();
}
void PurchasesFilter::setChoice(const QString& field, const QString& value) {
    // A user id is taken as it comes, with no check that such a user exists; only "" is special
    // and removes the restriction.
    if (field == u"userId")
        setUser(optionalText(value));
}

void ReturnsFilter::setReason(std::optional<ReturnReason> reason) {
    change([&](auto& r) { r.reason = reason; });
}
void ReturnsFilter::setUser(std::optional<QString> userId) {
    change([&](auto& r) { r.userId = std::move(userId); });
}
QString ReturnsFilter::choice(const QString& field) const {
    if (field == u"reason")
        return nameOf(record().reason);
    return field == u"userId" ? textOf(record().userId) : QString();
}
// Reasons are converted by their stored name, user ids kept as text. A new drop-down needs a
// branch both here and in choice, or the bar would set a value it cannot read back.
void ReturnsFilter::setChoice(const QString& field, const QString& value) {
    if (field == u"reason")
        setReason(enumFromName<ReturnReason>(value));
    else if (field == u"userId")
        setUser(optionalText(value));
}

// Three states: absent lists both kinds, true the running ones, false the paused ones.
void FixedExpensesFilter::setActive(std::optional<bool> active) {
    change([&](auto& r) { r.active = active; });
}
void FixedExpensesFilter::setCategory(std::optional<QString> category) {
    change([&](auto& r) { r.category = std::move(category); });
}
QString FixedExpensesFilter::choice(const QString& field) const {
    if (field == u"category")
        return textOf(record().category);
    // The condition tests whether a value is present, not whether it is true; the dereference in
    // the next line reads the value. A filter for paused expenses therefore gives "false" rather
    // than "".
    if (field == u"active" && record().active)
        return *record().active ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}
void FixedExpensesFilter::setChoice(const QString& field, const QString& value) {
    if (field == u"category")
        setCategory(optionalText(value));
    else if (field == u"active")
        setActive(value.isEmpty() ? std::nullopt : std::optional(value == u"true"));
}

// Takes the category's name, which is what FilterChoices::expenseCategories offers as the value.
void ExpensesFilter::setCategory(std::optional<QString> category) {
    change([&](auto& r) { r.category = std::move(category); });
}
void ExpensesFilter::setUser(std::optional<QString> userId) {
    change([&](auto& r) { r.userId = std::move(userId); });
}
QString ExpensesFilter::choice(const QString& field) const {
    if (field == u"category")
        return textOf(record().category);
    return field == u"userId" ? textOf(record().userId) : QString();
}
void ExpensesFilter::setChoice(const QString& field, const QString& value) {
    if (field == u"category")
        setCategory(optionalText(value));
    else if (field == u"userId")
        setUser(optionalText(value));
}

// Holds the payment method's id, not its label.
void TransactionsFilter::setPaymentMethod(std::optional<QString> methodId) {
    change([&](auto& r) { r.paymentMethod = std::move(methodId); });
}
void TransactionsFilter::setCurrency(std::optional<QString> currencyId) {
    change([&](auto& r) { r.currencyId = std::move(currencyId); });
}
void TransactionsFilter::setUser(std::optional<QString> userId) {
    change([&](auto& r) { r.userId = std::move(userId); });
}
QString TransactionsFilter::choice(const QString& field) const {
    if (field == u"paymentMethod")
        return textOf(record().paymentMethod);
    if (field == u"currencyId")
        return textOf(record().currencyId);
    return field == u"userId" ? textOf(record().userId) : QString();
}
// With a payment method and a user set, setChoice("userId", "") makes only the user absent, and
// extraFilterCount falls from 2 to 1 if there is no search text.
void TransactionsFilter::setChoice(const QString& field, const QString& value) {
    if (field == u"paymentMethod")
        setPaymentMethod(optionalText(value));
    else if (field == u"currencyId")
        setCurrency(optionalText(value));
    else if (field == u"userId")
        setUser(optionalText(value));
}

} // namespace brixo
