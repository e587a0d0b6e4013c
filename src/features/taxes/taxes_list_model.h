#pragma once

#include "data/database/watch_handle.h"
#include "data/providers/repository_providers.h"
#include "data/records/tax.h"

#include <QAbstractListModel>
#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <vector>

namespace brixo {

// The taxes screen's list, by name as the repository's stream gives them, with the header's counts (the
// active one counts the flag only, whatever the dates), the menu's toggle and the confirmed deletion.
class TaxesListModel : public QAbstractListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   repositoriesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(int activeCount READ activeCount NOTIFY stateChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY stateChanged)
    Q_PROPERTY(QString activeCountText READ activeCountText NOTIFY stateChanged)

public:
    enum Role {
        IdRole = Qt::UserRole,
        NameRole,
        RateTextRole,
        RangeTextRole,
        NoteRole,
        IconCodeRole,
        HasColorRole,
        ColorRole,
        ActiveRole,
    };
    Q_ENUM(Role)

    explicit TaxesListModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] RepositoryProviders* repositories() const { return m_repositories; }
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] int count() const { return static_cast<int>(m_taxes.size()); }
    [[nodiscard]] int activeCount() const;
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QString activeCountText() const;
    [[nodiscard]] const std::vector<Tax>& taxes() const { return m_taxes; }

    // The tax of a row for the dialogs: id, name, rate, rateText, isActive, startDate and endDate (invalid
    // when none), validityText, note, iconCode (default stands in), hasColor, colorValue and color,
    // createdAt.
    [[nodiscard]] Q_INVOKABLE QVariantMap taxAt(int row) const;
    // Writes the tax again with its flag inverted; failed(message) on a failure.
    Q_INVOKABLE void toggleActive(const QString& id);
    // deleted() after the deletion; failed(message) leaves the confirmation open.
    Q_INVOKABLE void deleteTax(const QString& id);

signals:
    void repositoriesChanged();
    void stateChanged();
    void deleted();
    void failed(const QString& message);

private:
    void restart();
    [[nodiscard]] QCoro::Task<> runToggle(Tax tax);
    [[nodiscard]] QCoro::Task<> runDelete(QString id);
    [[nodiscard]] const Tax* find(const QString& id) const;

    QPointer<RepositoryProviders> m_repositories;
    bool m_loading = false;
    QString m_error;
    WatchHandle m_watch;
    std::vector<Tax> m_taxes;
};

// The ARGB colour of a stored value.
[[nodiscard]] QColor taxColor(qint64 value);

// What a failed tax write shows: "Error: " and the failure's text for the user.
[[nodiscard]] QString taxWriteFailure(const std::exception_ptr& failure);

} // namespace brixo
