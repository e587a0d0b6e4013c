#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

class AppSettingsState;
class RepositoryProviders;
class UpdateStatusSource;

// The largest logo file the settings store: 500 KB.
inline constexpr qint64 maxLogoBytes = 512000;

// Two columns of section cards from this content width on, one below it.
[[nodiscard]] int settingsColumns(qreal width);

// The general settings: the business data and logo, the theme and language, the automatic updates. Every
// value is stored the moment it is committed; a refused value or a failed write reports failed(message),
// a stored logo or a removed one succeeded(message).
class GeneralSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("data/providers/app_settings_state.h")
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    Q_MOC_INCLUDE("core/session/update_status.h")
    Q_PROPERTY(brixo::AppSettingsState* appSettings READ appSettings WRITE setAppSettings NOTIFY settingsChanged)
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   repositoriesChanged)
    Q_PROPERTY(brixo::UpdateStatusSource* updates READ updates WRITE setUpdates NOTIFY updateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY settingsChanged)
    Q_PROPERTY(QString error READ error NOTIFY settingsChanged)
    Q_PROPERTY(QString businessName READ businessName NOTIFY settingsChanged)
    Q_PROPERTY(QString businessAddress READ businessAddress NOTIFY settingsChanged)
    Q_PROPERTY(QString businessPhone READ businessPhone NOTIFY settingsChanged)
    Q_PROPERTY(QString businessTaxId READ businessTaxId NOTIFY settingsChanged)
    Q_PROPERTY(QStringList themeLabels READ themeLabels CONSTANT)
    Q_PROPERTY(int themeIndex READ themeIndex NOTIFY settingsChanged)
    Q_PROPERTY(QStringList languageLabels READ languageLabels NOTIFY languageLabelsChanged)
    Q_PROPERTY(int languageIndex READ languageIndex NOTIFY settingsChanged)
    Q_PROPERTY(bool autoUpdateEnabled READ autoUpdateEnabled NOTIFY settingsChanged)
    // A logo is stored (valid Base64); broken when its bytes are no image.
    Q_PROPERTY(bool hasLogo READ hasLogo NOTIFY settingsChanged)
    Q_PROPERTY(bool logoBroken READ logoBroken NOTIFY settingsChanged)
    Q_PROPERTY(QUrl logoSource READ logoSource NOTIFY settingsChanged)
    Q_PROPERTY(bool pickingLogo READ pickingLogo NOTIFY pickingLogoChanged)
    Q_PROPERTY(int updateStatus READ updateStatus NOTIFY updateChanged)
    Q_PROPERTY(QString updateStatusText READ updateStatusText NOTIFY updateChanged)
    Q_PROPERTY(double updateProgress READ updateProgress NOTIFY updateChanged)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    explicit GeneralSettingsModel(QObject* parent = nullptr);

    [[nodiscard]] AppSettingsState* appSettings() const { return m_settings; }
    void setAppSettings(AppSettingsState* settings);
    [[nodiscard]] UpdateStatusSource* updates() const { return m_updates; }
    void setUpdates(UpdateStatusSource* updates);
    [[nodiscard]] RepositoryProviders* repositories() const { return m_repositories; }
    void setRepositories(RepositoryProviders* repositories);

    [[nodiscard]] bool loading() const;
    [[nodiscard]] QString error() const;
    [[nodiscard]] QString businessName() const { return text(QStringLiteral("businessName")); }
    [[nodiscard]] QString businessAddress() const { return text(QStringLiteral("businessAddress")); }
    [[nodiscard]] QString businessPhone() const { return text(QStringLiteral("businessPhone")); }
    [[nodiscard]] QString businessTaxId() const { return text(QStringLiteral("businessTaxId")); }
    [[nodiscard]] static QStringList themeLabels();
    [[nodiscard]] int themeIndex() const;
    // The system entry in the interface language, then each language under its own name.
    [[nodiscard]] static QStringList languageLabels();
    [[nodiscard]] int languageIndex() const;
    [[nodiscard]] bool autoUpdateEnabled() const;
    [[nodiscard]] bool hasLogo() const;
    [[nodiscard]] bool logoBroken() const;
    [[nodiscard]] QUrl logoSource() const;
    [[nodiscard]] bool pickingLogo() const { return m_pickingLogo; }
    [[nodiscard]] int updateStatus() const;
    [[nodiscard]] QString updateStatusText() const;
    [[nodiscard]] double updateProgress() const;
    [[nodiscard]] static QString version();

    // A business text as typed; a blank business name is refused.
    Q_INVOKABLE void saveText(const QString& key, const QString& text);
    Q_INVOKABLE void chooseTheme(int index);
    Q_INVOKABLE void chooseLanguage(int index);
    Q_INVOKABLE void setAutoUpdate(bool enabled);
    // While the file dialog is open; a cancel ends it with nothing else.
    Q_INVOKABLE void startPickingLogo();
    Q_INVOKABLE void cancelPickingLogo();
    // Reads the chosen file and stores it, as the file dialog hands it over.
    Q_INVOKABLE void useLogoFile(const QUrl& file);
    Q_INVOKABLE void useLogoPath(const QString& path);
    Q_INVOKABLE void removeLogo();
    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void cancelDownload();
    Q_INVOKABLE void installUpdate();
    [[nodiscard]] Q_INVOKABLE static int columnsFor(qreal width) { return settingsColumns(width); }

signals:
    void settingsChanged();
    void repositoriesChanged();
    void updateChanged();
    void languageLabelsChanged();
    void pickingLogoChanged();
    void failed(const QString& message);
    void succeeded(const QString& message);

private:
    [[nodiscard]] std::optional<QString> stored(const QString& key) const;
    [[nodiscard]] QString text(const QString& key) const { return stored(key).value_or(QString()); }
    [[nodiscard]] std::optional<QByteArray> logoBytes() const;
    void setPickingLogo(bool picking);
    // Stores the value, or removes the key without one; failed(friendly text) on a failure.
    void write(const QString& key, std::optional<QString> value);
    QCoro::Task<> writeAndReport(QString key, std::optional<QString> value);
    QCoro::Task<> storeLogo(QByteArray bytes);
    QCoro::Task<> removeLogoAndReport();
    QCoro::Task<> storeAutoUpdate(bool enabled);

    AppSettingsState* m_settings = nullptr;
    RepositoryProviders* m_repositories = nullptr;
    UpdateStatusSource* m_updates = nullptr;
    bool m_pickingLogo = false;
};

} // namespace brixo
