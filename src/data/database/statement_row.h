#pragma once

#include "data/database/sql_value.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace brixo {

// The row a running select stands on, read straight from its statement: what a SqlRow would hold, without
// copying the row first. Valid only while the row handler that received it runs.
class StatementRow {
public:
    // The text each column gave last, with its bytes: a text equal to the one its column gave last is that
    // same QString again rather than a new one, so a list of one user's rows holds the user's name once
    // (fewer allocations on the reading thread, fewer frees on the thread the rows go to). Equal bytes
    // convert to equal texts, so the bytes are compared rather than the converted characters.
    struct RecentText {
        bool filled = false;
        std::string bytes;
        QString text;
    };
    // The read that last named a column by its label; compared by the addresses of the name and the prefix.
    struct LabelMatch {
        std::string_view column;
        QStringView prefix;
    };
    // What the rows of one run of a statement keep of the rows before them.
    struct RunMemo {
        std::vector<RecentText> columns;
        std::vector<LabelMatch> labels;
        // When set, each short text made is also added here, up to keptLimit of them: the many small frees
        // are the slow ones, and a long text (an image) held for two results more would cost its memory.
        std::vector<QString>* kept = nullptr;
    };
    static constexpr std::size_t keptLimit = 4096;
    static constexpr std::size_t keptTextBytes = 256;

    StatementRow(sqlite3_stmt* statement, const QList<QString>& columnNames, RunMemo* memo = nullptr)
        : m_statement(statement)
        , m_columnNames(columnNames)
        , m_memo(memo) {}

    [[nodiscard]] int size() const { return static_cast<int>(m_columnNames.size()); }
    [[nodiscard]] const QList<QString>& columnNames() const { return m_columnNames; }
    // The value as SqlRow holds it: texts as QString, blobs copied.
    [[nodiscard]] SqlValue value(int index) const;
    // A TEXT value as value() gives it; none for any other kind.
    [[nodiscard]] std::optional<QString> string(int index) const;
    // The bytes of a TEXT value, UTF-8; none for any other kind.
    [[nodiscard]] std::optional<QByteArrayView> text(int index) const;

    // Whether an earlier row of this result found the column at `index` for the same name and prefix, by
    // their addresses: the names a record reads are literals, whose text an address fixes, so every row
    // after the first skips comparing its labels. rememberLabel() notes a match found by comparing.
    [[nodiscard]] bool knowsLabel(int index, std::string_view column, QStringView prefix) const;
    void rememberLabel(int index, std::string_view column, QStringView prefix) const;

private:
    [[nodiscard]] QString textValue(int index) const;

    sqlite3_stmt* m_statement;
    const QList<QString>& m_columnNames;
    RunMemo* m_memo;
};

} // namespace brixo
