/*
 * Connects the settings page to the stored settings and the updater. Reads go through stored(),
 * which looks a key up in AppSettingsState, and the getters turn the text into indexes, flags or a
 * logo. Writes run as spawned coroutines on the settings repository and don't change the model's
 * own values; the page is told to read again when AppSettingsState signals a change. The
 * coroutines can outlive the model, so they hold a QPointer to it and check that after waiting.
 * The updater's details are passed on through updateChanged.
 */
#include "features/settings/general_settings_model.h"

#include "core/components/memory_images.h"
#include "core/components/platform_image.h"
#include "core/l10n/l10n.h"
#include "core/l10n/language_names.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "core/session/update_status.h"
#include "core/theme/color_scheme.h"
#include "data/providers/app_settings_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/app_setting_repository.h"
#include "features/settings/update_status_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <algorithm>
#include <array>

namespace brixo {
namespace {

// Must equal the key that businessName() reads in the header, or saveText would no longer refuse a
// blank name.
const QString businessNameKey = QStringLiteral("businessName");
const QString logoKey = QStringLiteral("businessLogo");

// Same order as themeLabels(): the position here is the index the page shows and chooseTheme
// receives.
constexpr std::array<ThemeMode, 3> themeModes{ThemeMode::system, ThemeMode::light, ThemeMode::dark};


} // namespace

int settingsColumns(qreal width) {
    return width >= 1024 ? 2 : 1;
}

GeneralSettingsModel::GeneralSettingsModel(QObject* parent)
    : QObject(parent) {
    // The system entry of the language list and the update text are built from the current
    // language, so both have to be read again when it changes.
    connect(&currentLanguageSignal(), &CurrentLanguageSignal::languageChanged, this, [this] {
        emit languageLabelsChanged();
        emit updateChanged();
    });
}

void GeneralSettingsModel::setAppSettings(AppSettingsState* settings) {
    // Returning early for the same object avoids a second connection, which would emit
    // settingsChanged twice per change.
    if (settings == m_settings)
        return;
    // Cuts the old object off, or its changes would still refresh the page.
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = settings;
    if (m_settings)
        connect(m_settings, &AppSettingsState::settingsChanged, this, &GeneralSettingsModel::settingsChanged);
    // Also emitted when the new object is null, because the getters then fall back to their
    // defaults.
    emit settingsChanged();
}

void GeneralSettingsModel::setUpdates(UpdateStatusSource* updates) {
    if (updates == m_updates)
        return;
    // As in setAppSettings: the old source is disconnected before the new one is connected.
    if (m_updates)
        disconnect(m_updates, nullptr, this, nullptr);
    m_updates = updates;
    if (m_updates)
        connect(m_updates, &UpdateStatusSource::detailsChanged, this, &GeneralSettingsModel::updateChanged);
    emit updateChanged();
}

void GeneralSettingsModel::setRepositories(RepositoryProviders* repositories) {
    if (repositories == m_repositories)
        return;
    // Nothing to connect here: the repositories are only used by the write coroutines, which fetch
    // the setting repository when they run.
    m_repositories = repositories;
    emit repositoriesChanged();
}

bool GeneralSettingsModel::loading() const {
    // Without a settings object the page counts as loading, so defaults don't pass for stored
    // values.
    return m_settings == nullptr || m_settings->loading();
}

QString GeneralSettingsModel::error() const {
    return m_settings ? m_settings->error() : QString();
}

std::optional<QString> GeneralSettingsModel::stored(const QString& key) const {
    return m_settings ? m_settings->value(key) : std::nullopt;
}

QStringList GeneralSettingsModel::themeLabels() {
    return {QStringLiteral("Sistema"), QStringLiteral("Claro"), QStringLiteral("Oscuro")};
}

int GeneralSettingsModel::themeIndex() const {
    const ThemeMode mode = themeModeFromSetting(stored(QStringLiteral("themeMode")).value_or(QString()));
    // The distance from the start is the index: dark is found at position 2.
    return int(std::find(themeModes.begin(), themeModes.end(), mode) - themeModes.begin());
}

QStringList GeneralSettingsModel::languageLabels() {
    QStringList labels{languageOwnName(AppLanguage::system)};
    for (const AppLanguage language : supportedLanguages)
        labels.append(languageOwnName(language));
    return labels;
}

int GeneralSettingsModel::languageIndex() const {
    // The enumeration lists system first, then the languages in the list's order.
    return int(appLanguageFromSetting(stored(QStringLiteral("locale"))));
}

bool GeneralSettingsModel::autoUpdateEnabled() const {
    // Only the exact text "false" turns updates off. A missing key compares unequal as well, so
    // the default is on.
    return stored(QStringLiteral("autoUpdateEnabled")) != QStringLiteral("false");
}

std::optional<QByteArray> GeneralSettingsModel::logoBytes() const {
    return decodeBusinessLogo(stored(logoKey));
}

bool GeneralSettingsModel::hasLogo() const {
    return logoBytes().has_value();
}

bool GeneralSettingsModel::logoBroken() const {
    const std::optional<QByteArray> bytes = logoBytes();
    // False when no logo is stored, so "no logo" and "broken logo" stay distinct.
    return bytes && QImage::fromData(*bytes).isNull();
}

QUrl GeneralSettingsModel::logoSource() const {
    const std::optional<QByteArray> bytes = logoBytes();
    // The URL is empty both without a logo and with a broken one; hasLogo and logoBroken tell the
    // two apart.
    return bytes && !logoBroken() ? MemoryImages::sourceFor(*bytes) : QUrl();
}

int GeneralSettingsModel::updateStatus() const {
    return int(m_updates ? m_updates->status() : UpdateStatus::idle);
}

QString GeneralSettingsModel::updateStatusText() const {
    // Qualified because this member hides the free function of the same name.
    if (!m_updates)
        return brixo::updateStatusText(currentL10n(), UpdateStatus::idle, 0, {}, {});
    return brixo::updateStatusText(currentL10n(), m_updates->status(), m_updates->progress(),
                                   m_updates->latestVersion(), m_updates->errorText());
}

double GeneralSettingsModel::updateProgress() const {
    return m_updates ? m_updates->progress() : 0.0;
}

QString GeneralSettingsModel::version() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("...") : version;
}

