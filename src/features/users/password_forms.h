#pragma once

#include "data/providers/user_commands.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The administrator's dialog for another user's password: both texts compared and stored as typed; only a
// password of blanks counts as empty.
class ChangePasswordForm : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/user_commands.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::UserCommands* commands MEMBER m_commands NOTIFY commandsChanged)
    Q_PROPERTY(QString userId MEMBER m_userId NOTIFY userIdChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using QObject::QObject;

    [[nodiscard]] bool busy() const { return m_busy; }
    // saved(success text), or failed(message) with the dialog's values kept.
    Q_INVOKABLE void submit(const QString& password, const QString& confirmation);

signals:
    void commandsChanged();
    void userIdChanged();
    void busyChanged();
    void saved(const QString& message);
    void failed(const QString& message);

private:
    [[nodiscard]] QCoro::Task<> save(QString password);

    QPointer<UserCommands> m_commands;
    QString m_userId;
    bool m_busy = false;
};

// The profile's dialog for the user's own password, checked against the current one; nothing is trimmed.
class OwnPasswordForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::UserCommands* commands MEMBER m_commands NOTIFY commandsChanged)
    Q_PROPERTY(QString userId MEMBER m_userId NOTIFY userIdChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using QObject::QObject;

    [[nodiscard]] bool busy() const { return m_busy; }
    Q_INVOKABLE void submit(const QString& current, const QString& password, const QString& confirmation);

signals:
    void commandsChanged();
    void userIdChanged();
    void busyChanged();
    void saved(const QString& message);
    void failed(const QString& message);

private:
    [[nodiscard]] QCoro::Task<> save(QString current, QString password);

    QPointer<UserCommands> m_commands;
    QString m_userId;
    bool m_busy = false;
};

} // namespace brixo
