#pragma once

#include "core/list_filters/list_screen_services.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class WorkingTurnSource;

// What the purchases screen and its form read and write through, owned by the application scope: the mode's
// repositories, the sign-in state (read when a menu, sheet or dialog is built), the open turn a new purchase
// belongs to and this PC's user list of the user column and the filter description.
class PurchaseServices : public ListScreenServices {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    PurchaseServices(RepositoryProviders& repositories, AuthSession& auth, WorkingTurnSource& turns,
                     UserListState& users, QObject* parent = nullptr)
        : ListScreenServices(repositories, auth, users, parent)
        , m_turns(turns) {}

    [[nodiscard]] WorkingTurnSource& turns() const { return m_turns; }

private:
    WorkingTurnSource& m_turns;
};

} // namespace brixo