void GeneralSettingsModel::saveText(const QString& key, const QString& text) {
    // Trimming serves the check only: a name with outer spaces is stored with them. Other keys may
    // be saved blank.
    if (key == businessNameKey && text.trimmed().isEmpty()) {
        emit failed(currentL10n().sElNombreDelNegocioEsObligatorio());
        return;
    }
    write(key, text);
}

void GeneralSettingsModel::chooseTheme(int index) {
    // With three modes, 0 to 2 are valid; -1 or 3 is ignored.
    if (index < 0 || index >= int(themeModes.size()))
        return;
    write(QStringLiteral("themeMode"), themeModeName(themeModes[std::size_t(index)]));
}

void GeneralSettingsModel::chooseLanguage(int index) {
    // The upper bound is inclusive because system takes index 0 and the languages 1 to size():
    // with two languages, 0 to 2 are valid. The cast below relies on the enumeration having that
    // same order.
    if (index < 0 || index > int(supportedLanguages.size()))
        return;
    write(QStringLiteral("locale"), appLanguageName(AppLanguage(index)));
}

void GeneralSettingsModel::setAutoUpdate(bool enabled) {
    spawn(storeAutoUpdate(enabled));
}

void GeneralSettingsModel::startPickingLogo() {
    setPickingLogo(true);
}

void GeneralSettingsModel::cancelPickingLogo() {
    setPickingLogo(false);
}

void GeneralSettingsModel::useLogoFile(const QUrl& file) {
    useLogoPath(file.isLocalFile() ? file.toLocalFile() : file.toString());
}

void GeneralSettingsModel::useLogoPath(const QString& path) {
    // Covers callers that come without startPickingLogo, and does nothing if already set. From
    // here on each way out must clear it: the two refusals below do so themselves, storeLogo does
    // it otherwise.
    setPickingLogo(true);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        emit failed(currentL10n().sNoSePudoCargarLaImagenE(file.errorString()));
        setPickingLogo(false);
        return;
    }
    QByteArray bytes = file.readAll();
    // Exactly 512000 bytes still pass and 512001 are refused. The message gives the limit in KB:
    // 512000 / 1024 = 500.
    if (bytes.size() > maxLogoBytes) {
        emit failed(currentL10n().sLaImagenExcedeElTamanoMaximoDeArg0(qRound(maxLogoBytes / 1024.0)));
        setPickingLogo(false);
        return;
    }
    // The coroutine takes over the bytes, as this function returns before the write has to be
    // finished.
    spawn(storeLogo(std::move(bytes)));
}

