#pragma once

#include "core/list_filters/list_screen_services.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class ExpenseCategoryState;

// What the expenses screen and its form read and write through, owned by the application scope: the mode's
// repositories, the sign-in state (read when a menu, sheet or dialog is built), the run-long categories and
// this PC's user list of the filter description.
class ExpenseServices : public ListScreenServices {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_MOC_INCLUDE("data/providers/expense_category_state.h")
    Q_PROPERTY(brixo::ExpenseCategoryState* categoryState READ categoryState CONSTANT)

public:
    ExpenseServices(RepositoryProviders& repositories, AuthSession& auth, ExpenseCategoryState& categories,
                    UserListState& users, QObject* parent = nullptr)
        : ListScreenServices(repositories, auth, users, parent)
        , m_categories(categories) {}

    [[nodiscard]] ExpenseCategoryState& categories() const { return m_categories; }
    [[nodiscard]] ExpenseCategoryState* categoryState() const { return &m_categories; }

private:
    ExpenseCategoryState& m_categories;
};

} // namespace brixo
