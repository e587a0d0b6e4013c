/*
 * Presents one area's comandas as cards. Lists enter through setEntries(), which leaves the
 * matching by key to KeyedListModel, with sameContent() deciding whether a kept card changed. The
 * viewer's rights are held beside the rows, and data() combines them with a comanda's status on
 * each read, so a change of rights needs no new entries.
 */
#include "features/comandas/comanda_card_list_model.h"

#include "data/enums/labels/enum_labels.h"
#include "data/models/comanda_display_id.h"
#include "features/comandas/card_actions.h"

#include <algorithm>

namespace brixo {

// Flattens each item and its product into a map for QML; absent notes become an empty string, so
// delegates needn't handle null.
QVariantList itemRows(const std::vector<ComandaItemWithProduct>& items) {
    QVariantList rows;
    for (const auto& [item, product] : items)
        rows.append(QVariantMap{{QStringLiteral("quantity"), item.quantity},
                                {QStringLiteral("name"), product.name},
                                {QStringLiteral("notes"), item.notes.value_or(QString())}});
    return rows;
}

ComandaCardListModel::ComandaCardListModel(QObject* parent)
    : KeyedListModel<BoardEntry>(parent) {
    // The count can change only when rows come or go, so moves and content updates don't signal
    // it.
    connect(this, &QAbstractItemModel::rowsInserted, this, &ComandaCardListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ComandaCardListModel::countChanged);
}

void ComandaCardListModel::setEntries(std::vector<BoardEntry> entries) {
    setRowsByKey(std::move(entries));
}

// Compares the whole comanda and items but only the names of area and product, the parts of those
// two that data() shows. A role that reads another of their fields must be added here, or its
// changes may go unnoticed. Item order counts, and the four-iterator std::equal treats lists of
// different length as unequal.
bool ComandaCardListModel::sameContent(const BoardEntry& a, const BoardEntry& b) const {
    const auto sameItem = [](const ComandaItemWithProduct& x, const ComandaItemWithProduct& y) {
        return x.first == y.first && x.second.name == y.second.name;
    };
    return a.comanda == b.comanda && a.area.name == b.area.name &&
           std::equal(a.items.begin(), a.items.end(), b.items.begin(), b.items.end(), sameItem);
}

void ComandaCardListModel::setRights(bool canManage, bool canDeliver) {
    if (canManage == m_canManage && canDeliver == m_canDeliver)
        return;
    m_canManage = canManage;
    m_canDeliver = canDeliver;
    // An empty model has no valid first and last index to report. WaitingNoteRole is left out
    // because it depends on the status alone; a role that starts to use the rights must join this
    // list.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {NextStatusRole, NextLabelRole, CanCancelRole});
}

QVariant ComandaCardListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const BoardEntry& entry = rowAt(index.row());
    const Comanda& comanda = entry.comanda;
    const CardActions actions = cardActions(comanda.status, m_canManage, m_canDeliver);
    switch (role) {
    case ComandaIdRole:
        return comanda.id;
    case DisplayIdRole:
        return formatComandaDisplayId(comanda.id, comanda.turnNumber);
    case StatusRole:
        return int(comanda.status);
    case StatusLabelRole:
        return label(comanda.status);
    case StatusColorRole:
        return statusColor(comanda.status);
    case AreaNameRole:
        return entry.area.name;
    case ItemCountRole:
        return int(entry.items.size());
    case ItemsRole:
        return itemRows(entry.items);
    case CreatedAtRole:
        return comanda.createdAt;
    case CancellationReasonRole:
        return comanda.status == ComandaStatus::cancelado ? comanda.cancellationReason.value_or(QString())
                                                          : QString();
    case NextStatusRole:
        // -1 stands for no next step. A pendiente comanda gives enPreparacion to a viewer who can
        // manage, and -1 with an empty label to one who can't.
        return actions.next ? int(*actions.next) : -1;
    case NextLabelRole:
        // The label is looked up by the current status, not by the one the step leads to.
        return actions.next ? actionLabel(comanda.status) : QString();
    case CanCancelRole:
        return actions.cancel;
    case WaitingNoteRole:
        return actions.waitingNote;
    default:
        return {};
    }
}

QHash<int, QByteArray> ComandaCardListModel::roleNames() const {
    return {{ComandaIdRole, "comandaId"},     {DisplayIdRole, "displayId"},
            {StatusRole, "status"},           {StatusLabelRole, "statusLabel"},
            {StatusColorRole, "statusColor"}, {AreaNameRole, "areaName"},
            {ItemCountRole, "itemCount"},     {ItemsRole, "items"},
            {CreatedAtRole, "createdAt"},     {CancellationReasonRole, "cancellationReason"},
            {NextStatusRole, "nextStatus"},   {NextLabelRole, "nextLabel"},
            {CanCancelRole, "canCancel"},     {WaitingNoteRole, "waitingNote"}};
}

// Ids in row order, which the board's reorder() takes as the starting sequence for a move.
QStringList ComandaCardListModel::comandaIds() const {
    QStringList ids;
    for (const auto& entry : rows())
        ids.append(entry.comanda.id);
    return ids;
}

} // namespace brixo