void GeneralSettingsModel::removeLogo() {
    spawn(removeLogoAndReport());
}

void GeneralSettingsModel::checkForUpdates() {
    if (m_updates)
        m_updates->requestCheck();
}

void GeneralSettingsModel::cancelDownload() {
    if (m_updates)
        m_updates->requestCancelDownload();
}

void GeneralSettingsModel::installUpdate() {
    if (m_updates)
        m_updates->requestInstall();
}

void GeneralSettingsModel::setPickingLogo(bool picking) {
    // An unchanged value emits nothing, which makes repeated calls harmless.
    if (picking == m_pickingLogo)
        return;
    m_pickingLogo = picking;
    emit pickingLogoChanged();
}

void GeneralSettingsModel::write(const QString& key, std::optional<QString> value) {
    // writeAndReport takes its arguments by value, since the caller's key may be gone while the
    // write is still waiting.
    spawn(writeAndReport(key, std::move(value)));
}

QCoro::Task<> GeneralSettingsModel::writeAndReport(QString key, std::optional<QString> value) {
    if (!m_repositories)
        co_return;
    // The model may be destroyed while the write waits; afterwards it is reached only through this
    // pointer.
    QPointer<GeneralSettingsModel> self(this);
    QString failure;
    try {
        const auto repository = m_repositories->appSettingRepository();
        if (value)
            co_await repository->set(key, *value);
        else
            co_await repository->remove(key);
    } catch (...) {
        failure = friendlyWriteFailure(std::current_exception());
    }
    // Success is silent here, unlike for the logo, which also reports succeeded().
    if (self && !failure.isEmpty())
        emit self->failed(failure);
}

QCoro::Task<> GeneralSettingsModel::storeLogo(QByteArray bytes) {
    // Nothing can be stored, but the flag set by useLogoPath still has to be cleared.
    if (!m_repositories) {
        setPickingLogo(false);
        co_return;
    }
    QPointer<GeneralSettingsModel> self(this);
    QString failure;
    try {
        // Settings hold text, so the bytes go in as Base64, which is plain ASCII and survives
        // fromLatin1 unchanged. It grows by a third: 512000 bytes become 682668 characters.
        co_await m_repositories->appSettingRepository()->set(logoKey, QString::fromLatin1(bytes.toBase64()));
    } catch (...) {
        failure = currentL10n().sNoSePudoCargarLaImagenE(errorText(std::current_exception()));
    }
    // Has to come before the signals and setPickingLogo below, which use this object directly.
    if (!self)
        co_return;
    if (failure.isEmpty())
        emit succeeded(currentL10n().sLogoDelNegocioActualizado());
    else
        emit failed(failure);
    // Reached after success and failure alike, once the outcome has been reported.
    setPickingLogo(false);
}

QCoro::Task<> GeneralSettingsModel::removeLogoAndReport() {
    if (!m_repositories)
        co_return;
    QPointer<GeneralSettingsModel> self(this);
    QString failure;
    try {
        // Removes the key instead of storing an empty text.
        co_await m_repositories->appSettingRepository()->remove(logoKey);
    } catch (...) {
        failure = friendlyWriteFailure(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure.isEmpty())
        emit succeeded(currentL10n().sLogoDelNegocioEliminado());
    else
        emit failed(failure);
}

QCoro::Task<> GeneralSettingsModel::storeAutoUpdate(bool enabled) {
    if (!m_repositories)
        co_return;
    QPointer<GeneralSettingsModel> self(this);
    try {
        // These texts must match autoUpdateEnabled(), which looks for "false".
        co_await m_repositories->appSettingRepository()->set(QStringLiteral("autoUpdateEnabled"),
                                                             enabled ? QStringLiteral("true")
                                                                     : QStringLiteral("false"));
    } catch (...) {
        const QString failure = friendlyWriteFailure(std::current_exception());
        if (self)
            emit self->failed(failure);
        // Leaves before the updater is told, so after a failed write it keeps its former setting.
        co_return;
    }
    // The updater is switched only once the value is stored. It is read after the wait, so a
    // source replaced or cleared meanwhile is respected.
    if (self && self->m_updates)
        self->m_updates->setAutoUpdateEnabled(enabled);
}

} // namespace brixo
