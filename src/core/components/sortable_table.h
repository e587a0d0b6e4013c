#pragma once

#include "core/components/sort_value.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace brixo {

template <class Row> struct SortableColumn {
    QString label;
    std::function<SortValue(const Row&)> value;
    bool numeric = false;
    double width = 120;
    bool sortable = true;
    // What an export writes when it is not the sort value (a duration sorted by length, exported as text).
    std::function<SortValue(const Row&)> exportValue;
};

// The sort state and sorted copy of a data table. The caller's rows are never reordered; the copy is
// made again only when the column, the direction or the rows' content changes, so a layout pass with
// unchanged rows reuses it. Row needs operator==: comparing with the rows last sorted is much cheaper than
// hashing them (a hashed date is converted to the epoch through the C library every time).
template <class Row> class SortableTable {
public:
    SortableTable(std::vector<SortableColumn<Row>> columns, int sortColumn, bool ascending)
        : m_columns(std::move(columns))
        , m_sortColumn(sortColumn)
        , m_ascending(ascending) {}

    [[nodiscard]] int sortColumn() const { return m_sortColumn; }
    [[nodiscard]] bool ascending() const { return m_ascending; }
    [[nodiscard]] const std::vector<SortableColumn<Row>>& columns() const { return m_columns; }

    // A header tap: the sort column flips direction, another sortable column starts ascending.
    void sortBy(int column) {
        if (column < 0 || column >= int(m_columns.size()) || !m_columns[std::size_t(column)].sortable)
            return;
        m_ascending = column == m_sortColumn ? !m_ascending : true;
        m_sortColumn = column;
    }

    // The rows in display order.
    const std::vector<Row>& sorted(const std::vector<Row>& rows) {
        const Key key{m_sortColumn, m_ascending};
        if (m_key == key && m_input == rows)
            return m_sorted;
        m_key = key;
        m_input = rows;
        m_sorted.clear();
        m_sorted.reserve(rows.size());
        for (const std::size_t index : orderOf(rows))
            m_sorted.push_back(rows[index]);
        return m_sorted;
    }

    // The rows of `all` that `kept` marks (one flag per row), in display order; `rows` gets them in the
    // caller's order. A search narrows one list at every keystroke: that list is sorted once per column and
    // direction, and each keystroke only picks from its order.
    const std::vector<Row>& sortedKept(const std::vector<Row>& all, const std::vector<bool>& kept,
                                       std::vector<Row>& rows) {
        const Key key{m_sortColumn, m_ascending};
        if (m_allKey != key || m_all != all) {
            m_allKey = key;
            m_all = all;
            m_allOrder = orderOf(all);
        }
        rows.clear();
        m_sorted.clear();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (kept[i])
                rows.push_back(all[i]);
        }
        for (const std::size_t index : m_allOrder) {
            if (kept[index])
                m_sorted.push_back(all[index]);
        }
        m_key = key;
        m_input = rows;
        return m_sorted;
    }

    // What an export writes: each column's value of each row, in display order.
    [[nodiscard]] std::vector<std::vector<SortValue>> exportRows(const std::vector<Row>& rows) {
        std::vector<std::vector<SortValue>> out;
        for (const auto& row : sorted(rows)) {
            auto& values = out.emplace_back();
            for (const auto& column : m_columns)
                values.push_back(column.exportValue ? column.exportValue(row) : column.value(row));
        }
        return out;
    }

    [[nodiscard]] QList<QString> exportHeaders() const {
        QList<QString> headers;
        for (const auto& column : m_columns)
            headers.append(column.label);
        return headers;
    }

private:
    struct Key {
        int column;
        bool ascending;
        bool operator==(const Key&) const = default;
    };

    // The positions of the rows in display order. Each key is extracted once: the value functions may build
    // texts or dates, and a date compared as a date may be converted at every comparison.
    std::vector<std::size_t> orderOf(const std::vector<Row>& rows) const {
        if (m_sortColumn < 0 || m_sortColumn >= int(m_columns.size())) {
            std::vector<std::size_t> order(rows.size());
            std::iota(order.begin(), order.end(), std::size_t(0));
            return order;
        }
        const auto& value = m_columns[std::size_t(m_sortColumn)].value;
        std::vector<SortKey> keys;
        keys.reserve(rows.size());
        for (const Row& row : rows)
            keys.push_back(sortKeyOf(value(row)));
        return sortOrder(keys, m_ascending);
    }

    std::vector<SortableColumn<Row>> m_columns;
    int m_sortColumn;
    bool m_ascending;
    std::optional<Key> m_key;
    std::vector<Row> m_input;
    std::vector<Row> m_sorted;
    // The list that sortedKept picks from, and its display order under m_allKey.
    std::optional<Key> m_allKey;
    std::vector<Row> m_all;
    std::vector<std::size_t> m_allOrder;
};

} // namespace brixo
