#pragma once

#include <QSet>
#include <QString>
#include <string>
#include <vector>

namespace brixo {

// The tables written since the last commit, one level per open transaction or savepoint.
// Level 0 collects what autocommit statements (or a transaction opened by hand) wrote.
class ChangeMarks {
public:
    ChangeMarks();

    void mark(const QString& table);
    // For SQLite's update hook: called per row, so a repeat of the last table costs one strcmp.
    void markRow(const char* table);

    void pushLevel();
    void releaseLevel(); // a savepoint or transaction that committed into its parent
    void discardLevel(); // a savepoint or transaction rolled back: its marks are gone
    void clearAll();     // SQLite rolled the whole transaction back

    [[nodiscard]] bool hasCommitted() const { return !m_levels.front().isEmpty(); }
    [[nodiscard]] QSet<QString> takeCommitted();
    void discardCommitted() { m_levels.front().clear(); }

private:
    std::vector<QSet<QString>> m_levels;
    std::string m_lastRowTable;
};

} // namespace brixo
