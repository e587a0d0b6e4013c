/*
 * Presents the taxes from the repository's stream as list rows and starts writes on them. data
 * serves the roles for the rows, while taxAt packs one tax into the map that the dialogs and
 * TaxForm::startEdit read. toggleActive and deleteTax leave m_taxes untouched and only spawn a
 * repository task, so a row changes when the stream delivers a new list.
 */
#include "features/taxes/taxes_list_model.h"

#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "data/repositories/tax_repository.h"
#include "features/taxes/tax_rules.h"
#include "network/commands/command_gateway.h"

#include <QColor>

namespace brixo {

namespace {

// The repository is had inside the task, so a mode without a usable one fails like the write.
QCoro::Task<> updateTax(RepositoryProviders* repositories, Tax tax) {
    // The tax is a by-value parameter and so lives in the coroutine's frame; a reference to the
    // local in toggleActive would dangle once this task is suspended.
    const auto repository = repositories->taxRepository();
    auto write = repository->update(tax);
    co_await orThrow(std::move(write));
}

// The id is taken by value for the same reason: the string deleteTax received may be gone while
// the deletion is still running.
QCoro::Task<> deleteTaxById(RepositoryProviders* repositories, QString id) {
    const auto repository = repositories->taxRepository();
    auto write = repository->deleteById(id);
    co_await orThrow(std::move(write));
}

} // namespace

QColor taxColor(qint64 value) {
    // The cast keeps the low 32 bits, with alpha in the top byte: 0xFFFF0000 is opaque red, and
    // 0x00FF0000 is the same red fully transparent.
    return QColor::fromRgba(static_cast<QRgb>(value));
}

TaxesListModel::TaxesListModel(QObject* parent)
    : RepositoryListModel(ActiveRole, &AppLocalizations::sArg0Impuestos,
                          &AppLocalizations::sActivecountActivos, parent) {}

int TaxesListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_taxes.size());
}

QVariant TaxesListModel::data(const QModelIndex& index, int role) const {
    // Turns away an invalid index, one from another model and a row past the end, which keeps the
    // unchecked vector access below in range.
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
        // Without a colour the value is an invalid QVariant, not the default colour; HasColorRole
        // lets a view tell the cases apart.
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

void TaxesListModel::followRepositories(RepositoryProviders* repositories) {
    // Hands over m_taxes together with the stream that feeds it; nothing else in this class writes
    // the vector.
    follow(m_taxes, repositories,
           [](RepositoryProviders& providers) { return providers.taxRepository()->watchAll(); });
}

QVariantMap TaxesListModel::taxAt(int row) const {
    // A row out of range gives an empty map, which TaxForm::startEdit would open as a new tax.
    if (row < 0 || row >= count())
        return {};
    const Tax& tax = m_taxes[static_cast<size_t>(row)];
    // TaxForm::startEdit looks these keys up by the same strings and falls back to defaults for a
    // missing one, so a key renamed on one side only would silently lose its value.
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

void TaxesListModel::toggleActive(const QString& id) {
    const Tax* stored = findById(m_taxes, id);
    if (!stored || !repositories())
        return;
    // The change is made on a copy, so the list keeps showing the stored flag if the write fails.
    // The whole record is sent, not just the flag.
    Tax tax = *stored;
    tax.isActive = !tax.isActive;
    spawnWrite(updateTax(repositories(), std::move(tax)), friendlyWriteFailure);
}

void TaxesListModel::deleteTax(const QString& id) {
    if (!repositories())
        return;
    spawnDeletion(deleteTaxById(repositories(), id), friendlyWriteFailure);
}

} // namespace brixo
