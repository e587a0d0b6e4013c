#include "data/database/change_marks.h"

#include <cstring>

namespace brixo {

ChangeMarks::ChangeMarks()
    : m_levels(1) {}

void ChangeMarks::mark(const QString& table) {
    m_levels.back().insert(table);
}

void ChangeMarks::markRow(const char* table) {
    if (m_lastRowTable == table)
        return;
    m_lastRowTable = table;
    m_levels.back().insert(QString::fromUtf8(table));
}

void ChangeMarks::pushLevel() {
    m_levels.emplace_back();
    m_lastRowTable.clear();
}

void ChangeMarks::releaseLevel() {
    QSet<QString> inner = std::move(m_levels.back());
    m_levels.pop_back();
    m_levels.back().unite(inner);
    m_lastRowTable.clear();
}

void ChangeMarks::discardLevel() {
    m_levels.pop_back();
    m_lastRowTable.clear();
}

void ChangeMarks::clearAll() {
    for (QSet<QString>& level : m_levels)
        level.clear();
    m_lastRowTable.clear();
}

QSet<QString> ChangeMarks::takeCommitted() {
    m_lastRowTable.clear();
    return std::exchange(m_levels.front(), {});
}

} // namespace brixo
