#pragma once

#include <QSet>
#include <QString>
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace brixo {

// The rowids of one table that writes reported. SQLite removes some rows without a report (a delete of the
// whole table, the rows a REPLACE displaces), so they tell which of the rows still there changed, not which
// are gone.
struct WrittenRows {
    QSet<qint64> ids;
    // Some rows were written that are not among ids: too many to keep, or a write that reported none.
    bool incomplete = false;

    void add(qint64 id);
    void unite(const WrittenRows& other);
};

using WrittenRowsByTable = std::unordered_map<QString, WrittenRows>;

// The tables written since the last commit, one level per open transaction or savepoint, with the rows the
// update hook reported for each. Level 0 collects what autocommit statements (or a transaction opened by
// hand) wrote.
class ChangeMarks {
public:
    struct Committed {
        QSet<QString> tables;
        WrittenRowsByTable rows;
    };

    ChangeMarks();

    // A statement wrote the table; its rows come through markRow.
    void mark(const QString& table);
    // A write that SQLite reports to nobody: which rows it changed is not known.
    void markUnreported(const QString& table);
    // For SQLite's update hook: called per row, so a table among the last few written costs a few strcmp.
    void markRow(const char* table, qint64 rowid);

    void pushLevel();
    void releaseLevel(); // a savepoint or transaction that committed into its parent
    void discardLevel(); // a savepoint or transaction rolled back: its marks are gone
    void clearAll();     // SQLite rolled the whole transaction back

    [[nodiscard]] bool hasCommitted() const { return !m_levels.front().tables.isEmpty(); }
    [[nodiscard]] Committed takeCommitted();
    void discardCommitted();

private:
    // A table the hook reported lately and its rows in the innermost level. A write interleaving a few
    // tables row by row (a line, then its item's stock) finds each of them here.
    struct RecentTable {
        std::string name;
        WrittenRows* rows = nullptr;
    };

    WrittenRows& rowsOf(const char* table);
    void forgetRecentTables();

    std::vector<Committed> m_levels;
    std::array<RecentTable, 4> m_recentTables;
    std::size_t m_nextRecentTable = 0;
};

// The rows the recent commits of one connection wrote, so that a reader can read again only those.
class CommitLog {
public:
    [[nodiscard]] quint64 lastCommit() const { return m_commits; }
    void add(const WrittenRowsByTable& rows);
    // The rows of the table written by the commits after `after`; none when some are not known, or the
    // log no longer reaches back that far.
    [[nodiscard]] std::optional<QSet<qint64>> rowsSince(quint64 after, const QString& table) const;

private:
    struct Entry {
        quint64 commit;
        QString table;
        WrittenRows rows;
    };

    std::deque<Entry> m_entries;
    quint64 m_commits = 0;
    quint64 m_forgottenThrough = 0;
};

} // namespace brixo
