#include "data/database/statement_row.h"

#include <sqlite3.h>

namespace brixo {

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
        return QByteArray(data, sqlite3_column_bytes(m_statement, index));
    }
    default:
        return std::monostate{};
    }
}

QString StatementRow::textValue(int index) const {
    const QUtf8StringView text(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index)),
                               sqlite3_column_bytes(m_statement, index));
    if (m_recentTexts == nullptr)
        return text.toString();
    if (m_recentTexts->size() <= static_cast<std::size_t>(index))
        m_recentTexts->resize(static_cast<std::size_t>(index) + 1);
    QString& recent = (*m_recentTexts)[static_cast<std::size_t>(index)];
    if (recent.isNull() || !QAnyStringView::equal(recent, text))
        recent = text.toString();
    return recent;
}

std::optional<QByteArrayView> StatementRow::text(int index) const {
    if (sqlite3_column_type(m_statement, index) != SQLITE_TEXT)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    return QByteArrayView(text, sqlite3_column_bytes(m_statement, index));
}

} // namespace brixo
