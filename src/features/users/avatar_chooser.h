#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class AuditService;
class RepositoryProviders;

// The profile's avatar choice: the picture goes into the avatars folder (AvatarStore), its file name is
// stored as the user's avatar, the change is audited ("user_avatar", "Avatar actualizado") and only then are
// the user's former files removed. saved("Avatar updated", file name) or failed(message).
class AvatarChooser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)

public:
    AvatarChooser(RepositoryProviders& repositories, AuditService& audit, QString folder,
                  QObject* parent = nullptr);

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] static QStringList nameFilters();
    Q_INVOKABLE void choose(const QString& userId, const QUrl& file);
    [[nodiscard]] QCoro::Task<> chooseFile(QString userId, QString path);

signals:
    void busyChanged();
    void saved(const QString& message, const QString& fileName);
    void failed(const QString& message);

private:
    void setBusy(bool busy);

    RepositoryProviders& m_repositories;
    AuditService& m_audit;
    QString m_folder;
    bool m_busy = false;
};

} // namespace brixo
