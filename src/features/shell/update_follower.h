#pragma once

#include <QObject>
#include <QPointer>

namespace brixo {

class UpdateNotifier;

// A view of the update notifier: it follows each change of the state; without a notifier it shows the
// initial state.
class UpdateFollower : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("core/update/update_notifier.h")
    Q_PROPERTY(brixo::UpdateNotifier* updates READ updates WRITE setUpdates NOTIFY updatesChanged REQUIRED)

public:
    using QObject::QObject;

    [[nodiscard]] UpdateNotifier* updates() const;
    void setUpdates(UpdateNotifier* updates);

signals:
    void updatesChanged();

protected:
    virtual void follow() = 0;

private:
    QPointer<UpdateNotifier> m_updates;
    QMetaObject::Connection m_connection;
};

} // namespace brixo
