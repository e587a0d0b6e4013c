/*
 * Keeps the cart panel's rows in step with the cart by changing only what differs, so a view can
 * keep the delegates of untouched rows. setLines() first removes the products that are gone, then
 * goes through the new lines in order and inserts, moves or refreshes one row for each. Rows are
 * matched by product id, so a product should appear in the lines only once. The locked products
 * are kept apart from the lines, and each row holds its own flag from them.
 */
#include "features/pos/cart_panel_lines_model.h"

#include "core/components/memory_images.h"

#include <QVariantMap>
#include <algorithm>

namespace brixo {

QVariantMap strategyLineMap(const CartItemViewModel& line) {
    return {{QStringLiteral("productId"), line.productId()},
            {QStringLiteral("productName"), line.productName()},
            {QStringLiteral("areaId"), line.areaIdText()},
            {QStringLiteral("sendStrategy"), line.sendStrategyName()},
            {QStringLiteral("dependsOnProductId"), line.dependsOnProductIdText()}};
}

CartPanelLinesModel::CartPanelLinesModel(QObject* parent)
    : QAbstractListModel(parent) {}

int CartPanelLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CartPanelLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    const CartItemViewModel& line = row.line;
    switch (role) {
    case ProductIdRole:
        return line.productId();
    case NameRole:
        return line.productName();
    case ImageSourceRole:
        // Worked out in rowFor() and kept in the row, since a view may ask for it often.
        return row.image;
    case UnitPriceRole:
        return line.unitPrice();
    case QuantityRole:
        return line.quantity;
    case LineSubtotalRole:
        return line.lineSubtotal();
    case DiscountTypeRole:
        return line.discountTypeName();
    case DiscountAmountRole:
        return line.discountAmount();
    case LineTotalRole:
        return line.lineTotal();
    case NotesRole:
        return line.notesText();
    case StrategyLineRole:
        return strategyLineMap(line);
    case LockedRole:
        return row.locked;
    default:
        return {};
    }
}

QHash<int, QByteArray> CartPanelLinesModel::roleNames() const {
    return {{ProductIdRole, "productId"},       {NameRole, "name"},
            {ImageSourceRole, "imageSource"},   {UnitPriceRole, "unitPrice"},
            {QuantityRole, "quantity"},         {LineSubtotalRole, "lineSubtotal"},
            {DiscountTypeRole, "discountType"}, {DiscountAmountRole, "discountAmount"},
            {LineTotalRole, "lineTotal"},       {NotesRole, "notes"},
            {StrategyLineRole, "strategyLine"}, {LockedRole, "locked"}};
}

void CartPanelLinesModel::setLines(const QList<CartItemViewModel>& lines) {
    const int before = rowCount();
    // Must come first: place() only adds, moves and refreshes, so a row left over here would stay
    // behind the new lines.
    removeGone(lines);
    // After each step, rows 0 to `at` match the new lines. Rows A, B, C with lines C, A, D: B is
    // removed, C moves to 0, A already stands at 1 and D is inserted at 2.
    for (std::size_t at = 0; at < std::size_t(lines.size()); ++at)
        place(at, lines[qsizetype(at)]);
    // Swapping one product for another leaves the count as it was and sends no signal.
    if (rowCount() != before)
        emit countChanged();
}

void CartPanelLinesModel::setLockedProducts(const QSet<QString>& productIds) {
    // Kept whole, including products not in the cart, so that rowFor() can mark a line that is
    // added later.
    m_locked = productIds;
    for (std::size_t at = 0; at < m_rows.size(); ++at) {
        const bool locked = m_locked.contains(m_rows[at].line.productId());
        if (m_rows[at].locked == locked)
            continue;
        m_rows[at].locked = locked;
        const QModelIndex changed = index(int(at));
        // Names the one role, so a view need not read the rest of the row again.
        emit dataChanged(changed, changed, {LockedRole});
    }
}

CartPanelLinesModel::Row CartPanelLinesModel::rowFor(const CartItemViewModel& line,
                                                     const Row* previous) const {
    // The flag comes from the current set, not from the previous row.
    Row row{line, {}, m_locked.contains(line.productId())};
    // Digesting a picture costs; a line keeps the source of pictures it already had.
    if (previous && previous->line.product.images == line.product.images)
        row.image = previous->image;
    else if (line.product.hasImages())
        row.image = MemoryImages::sourceFor(line.product.images->front().bytes);
    return row;
}

int CartPanelLinesModel::indexOf(const QString& productId, std::size_t from) const {
    // The search starts at `from` to pass over rows already placed, but the answer counts from the
    // start of the list.
    const auto found =
        std::find_if(m_rows.begin() + qsizetype(from), m_rows.end(),
                     [&productId](const Row& row) { return row.line.productId() == productId; });
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

void CartPanelLinesModel::removeGone(const QList<CartItemViewModel>& lines) {
    QSet<QString> kept;
    for (const CartItemViewModel& line : lines)
        kept.insert(line.productId());
    // Goes backwards, so an erase does not shift the rows still to be checked.
    for (int at = rowCount() - 1; at >= 0; --at) {
        if (kept.contains(m_rows[std::size_t(at)].line.productId()))
            continue;
        // Qt needs the row number as it is before the erase, and the change itself must lie
        // between the begin and end calls.
        beginRemoveRows({}, at, at);
        m_rows.erase(m_rows.begin() + at);
        endRemoveRows();
    }
}

void CartPanelLinesModel::place(std::size_t at, const CartItemViewModel& line) {
    // Rows before `at` are already settled, so a match is at `at` or further down and a row can
    // only move up.
    const int found = indexOf(line.productId(), at);
    if (found < 0) {
        beginInsertRows({}, int(at), int(at));
        m_rows.insert(m_rows.begin() + qsizetype(at), rowFor(line, nullptr));
        endInsertRows();
        return;
    }
    if (std::size_t(found) != at) {
        // Qt takes the destination as the row to insert before, counted before the move. For a
        // move up that is `at` itself; a move down would need one more. Qt refuses a move onto the
        // same place, hence the check above.
        beginMoveRows({}, found, found, {}, int(at));
        Row moved = std::move(m_rows[std::size_t(found)]);
        // `at` lies before `found`, so the erase does not shift the place to insert at.
        m_rows.erase(m_rows.begin() + found);
        m_rows.insert(m_rows.begin() + qsizetype(at), std::move(moved));
        endMoveRows();
    }
    Row& row = m_rows[at];
    // An unchanged line sends no signal; a changed lock is reported by setLockedProducts().
    if (row.line == line)
        return;
    // The new row is complete before it is assigned, so rowFor() can still take the picture source
    // from the old one.
    row = rowFor(line, &row);
    const QModelIndex changed = index(int(at));
    // Without a list of roles the signal covers them all, as totals, notes and discount may have
    // changed together.
    emit dataChanged(changed, changed);
}

} // namespace brixo
