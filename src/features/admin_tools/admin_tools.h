#pragma once

#include "core/session/user_view_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace brixo {

class AppLocalizations;
class AuthSession;
class CurrencyState;
class DemoDataGenerator;
class FactoryReset;
class UsersRepository;

// What the administrator tools act on; owned by the application scope.
struct AdminToolsServices {
    AuthSession& auth;
    // Replaces the signed-in user without announcing a sign-in.
    std::function<void(UserViewModel)> updateUser;
    // The users repository of the current mode.
    std::function<std::shared_ptr<UsersRepository>()> users;
    CurrencyState& currencies;
    DemoDataGenerator& generator;
    FactoryReset& factoryReset;
};

// The two destructive tools of the administrator: the demo data set and the factory reset.
class AdminTools : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    explicit AdminTools(AdminToolsServices services, QObject* parent = nullptr);

    // The base currency check switched on, the generator run, then the signed-in user read again so that a
    // portrait the generator gave shows at once. Fails with the generator's or the read's error.
    [[nodiscard]] QCoro::Task<> generate();
    // Nothing when nobody is signed in or the user is gone.
    [[nodiscard]] QCoro::Task<> refreshCurrentUser();
    [[nodiscard]] QCoro::Task<> resetAll();

private:
    AdminToolsServices m_services;
};

// The tools screen's actions: each ends in one notice, sent only while the screen (and so this model) is
// still there. Neither action is refused while the other, or the same, runs.
class AdminDebugModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::AdminTools* tools READ tools WRITE setTools NOTIFY toolsChanged)

public:
    using QObject::QObject;

    [[nodiscard]] AdminTools* tools() const { return m_tools; }
    void setTools(AdminTools* tools);

    Q_INVOKABLE void generate();
    Q_INVOKABLE void deleteAllData();

signals:
    void toolsChanged();
    void succeeded(const QString& message);
    void failed(const QString& message);

private:
    using SuccessText = QString (AppLocalizations::*)() const;
    using FailureText = QString (AppLocalizations::*)(const QVariant&) const;
    // Waits for the action and sends its notice when the model is still there.
    static QCoro::Task<> report(QPointer<AdminDebugModel> self, QCoro::Task<> action, SuccessText success,
                                FailureText failure);

    QPointer<AdminTools> m_tools;
};

} // namespace brixo
