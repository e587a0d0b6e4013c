#pragma once

#include "core/components/repository_list_model.h"
#include "data/providers/area_commands.h"
#include "data/records/area.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <vector>

class QColor;

namespace brixo {

// The icon code and colour a new area starts with, and that stand in where an area has none.
inline constexpr qint64 defaultAreaIconCode = 62124;
inline constexpr qint64 defaultAreaColor = 0xFF1976D2;

// The areas screen's list, newest first as the areas repository's stream gives them, with the header's
// counts and the card menu's toggle and deletion. Failures come back as failed("Error: " + text).
class AreasListModel : public RepositoryListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    Q_MOC_INCLUDE("data/providers/area_commands.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   repositoriesChanged)
    Q_PROPERTY(brixo::AreaCommands* commands MEMBER m_commands NOTIFY commandsChanged)

public:
    enum Role {
        IdRole = Qt::UserRole,
        NameRole,
        DescriptionRole,
        IconCodeRole,
        ColorRole,
        HasColorRole,
        ActiveRole,
    };
    Q_ENUM(Role)

    explicit AreasListModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const std::vector<Area>& areas() const { return m_areas; }

    // The area of a row for the dialogs: id, name, description, iconCode, colorValue (defaults stand in),
    // hasColor, active.
    [[nodiscard]] Q_INVOKABLE QVariantMap areaAt(int row) const;
    Q_INVOKABLE void toggleActive(const QString& id);
    // done() after the deletion, failed(message) when it is refused.
    Q_INVOKABLE void deleteArea(const QString& id);

signals:
    void commandsChanged();

private:
    void followRepositories(RepositoryProviders* repositories) override;

    QPointer<AreaCommands> m_commands;
    std::vector<Area> m_areas;
};

// What a failed area write shows after "Error: ": the refusal's own text (the area commands wrap every
// failure in the general AppException, which carries it), else the friendly text of the failure.
[[nodiscard]] QString areaFailureText(const std::exception_ptr& failure);
// The same after "Error: ", as the list and the dialog report a failed write.
[[nodiscard]] QString areaWriteFailure(const std::exception_ptr& failure);

// The ARGB colour of a stored value.
[[nodiscard]] QColor areaColor(qint64 value);

} // namespace brixo
