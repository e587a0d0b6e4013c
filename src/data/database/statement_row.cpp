/*
 * Converts columns of a statement's current row to Qt values, reading them from SQLite on demand.
 * With a memo, text reads reuse the previous row's QString when the bytes match, and label matches
 * carry over from row to row. Without one, each text is converted afresh and no label is known.
 */
#include "data/database/statement_row.h"

#include <cstring>
#include <sqlite3.h>

namespace brixo {

namespace {

// The column's entry, the list grown to hold it.
template <class T> T& entryOf(std::vector<T>& entries, int index) {
    // Growing may move the entries, so a reference from an earlier call must not be used after
    // another one.
    if (entries.size() <= static_cast<std::size_t>(index))
        entries.resize(static_cast<std::size_t>(index) + 1);
    return entries[static_cast<std::size_t>(index)];
}

} // namespace

SqlValue StatementRow::value(int index) const {
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return qint64{sqlite3_column_int64(m_statement, index)};
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, index);
    case SQLITE_TEXT:
        return textValue(index);
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, index));
        // SQLite gives a null pointer for a zero-length blob; the result is still an empty
        // QByteArray, not the NULL alternative.
        return QByteArray(data, sqlite3_column_bytes(m_statement, index));
    }
    default:
        return std::monostate{};
    }
}

std::optional<QString> StatementRow::string(int index) const {
    if (sqlite3_column_type(m_statement, index) != SQLITE_TEXT)
        return std::nullopt;
    return textValue(index);
}

QString StatementRow::textValue(int index) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    // Asked for after sqlite3_column_text(), so the size counts the UTF-8 bytes of that text.
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_statement, index));
    const auto fresh = [&] { return QUtf8StringView(data, qsizetype(size)).toString(); };
    if (m_memo == nullptr)
        return fresh();
    RecentText& recent = entryOf(m_memo->columns, index);
    // The filled flag tells an unused entry from one holding an empty text, as both have zero
    // bytes. Sizes are compared first, so memcmp() stays within both buffers.
    if (!recent.filled || recent.bytes.size() != size || std::memcmp(recent.bytes.data(), data, size) != 0) {
        recent.filled = true;
        recent.bytes.assign(data, size);
        recent.text = fresh();
        std::vector<QString>* kept = m_memo->kept;
        // A text of 256 bytes is kept and one of 257 is not; repeats found in the memo are not
        // added again.
        if (kept != nullptr && kept->size() < keptLimit && size <= keptTextBytes)
            kept->push_back(recent.text);
    }
    return recent.text;
}

std::optional<QByteArrayView> StatementRow::text(int index) const {
    if (sqlite3_column_type(m_statement, index) != SQLITE_TEXT)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    // The view points into SQLite's own memory, so it must be used before the statement steps on
    // or is reset.
    return QByteArrayView(text, sqlite3_column_bytes(m_statement, index));
}

bool StatementRow::knowsLabel(int index, std::string_view column, QStringView prefix) const {
    if (m_memo == nullptr || m_memo->labels.size() <= static_cast<std::size_t>(index))
        return false;
    const LabelMatch& match = m_memo->labels[static_cast<std::size_t>(index)];
    // Equal characters at another address count as unknown. Sizes are checked too, because a
    // shorter view can start at the same address.
    return match.column.data() == column.data() && match.column.size() == column.size() &&
           match.prefix.data() == prefix.data() && match.prefix.size() == prefix.size();
}

void StatementRow::rememberLabel(int index, std::string_view column, QStringView prefix) const {
    if (m_memo != nullptr)
        entryOf(m_memo->labels, index) = {column, prefix};
}

} // namespace brixo
