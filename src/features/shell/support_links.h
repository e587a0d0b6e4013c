#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

// Opens a link outside the application; false when nothing could open it.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // external: in another application (browser, messenger); else the platform's default handler.
    [[nodiscard]] virtual bool open(const QUrl& url, bool external) = 0;
};

// The desktop's URL handler; on the desktop both modes go to it.
class DesktopUrlLauncher : public UrlLauncher {
public:
    bool open(const QUrl& url, bool external) override;
};

// The support channels of the installation's operator.
struct SupportContact {
    [[nodiscard]] static QUrl emailUri();
    [[nodiscard]] static QUrl telegramUri();
    [[nodiscard]] static QUrl whatsappUri();
    // As the pages write them: the e-mail address, the handle with its at sign, the phone number with its
    // plus sign.
    [[nodiscard]] static QString emailAddress();
    [[nodiscard]] static QString telegramHandle();
    [[nodiscard]] static QString whatsappNumber();
};

// Hands the link over ("mailto" to the default handler, others to an external application); the text to
// show when that failed, none when it opened.
[[nodiscard]] std::optional<QString> launchExternalUri(UrlLauncher& launcher, const QUrl& url);

// The support links for QML; a failure is announced for the page's snackbar.
class SupportLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_PROPERTY(QUrl email READ email CONSTANT)
    Q_PROPERTY(QUrl telegram READ telegram CONSTANT)
    Q_PROPERTY(QUrl whatsapp READ whatsapp CONSTANT)
    Q_PROPERTY(QString emailAddress READ emailAddress CONSTANT)
    Q_PROPERTY(QString telegramHandle READ telegramHandle CONSTANT)

public:
    explicit SupportLinks(UrlLauncher& launcher, QObject* parent = nullptr);

    [[nodiscard]] QUrl email() const { return SupportContact::emailUri(); }
    [[nodiscard]] QUrl telegram() const { return SupportContact::telegramUri(); }
    [[nodiscard]] QUrl whatsapp() const { return SupportContact::whatsappUri(); }
    [[nodiscard]] QString emailAddress() const { return SupportContact::emailAddress(); }
    [[nodiscard]] QString telegramHandle() const { return SupportContact::telegramHandle(); }
    Q_INVOKABLE void open(const QUrl& url);

signals:
    void failed(const QString& message);

private:
    UrlLauncher& m_launcher;
};

} // namespace brixo
