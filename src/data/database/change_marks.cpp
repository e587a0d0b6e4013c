/*
 * Collects which tables and rowids a connection writes and keeps a bounded history of them per
 * commit. ChangeMarks stacks one level per open transaction or savepoint: a release merges the
 * innermost level into its parent, a rollback drops it. What reaches level 0 is taken out after a
 * commit and its rows go to CommitLog, which answers which rows of a table changed since a given
 * commit. Where the rows are not fully known, the answer is none rather than a partial set.
 */
#include "data/database/change_marks.h"

#include <algorithm>
#include <cstring>

namespace brixo {

namespace {

// Past this many rows of one table a write is a bulk one, whose readers read the table again anyway;
// the hook then costs a flag test per row.
constexpr qsizetype kRowsKept = 64;
// Commits of one table each; a reader that waited longer than these reads everything again.
constexpr std::size_t kLogEntries = 256;

} // namespace

void WrittenRows::add(qint64 id) {
    if (incomplete)
        return;
    // Adding a known id to a full set changes nothing; a 65th distinct id empties the set and
    // marks it incomplete for good.
    if (ids.size() >= kRowsKept && !ids.contains(id)) {
        ids.clear();
        incomplete = true;
        return;
    }
    ids.insert(id);
}

// Incomplete on either side makes the result incomplete. Two complete sets can also overflow
// together: 40 and 30 distinct ids make 70, over the limit of 64.
void WrittenRows::unite(const WrittenRows& other) {
    if (other.incomplete) {
        ids.clear();
        incomplete = true;
        return;
    }
    for (const qint64 id : other.ids)
        add(id);
}

// Level 0 exists from the start, so front() and back() have an element to return.
ChangeMarks::ChangeMarks()
    : m_levels(1) {}

void ChangeMarks::mark(const QString& table) {
    m_levels.back().tables.insert(table);
}

void ChangeMarks::markUnreported(const QString& table) {
    mark(table);
    WrittenRows& rows = m_levels.back().rows[table];
    rows.ids.clear();
    rows.incomplete = true;
}

void ChangeMarks::markRow(const char* table, qint64 rowid) {
    rowsOf(table).add(rowid);
}

WrittenRows& ChangeMarks::rowsOf(const char* table) {
    for (const RecentTable& recent : m_recentTables) {
        // A slot that was forgotten keeps its name but has null rows, so the pointer is tested
        // first.
        if (recent.rows != nullptr && recent.name == table)
            return *recent.rows;
    }
    const QString name = QString::fromUtf8(table);
    Committed& level = m_levels.back();
    level.tables.insert(name);
    // The four slots are replaced in turn.
    RecentTable& slot = m_recentTables[m_nextRecentTable++ % m_recentTables.size()];
    slot.name = table;
    // The pointer stays valid while other tables are added, because unordered_map does not move
    // its elements when it grows.
    slot.rows = &level.rows[name];
    return *slot.rows;
}

void ChangeMarks::forgetRecentTables() {
    for (RecentTable& recent : m_recentTables)
        recent.rows = nullptr;
}

void ChangeMarks::pushLevel() {
    m_levels.emplace_back();
    // Without this, rows of the new level would be added to the parent's sets through the old
    // pointers and survive a rollback.
    forgetRecentTables();
}

void ChangeMarks::releaseLevel() {
    Committed inner = std::move(m_levels.back());
    m_levels.pop_back();
    Committed& outer = m_levels.back();
    outer.tables.unite(inner.tables);
    // A table the parent has not written yet takes the savepoint's rows whole, without adding them one by one.
    for (auto& [table, rows] : inner.rows) {
        // try_emplace leaves rows untouched when the table is already there, so they can still be
        // united below.
        const auto [parent, added] = outer.rows.try_emplace(table, std::move(rows));
        if (!added)
            parent->second.unite(rows);
    }
    forgetRecentTables();
}

void ChangeMarks::discardLevel() {
    m_levels.pop_back();
    forgetRecentTables();
}

// Empties the levels but keeps their number, since each open scope still pops its own level when
// it unwinds.
void ChangeMarks::clearAll() {
    for (Committed& level : m_levels)
        level = {};
    forgetRecentTables();
}

ChangeMarks::Committed ChangeMarks::takeCommitted() {
    forgetRecentTables();
    return std::exchange(m_levels.front(), {});
}

void ChangeMarks::discardCommitted() {
    m_levels.front() = {};
    forgetRecentTables();
}

void CommitLog::add(const WrittenRowsByTable& rows) {
    ++m_commits;
    for (const auto& [table, written] : rows)
        m_entries.push_back({m_commits, table, written});
    while (m_entries.size() > kLogEntries) {
        // A commit that loses one of its entries counts as forgotten whole. After dropping an
        // entry of commit 46, a reader at 45 gets no answer, while one at 46 needs just the later
        // commits and does.
        m_forgottenThrough = m_entries.front().commit;
        m_entries.pop_front();
    }
}

std::optional<QSet<qint64>> CommitLog::rowsSince(quint64 after, const QString& table) const {
    if (after < m_forgottenThrough)
        return std::nullopt;
    QSet<qint64> ids;
    // Entries are appended in commit order, so the first one after the reader's commit is found by
    // binary search.
    const auto first = std::partition_point(m_entries.cbegin(), m_entries.cend(),
                                            [after](const Entry& entry) { return entry.commit <= after; });
    for (auto it = first; it != m_entries.cend(); ++it) {
        if (it->table != table)
            continue;
        if (it->rows.incomplete)
            return std::nullopt;
        ids.unite(it->rows.ids);
    }
    // An empty set means that no row was reported for the table, which differs from none, where
    // the rows are unknown.
    return ids;
}

} // namespace brixo
