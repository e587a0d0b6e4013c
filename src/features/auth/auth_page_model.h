#pragma once

#include "features/auth/auth_form.h"
#include "features/auth/startup_page_model.h"

class QQuickWindow;

namespace brixo {

// The sign-in page: starts one sign-in at a time and reports its outcome to the route, a success once
// and after the next frame, a failure at once with a notice for the user. A page already closed reports
// nothing.
class AuthPageModel : public StartupPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE(<QQuickWindow>)
    Q_PROPERTY(brixo::AuthForm* form READ form CONSTANT)
    Q_PROPERTY(bool signingIn READ signingIn NOTIFY changed)
    Q_PROPERTY(bool canSignIn READ canSignIn NOTIFY changed)
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit AuthPageModel(QObject* parent = nullptr);

    [[nodiscard]] AuthForm* form() { return &m_form; }
    [[nodiscard]] bool signingIn() const;
    [[nodiscard]] bool canSignIn() const { return services() && m_form.valid() && !signingIn(); }
    [[nodiscard]] QQuickWindow* window() const;
    void setWindow(QQuickWindow* window);

    Q_INVOKABLE void signIn();
    Q_INVOKABLE void back();

signals:
    void changed();
    void windowChanged();
    void notice(const QString& message);

protected:
    void start() override;

private:
    void authStateChanged();
    void reportSignedIn();

    AuthForm m_form;
    QPointer<QQuickWindow> m_window;
    bool m_reported = false;
};

} // namespace brixo
