/*
 * Presents the stored areas as a list model and passes the switch and delete actions on to the
 * area commands. A watch stream fills m_areas, the one vector that the roles, areaAt() and
 * toggleActive() read. The actions do not edit that vector here; a stored change comes back
 * through the stream. Write failures become text through areaWriteFailure(), which AreaForm uses
 * too.
 */
#include "features/areas/areas_list_model.h"

#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "data/providers/area_commands.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/areas_repository.h"

#include <QColor>

namespace brixo {

// An exception_ptr can only be examined by rethrowing it, so `failure` must not be null. An
// AppException of kind Unknown that carries an error shows its own detail; everything else, an
// empty detail included, gets the friendly message.
QString areaFailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const AppException& error) {
        const QString prefix = QStringLiteral("Exception: ");
        QString detail = error.kind() == AppException::Kind::Unknown && !error.error().isNull()
                             ? error.detail()
                             : QString();
        // One leading prefix is cut: "Exception: Name taken" becomes "Name taken", and a bare
        // prefix leaves nothing, which leads to the friendly message.
        if (detail.startsWith(prefix))
            detail.remove(0, prefix.size());
        if (!detail.isEmpty())
            return detail;
    } catch (...) {
    }
    return friendlyErrorMessage(currentL10n(), failure);
}

QString areaWriteFailure(const std::exception_ptr& failure) {
    return currentL10n().sErrorErr(areaFailureText(failure));
}

QColor areaColor(qint64 value) {
    // The cast keeps the low 32 bits, read as alpha, red, green, blue. 4278190335 is 0xFF0000FF,
    // opaque blue, and -16776961 gives the same colour.
    const auto argb = static_cast<quint32>(value);
    return QColor::fromRgba(argb);
}

AreasListModel::AreasListModel(QObject* parent)
    : RepositoryListModel(ActiveRole, &AppLocalizations::sArg0Areas, &AppLocalizations::sActivecountActivas,
                          parent) {}

int AreasListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_areas.size());
}

QVariant AreasListModel::data(const QModelIndex& index, int role) const {
    // Refuses rows outside the list, so the subscript below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Area& area = m_areas[static_cast<size_t>(index.row())];
    switch (role) {
    case IdRole:
        return area.id;
    case NameRole:
    case Qt::DisplayRole:
        return area.name;
    case DescriptionRole:
        return area.description.value_or(QString());
    case IconCodeRole:
        return area.iconCode.value_or(defaultAreaIconCode);
    case ColorRole:
        // Without a stored colour the role is an invalid QVariant, whereas areaAt() fills in the
        // default; HasColorRole tells the cases apart.
        return area.colorValue ? QVariant(areaColor(*area.colorValue)) : QVariant();
    case HasColorRole:
        return area.colorValue.has_value();
    case ActiveRole:
        return area.active;
    default:
        return {};
    }
}

QHash<int, QByteArray> AreasListModel::roleNames() const {
    // Delegates bind to these names, which differ from the keys of areaAt() for the id and the
    // colour.
    return {{IdRole, "areaId"},         {NameRole, "name"},       {DescriptionRole, "description"},
            {IconCodeRole, "iconCode"}, {ColorRole, "areaColor"}, {HasColorRole, "hasColor"},
            {ActiveRole, "active"}};
}

void AreasListModel::followRepositories(RepositoryProviders* repositories) {
    follow(m_areas, repositories,
           [](RepositoryProviders& providers) { return providers.areasRepository()->watchAll(); });
}

// The keys are the ones AreaForm::startEdit() reads, apart from hasColor, which it ignores. A row
// outside the list gives an empty map, which startEdit() would open as a new area.
QVariantMap AreasListModel::areaAt(int row) const {
    if (row < 0 || row >= count())
        return {};
    const Area& area = m_areas[static_cast<size_t>(row)];
    return {{QStringLiteral("id"), area.id},
            {QStringLiteral("name"), area.name},
            {QStringLiteral("description"), area.description.value_or(QString())},
            {QStringLiteral("iconCode"), area.iconCode.value_or(defaultAreaIconCode)},
            {QStringLiteral("colorValue"), area.colorValue.value_or(defaultAreaColor)},
            {QStringLiteral("hasColor"), area.colorValue.has_value()},
            {QStringLiteral("active"), area.active}};
}

void AreasListModel::toggleActive(const QString& id) {
    const Area* area = findById(m_areas, id);
    if (!area || !m_commands)
        return;
    // The update takes the whole set of fields, so the others are copied from the row. The
    // optionals are passed as they are: an area without a colour stays without one.
    const AreaFields fields{!area->active, area->colorValue, area->description, area->iconCode, area->name};
    spawnWrite(m_commands->updateArea(id, fields), areaWriteFailure);
}

void AreasListModel::deleteArea(const QString& id) {
    if (!m_commands)
        return;
    // Unlike toggleActive(), this needs no values from the row, so the id goes to the command
    // without a lookup.
    spawnDeletion(m_commands->deleteArea(id), areaWriteFailure);
}

} // namespace brixo
