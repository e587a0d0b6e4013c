#pragma once

#include <QAbstractListModel>
#include <QString>
#include <algorithm>
#include <vector>

namespace brixo {

// A list model that takes each new list as a change of the old one, row by row and keyed: rows that
// stay keep their place in the views (and their delegates), moved rows move, changed rows report a data
// change, and only new or gone rows are inserted or removed. Never a reset, so a re-emitted list that
// changed one row costs one delegate.
template <class Row> class KeyedListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }

protected:
    [[nodiscard]] virtual QString keyOf(const Row& row) const = 0;
    [[nodiscard]] virtual bool sameContent(const Row& a, const Row& b) const = 0;
    [[nodiscard]] const Row& rowAt(int row) const { return m_rows[std::size_t(row)]; }

    void setRowsByKey(std::vector<Row> target) {
        removeRowsMissingFrom(target);
        for (std::size_t i = 0; i < target.size(); ++i) {
            const QString key = keyOf(target[i]);
            const auto found = std::find_if(m_rows.begin() + std::ptrdiff_t(i), m_rows.end(),
                                            [&](const Row& row) { return keyOf(row) == key; });
            if (found == m_rows.end()) {
                beginInsertRows({}, int(i), int(i));
                m_rows.insert(m_rows.begin() + std::ptrdiff_t(i), std::move(target[i]));
                endInsertRows();
                continue;
            }
            const int from = int(found - m_rows.begin());
            if (from != int(i)) {
                beginMoveRows({}, from, from, {}, int(i));
                std::rotate(m_rows.begin() + std::ptrdiff_t(i), found, found + 1);
                endMoveRows();
            }
            Row& current = m_rows[i];
            if (!sameContent(current, target[i])) {
                current = std::move(target[i]);
                emit dataChanged(index(int(i)), index(int(i)));
            }
        }
    }

private:
    void removeRowsMissingFrom(const std::vector<Row>& target) {
        for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
            const QString key = keyOf(m_rows[std::size_t(i)]);
            const bool kept =
                std::any_of(target.begin(), target.end(), [&](const Row& row) { return keyOf(row) == key; });
            if (kept)
                continue;
            beginRemoveRows({}, i, i);
            m_rows.erase(m_rows.begin() + i);
            endRemoveRows();
        }
    }

    std::vector<Row> m_rows;
};

} // namespace brixo
