#pragma once

#include "data/providers/repository_providers.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The preparation areas an area worker can be given, active or not, newest first: each {id, name}.
// Read once when the repositories are set.
class AreaChoices : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   repositoriesChanged)
    Q_PROPERTY(QVariantList areas READ areas NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    using QObject::QObject;

    [[nodiscard]] RepositoryProviders* repositories() const { return m_repositories; }
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] QVariantList areas() const { return m_areas; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QString error() const { return m_error; }

signals:
    void repositoriesChanged();
    void stateChanged();

private:
    [[nodiscard]] QCoro::Task<> load();

    QPointer<RepositoryProviders> m_repositories;
    QVariantList m_areas;
    bool m_loading = false;
    QString m_error;
};

} // namespace brixo
