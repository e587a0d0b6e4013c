#pragma once

#include "core/list_filters/list_screen_services.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class SyncInterceptor;

// What the returns screen and the return dialog read and write through, owned by the application scope: the
// mode's repositories, the sign-in state (read when a menu, sheet or dialog is built), the interceptor that
// reports a new return inside its write off a client, and this PC's user list of the filter description.
class ReturnServices : public ListScreenServices {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    ReturnServices(RepositoryProviders& repositories, AuthSession& auth, SyncInterceptor& interceptor,
                   UserListState& users, QObject* parent = nullptr)
        : ListScreenServices(repositories, auth, users, parent)
        , m_interceptor(interceptor) {}

    [[nodiscard]] SyncInterceptor& interceptor() const { return m_interceptor; }

private:
    SyncInterceptor& m_interceptor;
};

} // namespace brixo
