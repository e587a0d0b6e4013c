/*
 * Passes the typed credentials to the shared Auth object and learns the outcome from its
 * stateChanged signal, which start() connects, instead of from the login task itself.
 */
#include "features/auth/auth_page_model.h"

#include "core/services/task_spawner.h"
#include "features/auth/auth.h"
#include "features/auth/startup_services.h"

#include <QQuickWindow>
#include <QTimer>

namespace brixo {

AuthPageModel::AuthPageModel(QObject* parent)
    : StartupPageModel(parent) {
    connect(&m_form, &FormGroup::statusChanged, this, &AuthPageModel::changed);
}

void AuthPageModel::start() {
    connect(&services()->auth, &Auth::stateChanged, this, &AuthPageModel::authStateChanged);
    emit changed();
}

bool AuthPageModel::signingIn() const {
    return services() && services()->auth.loading();
}

QQuickWindow* AuthPageModel::window() const {
    return m_window;
}

void AuthPageModel::setWindow(QQuickWindow* window) {
    m_window = window;
    emit windowChanged();
}

void AuthPageModel::signIn() {
    if (!canSignIn())
        return;
    spawn(services()->auth.login(m_form.user(), m_form.password()));
}

void AuthPageModel::authStateChanged() {
    emit changed();
    const Auth& auth = services()->auth;
    if (auth.signedIn()) {
        // After the frame that shows the outcome; a page closed before then reports nothing.
        if (m_window) {
            // frameSwapped fires for each frame, so the connection ends after the first; update()
            // then asks for a frame, as an idle window might not draw one.
            connect(m_window.data(), &QQuickWindow::frameSwapped, this, &AuthPageModel::reportSignedIn,
                    Qt::SingleShotConnection);
            m_window->update();
        } else {
            // Without a window there is no frame to wait for, so the report goes out from the
            // event loop.
            QTimer::singleShot(0, this, &AuthPageModel::reportSignedIn);
        }
    } else if (auth.hasError()) {
        report(QStringLiteral("onLogin"), false);
        emit notice(auth.errorMessage());
    }
}

void AuthPageModel::reportSignedIn() {
    // The state may have changed since the report was planned, and two state changes before the
    // frame plan it twice; m_reported lets one through.
    if (m_reported || !services() || !services()->auth.signedIn())
        return;
    m_reported = true;
    report(QStringLiteral("onLogin"), true);
}

void AuthPageModel::back() {
    report(QStringLiteral("onBack"));
}

} // namespace brixo
