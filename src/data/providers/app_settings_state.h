#pragma once

#include "core/theme/color_scheme.h"
#include "data/providers/stream_value.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace brixo {

class RepositoryProviders;

// Every application setting, key to text, live: the local table's on a server PC, the server's on a client
// PC. It follows the mode's repository again whenever the repositories change.
class AppSettingsState : public QObject {
    Q_OBJECT
    // No map has come yet.
    Q_PROPERTY(bool loading READ loading NOTIFY settingsChanged)
    Q_PROPERTY(QString error READ error NOTIFY settingsChanged)
    Q_PROPERTY(QVariantMap settings READ settingsMap NOTIFY settingsChanged)

public:
    explicit AppSettingsState(RepositoryProviders& repositories, QObject* parent = nullptr);

    // The first reader starts the stream.
    [[nodiscard]] const QMap<QString, QString>& settings();
    [[nodiscard]] std::optional<QString> value(const QString& key);
    [[nodiscard]] bool loading();
    [[nodiscard]] QString error() const { return m_settings.error; }
    [[nodiscard]] std::exception_ptr failure() const { return m_settings.failure; }
    [[nodiscard]] QVariantMap settingsMap();

signals:
    void settingsChanged();

private:
    void ensureStarted();
    void start();

    RepositoryProviders& m_repositories;
    StreamValue<QMap<QString, QString>> m_settings;
    bool m_started = false;
};

// The stored value of a key in a settings map, none when absent.
[[nodiscard]] std::optional<QString> settingOf(const QMap<QString, QString>& settings, const QString& key);

// The theme mode of the "themeMode" setting; system while the map loads, after its error and for any
// text other than "system", "light" and "dark".
class ThemeModeState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString mode READ modeName NOTIFY modeChanged)

public:
    explicit ThemeModeState(AppSettingsState& settings, QObject* parent = nullptr);

    [[nodiscard]] ThemeMode mode() const { return m_mode; }
    [[nodiscard]] QString modeName() const { return themeModeName(m_mode); }
    // Reads the map, starting it when nobody did.
    void start();

signals:
    void modeChanged();

private:
    void follow();

    AppSettingsState& m_settings;
    ThemeMode m_mode = ThemeMode::system;
};

} // namespace brixo
