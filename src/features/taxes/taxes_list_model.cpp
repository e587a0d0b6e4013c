#include "features/taxes/taxes_list_model.h"

#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/repositories/tax_repository.h"
#include "features/taxes/tax_rules.h"
#include "network/commands/command_gateway.h"

#include <QColor>
#include <algorithm>

namespace brixo {

QString taxWriteFailure(const std::exception_ptr& failure) {
    return currentL10n().sErrorErr(friendlyErrorMessage(currentL10n(), failure));
}

QColor taxColor(qint64 value) {
    return QColor::fromRgba(static_cast<QRgb>(value));
}

TaxesListModel::TaxesListModel(QObject* parent)
    : QAbstractListModel(parent) {}

int TaxesListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant TaxesListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Tax& tax = m_taxes[static_cast<size_t>(index.row())];
    switch (role) {
    case IdRole:
        return tax.id;
    case NameRole:
    case Qt::DisplayRole:
        return tax.name;
    case RateTextRole:
        return taxRateText(tax.rate);
    case RangeTextRole:
        return taxRangeText(tax.startDate, tax.endDate);
    case NoteRole:
        return tax.note.value_or(QString());
    case IconCodeRole:
        return tax.iconCode.value_or(defaultTaxIconCode);
    case HasColorRole:
        return tax.colorValue.has_value();
    case ColorRole:
        return tax.colorValue ? QVariant(taxColor(*tax.colorValue)) : QVariant();
    case ActiveRole:
        return tax.isActive;
    default:
        return {};
    }
}

QHash<int, QByteArray> TaxesListModel::roleNames() const {
    return {{IdRole, "taxId"},          {NameRole, "name"},
            {RateTextRole, "rateText"}, {RangeTextRole, "rangeText"},
            {NoteRole, "note"},         {IconCodeRole, "iconCode"},
            {HasColorRole, "hasColor"}, {ColorRole, "taxColor"},
            {ActiveRole, "active"}};
}

void TaxesListModel::setRepositories(RepositoryProviders* repositories) {
    if (m_repositories == repositories)
        return;
    if (m_repositories)
        disconnect(m_repositories, nullptr, this, nullptr);
    m_repositories = repositories;
    if (m_repositories)
        connect(m_repositories, &RepositoryProviders::repositoriesChanged, this, &TaxesListModel::restart);
    emit repositoriesChanged();
    restart();
}

void TaxesListModel::restart() {
    m_watch = {};
    beginResetModel();
    m_taxes.clear();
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
        m_watch = m_repositories->taxRepository()->watchAll().listen(
            [this](std::vector<Tax> taxes) {
                beginResetModel();
                m_taxes = std::move(taxes);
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

int TaxesListModel::activeCount() const {
    return static_cast<int>(
        std::count_if(m_taxes.begin(), m_taxes.end(), [](const Tax& t) { return t.isActive; }));
}

QString TaxesListModel::countText() const {
    return currentL10n().sArg0Impuestos(count());
}

QString TaxesListModel::activeCountText() const {
    return currentL10n().sActivecountActivos(activeCount());
}

QVariantMap TaxesListModel::taxAt(int row) const {
    if (row < 0 || row >= count())
        return {};
    const Tax& tax = m_taxes[static_cast<size_t>(row)];
    return {{QStringLiteral("id"), tax.id},
            {QStringLiteral("name"), tax.name},
            {QStringLiteral("rate"), tax.rate},
            {QStringLiteral("rateText"), taxRateText(tax.rate)},
            {QStringLiteral("isActive"), tax.isActive},
            {QStringLiteral("startDate"), tax.startDate.value_or(QDateTime())},
            {QStringLiteral("endDate"), tax.endDate.value_or(QDateTime())},
            {QStringLiteral("validityText"), taxValidityText(tax.startDate, tax.endDate)},
            {QStringLiteral("note"), tax.note.value_or(QString())},
            {QStringLiteral("iconCode"), tax.iconCode.value_or(defaultTaxIconCode)},
            {QStringLiteral("hasColor"), tax.colorValue.has_value()},
            {QStringLiteral("colorValue"), tax.colorValue.value_or(0)},
            {QStringLiteral("color"), tax.colorValue ? QVariant(taxColor(*tax.colorValue)) : QVariant()},
            {QStringLiteral("createdAt"), tax.createdAt}};
}

const Tax* TaxesListModel::find(const QString& id) const {
    const auto found =
        std::find_if(m_taxes.begin(), m_taxes.end(), [&id](const Tax& t) { return t.id == id; });
    return found == m_taxes.end() ? nullptr : &*found;
}

void TaxesListModel::toggleActive(const QString& id) {
    if (const Tax* tax = find(id); tax && m_repositories)
        spawn(runToggle(*tax));
}

QCoro::Task<> TaxesListModel::runToggle(Tax tax) {
    QPointer<TaxesListModel> self(this);
    QString failure;
    try {
        tax.isActive = !tax.isActive;
        const auto repository = m_repositories->taxRepository();
        auto write = repository->update(tax);
        co_await orThrow(std::move(write));
    } catch (...) {
        failure = taxWriteFailure(std::current_exception());
    }
    if (self && !failure.isEmpty())
        emit failed(failure);
}

void TaxesListModel::deleteTax(const QString& id) {
    if (m_repositories)
        spawn(runDelete(id));
}

QCoro::Task<> TaxesListModel::runDelete(QString id) {
    QPointer<TaxesListModel> self(this);
    QString failure;
    try {
        const auto repository = m_repositories->taxRepository();
        auto write = repository->deleteById(id);
        co_await orThrow(std::move(write));
    } catch (...) {
        failure = taxWriteFailure(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure.isEmpty())
        emit deleted();
    else
        emit failed(failure);
}

} // namespace brixo
