#pragma once

#include "core/components/sort_value.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <functional>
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
// made again only when the column, the direction or the rows' content hash changes, so a layout pass with
// unchanged rows reuses it. Row needs a hash function found by qHash(row, seed).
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
        const Key key{m_sortColumn, m_ascending, rowsHash(rows)};
        if (m_key == key)
            return m_sorted;
        m_key = key;
        m_sorted = rows;
        if (m_sortColumn >= 0 && m_sortColumn < int(m_columns.size()))
            sortCopy(m_columns[std::size_t(m_sortColumn)].value);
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
        std::size_t hash;
        bool operator==(const Key&) const = default;
    };

    static std::size_t rowsHash(const std::vector<Row>& rows) {
        std::size_t seed = rows.size();
        for (const auto& row : rows)
            seed = seed * 31 + qHash(row, 0);
        return seed;
    }

    void sortCopy(const std::function<SortValue(const Row&)>& value) {
        // Extract each key once: the value functions may build texts or dates.
        std::vector<std::pair<SortValue, std::size_t>> keys;
        keys.reserve(m_sorted.size());
        for (std::size_t i = 0; i < m_sorted.size(); ++i)
            keys.emplace_back(value(m_sorted[i]), i);
        const bool asc = m_ascending;
        std::sort(keys.begin(), keys.end(), [asc](const auto& a, const auto& b) {
            return asc ? sortValueLess(a.first, b.first) : sortValueLess(b.first, a.first);
        });
        std::vector<Row> ordered;
        ordered.reserve(m_sorted.size());
        for (const auto& entry : keys)
            ordered.push_back(std::move(m_sorted[entry.second]));
        m_sorted = std::move(ordered);
    }

    std::vector<SortableColumn<Row>> m_columns;
    int m_sortColumn;
    bool m_ascending;
    std::optional<Key> m_key;
    std::vector<Row> m_sorted;
};

} // namespace brixo
