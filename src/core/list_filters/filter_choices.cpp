/*
 * Builds the entries that the filter bars' drop-downs offer, as maps with the keys value and text.
 * Enumerations are walked value by value; users and expense categories are read from the state
 * object passed in. Nothing is kept between calls, so a list has to be asked for again after the
 * language or the state changes.
 */
#include "core/list_filters/filter_choices.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "data/enums/labels/enum_labels.h"
#include "data/enums/stored_enum.h"
#include "data/providers/expense_category_state.h"
#include "data/providers/user_list_state.h"

namespace brixo {
namespace {

QVariantMap entry(const QString& value, const QString& text) {
    return {{QStringLiteral("value"), value}, {QStringLiteral("text"), text}};
}

// The value is toName's spelling because the filters' setChoice reads it back with enumFromName.
template <StoredEnum E> QVariantList enumChoices() {
    QVariantList choices;
    for (const E value : enumValues<E>())
        choices.append(entry(toName(value), label(value)));
    return choices;
}

} // namespace

QVariantList FilterChoices::movementTypes() {
    return enumChoices<MovementType>();
}
QVariantList FilterChoices::mermaReasons() {
    return enumChoices<MermaReason>();
}
QVariantList FilterChoices::entityTypes() {
    return enumChoices<StockEntityType>();
}
QVariantList FilterChoices::returnReasons() {
    return enumChoices<ReturnReason>();
}
QVariantList FilterChoices::fixedExpenseStatus() {
    const AppLocalizations& texts = currentL10n();
    // FixedExpensesFilter::setChoice compares with exactly "true"; a different spelling here would
    // select the paused ones.
    return {entry(QStringLiteral("true"), texts.sActivos()), entry(QStringLiteral("false"), texts.sPausados())};
}
QVariantList FilterChoices::users(UserListState* users) {
    QVariantList choices;
    if (!users)
        return choices;
    for (const User& user : users->users())
        choices.append(entry(user.id, user.name));
    return choices;
}

QVariantList FilterChoices::expenseCategories(ExpenseCategoryState* categories) {
    QVariantList choices;
    if (!categories)
        return choices;
    // The name serves as the value because the filter records hold a category name, not an id.
    for (const ExpenseCategory& category : categories->categories())
        choices.append(entry(category.name, category.name));
    return choices;
}

} // namespace brixo
