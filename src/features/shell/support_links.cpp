/*
 * Defines the support links once and derives their display texts from them, so link and text
 * cannot drift apart. Opening goes from SupportLinks through launchExternalUri to the launcher,
 * and a failure comes back as localized text in the failed signal.
 */
#include "features/shell/support_links.h"

#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"

#include <QDesktopServices>

namespace brixo {

bool DesktopUrlLauncher::open(const QUrl& url, bool) {
    return QDesktopServices::openUrl(url);
}

// The operator's contacts; an installation replaces them with its own.
QUrl SupportContact::emailUri() {
    static const QUrl uri(QStringLiteral("mailto:soporte@brixo.app"));
    return uri;
}

QUrl SupportContact::telegramUri() {
    static const QUrl uri(QStringLiteral("https://t.me/brixo_soporte"));
    return uri;
}

QUrl SupportContact::whatsappUri() {
    static const QUrl uri(QStringLiteral("https://wa.me/5350000000"));
    return uri;
}

QString SupportContact::emailAddress() {
    // In a mailto link the address is the path.
    return emailUri().path();
}

QString SupportContact::telegramHandle() {
    // The path starts with a slash, which mid(1) drops: "/name" becomes "@name".
    return QLatin1Char('@') + telegramUri().path().mid(1);
}

QString SupportContact::whatsappNumber() {
    return QLatin1Char('+') + whatsappUri().path().mid(1);
}

std::optional<QString> launchExternalUri(UrlLauncher& launcher, const QUrl& url) {
    try {
        if (launcher.open(url, url.scheme() != u"mailto"))
            return std::nullopt;
        return currentL10n().sNoSePudoAbrirElEnlace();
    } catch (...) {
        // A throwing launcher is turned into text as well, so callers handle one kind of failure.
        return currentL10n().sErrorErr(errorText(std::current_exception()));
    }
}

SupportLinks::SupportLinks(UrlLauncher& launcher, QObject* parent)
    : QObject(parent)
    , m_launcher(launcher) {}

void SupportLinks::open(const QUrl& url) {
    // Success is silent; only a returned text emits failed.
    if (const auto failure = launchExternalUri(m_launcher, url))
        emit failed(*failure);
}

} // namespace brixo
