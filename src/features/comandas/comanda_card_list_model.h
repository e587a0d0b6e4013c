#pragma once

#include "data/records/area.h"
#include "data/records/server_rows.h"
#include "features/comandas/keyed_list_model.h"

#include <QtQml/qqmlregistration.h>

namespace brixo {

// One comanda of the board: its row, its items with their products and the area it belongs to.
struct BoardEntry {
    Comanda comanda;
    std::vector<ComandaItemWithProduct> items;
    Area area;
    friend bool operator==(const BoardEntry&, const BoardEntry&) = default;
};

// The cards of one area of the board, in the stream's order; each row carries what a ComandaCard shows
// and which of its buttons the viewer gets.
class ComandaCardListModel : public KeyedListModel<BoardEntry> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the board for each area")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ComandaIdRole = Qt::UserRole,
        DisplayIdRole,
        StatusRole,
        StatusLabelRole,
        StatusColorRole,
        AreaNameRole,
        ItemCountRole,
        ItemsRole,
        CreatedAtRole,
        CancellationReasonRole,
        NextStatusRole,
        NextLabelRole,
        CanCancelRole,
        WaitingNoteRole,
    };

    explicit ComandaCardListModel(QObject* parent = nullptr);

    void setEntries(std::vector<BoardEntry> entries);
    // The viewer's rights; a change re-evaluates every card's buttons.
    void setRights(bool canManage, bool canDeliver);

    [[nodiscard]] int count() const { return rowCount(); }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] QStringList comandaIds() const;
    [[nodiscard]] const BoardEntry& entryAt(int row) const { return rowAt(row); }

signals:
    void countChanged();

protected:
    [[nodiscard]] QString keyOf(const BoardEntry& entry) const override { return entry.comanda.id; }
    // What the card shows: the comanda, its items with their products' names, the area's name. A stock
    // reservation rewrites a product's row but not its card, so the row keeps the entry it has.
    [[nodiscard]] bool sameContent(const BoardEntry& a, const BoardEntry& b) const override;

private:
    bool m_canManage = false;
    bool m_canDeliver = false;
};

// The items of a comanda as the card and the history list them: {quantity, name, notes}.
[[nodiscard]] QVariantList itemRows(const std::vector<ComandaItemWithProduct>& items);

} // namespace brixo
