#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace brixo {

class AuthSession;
struct UserViewModel;

// The profile's user: the signed-in user as QML reads it, and the avatar change written back into the
// sign-in state, so the bars show the new picture without a new sign-in.
class SignedInProfile : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_PROPERTY(QVariantMap user READ user NOTIFY userChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY userChanged)

public:
    using UserUpdate = std::function<void(UserViewModel)>;

    SignedInProfile(AuthSession& auth, UserUpdate updateUser, QObject* parent = nullptr);

    // Empty without a signed-in user.
    [[nodiscard]] QVariantMap user() const;
    [[nodiscard]] bool signedIn() const;

    // The avatar file the chooser stored for the signed-in user.
    Q_INVOKABLE void avatarChanged(const QString& fileName);

signals:
    void userChanged();

private:
    AuthSession& m_auth;
    UserUpdate m_updateUser;
};

} // namespace brixo
