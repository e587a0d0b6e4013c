#include "features/areas/areas_list_model.h"

#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/providers/area_commands.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/areas_repository.h"

#include <QColor>
#include <algorithm>

namespace brixo {

QString areaFailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const AppException& error) {
        const QString prefix = QStringLiteral("Exception: ");
        QString detail = error.kind() == AppException::Kind::Unknown && !error.error().isNull()
                             ? error.detail()
                             : QString();
        if (detail.startsWith(prefix))
            detail.remove(0, prefix.size());
        if (!detail.isEmpty())
            return detail;
    } catch (...) {
    }
    return friendlyErrorMessage(currentL10n(), failure);
}

QColor areaColor(qint64 value) {
    const auto argb = static_cast<quint32>(value);
    return QColor::fromRgba(argb);
}

AreasListModel::AreasListModel(QObject* parent)
    : QAbstractListModel(parent) {}

int AreasListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant AreasListModel::data(const QModelIndex& index, int role) const {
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
    return {{IdRole, "areaId"},         {NameRole, "name"},       {DescriptionRole, "description"},
            {IconCodeRole, "iconCode"}, {ColorRole, "areaColor"}, {HasColorRole, "hasColor"},
            {ActiveRole, "active"}};
}

void AreasListModel::setRepositories(RepositoryProviders* repositories) {
    if (m_repositories == repositories)
        return;
    if (m_repositories)
        disconnect(m_repositories, nullptr, this, nullptr);
    m_repositories = repositories;
    if (m_repositories)
        connect(m_repositories, &RepositoryProviders::repositoriesChanged, this, &AreasListModel::restart);
    emit repositoriesChanged();
    restart();
}

void AreasListModel::restart() {
    m_watch = {};
    beginResetModel();
    m_areas.clear();
    endResetModel();
    m_error.clear();
    m_loading = m_repositories != nullptr;
    emit stateChanged();
    if (!m_repositories)
        return;
    auto fail = [this](const QString& text) {
        m_loading = false;
        m_error = text;
        emit stateChanged();
    };
    try {
        m_watch = m_repositories->areasRepository()->watchAll().listen(
            [this](std::vector<Area> areas) {
                beginResetModel();
                m_areas = std::move(areas);
                endResetModel();
                m_loading = false;
                m_error.clear();
                emit stateChanged();
            },
            this, [fail](std::exception_ptr failure) { fail(errorText(failure)); });
    } catch (...) {
        fail(errorText(std::current_exception()));
    }
}

int AreasListModel::activeCount() const {
    return static_cast<int>(
        std::count_if(m_areas.begin(), m_areas.end(), [](const Area& a) { return a.active; }));
}

QString AreasListModel::countText() const {
    return currentL10n().sArg0Areas(count());
}

QString AreasListModel::activeCountText() const {
    return currentL10n().sActivecountActivas(activeCount());
}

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

const Area* AreasListModel::find(const QString& id) const {
    const auto found =
        std::find_if(m_areas.begin(), m_areas.end(), [&id](const Area& a) { return a.id == id; });
    return found == m_areas.end() ? nullptr : &*found;
}

void AreasListModel::toggleActive(const QString& id) {
    if (const Area* area = find(id); area && m_commands)
        spawn(runToggle(*area));
}

QCoro::Task<> AreasListModel::runToggle(Area area) {
    QPointer<AreasListModel> self(this);
    QString failure;
    try {
        const AreaFields fields{!area.active, area.colorValue, area.description, area.iconCode, area.name};
        co_await m_commands->updateArea(area.id, fields);
    } catch (...) {
        failure = areaFailureText(std::current_exception());
    }
    if (self && !failure.isEmpty())
        emit failed(currentL10n().sErrorErr(failure));
}

void AreasListModel::deleteArea(const QString& id) {
    if (m_commands)
        spawn(runDelete(id));
}

QCoro::Task<> AreasListModel::runDelete(QString id) {
    QPointer<AreasListModel> self(this);
    QString failure;
    try {
        co_await m_commands->deleteArea(id);
    } catch (...) {
        failure = areaFailureText(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure.isEmpty())
        emit deleted();
    else
        emit failed(currentL10n().sErrorErr(failure));
}

} // namespace brixo
