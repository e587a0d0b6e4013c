#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class ExpenseCategoryState;
class UserListState;

// The drop-down entries of the filter bars, each {value, text}, after the bar's own all-entry (value "").
// Enumerations give their stored names and labels in the current language.
class FilterChoices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The metatypes of the methods' pointer arguments need the whole classes.
    Q_MOC_INCLUDE("data/providers/expense_category_state.h")
    Q_MOC_INCLUDE("data/providers/user_list_state.h")

public:
    using QObject::QObject;

    Q_INVOKABLE [[nodiscard]] static QVariantList movementTypes();
    Q_INVOKABLE [[nodiscard]] static QVariantList mermaReasons();
    Q_INVOKABLE [[nodiscard]] static QVariantList entityTypes();
    Q_INVOKABLE [[nodiscard]] static QVariantList returnReasons();
    // "Activos" (true) and "Pausados" (false); "Todos" is the bar's all-entry.
    Q_INVOKABLE [[nodiscard]] static QVariantList fixedExpenseStatus();
    // The users of this PC's database, newest first: id and name. Empty until they are loaded.
    Q_INVOKABLE [[nodiscard]] static QVariantList users(brixo::UserListState* users);
    // The expense categories by name, the value and the text alike.
    Q_INVOKABLE [[nodiscard]] static QVariantList expenseCategories(brixo::ExpenseCategoryState* categories);
};

} // namespace brixo
