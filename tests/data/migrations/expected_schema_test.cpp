#include "data/migrations/sql_values.h"
#include "migration_test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brixo::testing {
namespace {

QStringList expectedSchema() {
    QFile file(QStringLiteral(EXPECTED_SCHEMA));
    // An unreadable file gives a single line with the reason, which then shows up in the
    // comparison as the expected text.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("cannot read ") + file.fileName()};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Empty lines and lines starting with # are left out, so the description can be spaced and
        // annotated freely.
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines << line;
    }
    return lines;
}

// The column definitions of a CREATE TABLE text, split at the commas outside parentheses and quotes.
QStringList columnDefinitions(const QString& createStatement) {
    // The body runs from the first opening to the last closing parenthesis, so nested ones stay
    // inside it and table options after the end are dropped.
    const qsizetype open = createStatement.indexOf(QLatin1Char('('));
    const QString body =
        createStatement.mid(open + 1, createStatement.lastIndexOf(QLatin1Char(')')) - open - 1);
    QStringList parts;
    QString current;
    int depth = 0;
    // Holds the quote character that is currently open, or null outside quotes. A doubled quote
    // inside a text closes and reopens at once, which does no harm because no comma lies between
    // the two.
    QChar quote;
    for (const QChar c : body) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            // For the body "a" TEXT CHECK ("a" IN ('x,y')), "b" INTEGER the first comma lies
            // inside quotes and is kept; the second is at depth 0 and ends the first part. The
            // result is two definitions.
            parts << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // The last definition has no comma after it, so it is added here.
    parts << current.trimmed();
    return parts;
}

// What the definition of `column` says beyond its type, nullability and default.
QString constraintText(const QStringList& definitions, const QString& column) {
    for (const QString& definition : definitions) {
        // The quoted name with a following space has to open the definition. Table constraints
        // start with a keyword instead and are passed over.
        if (!definition.startsWith(quotedIdentifier(column) + QLatin1Char(' ')))
            continue;
        QString extra;
        // Everything from CHECK to the end of the definition is taken, so a changed condition
        // shows up in the comparison.
        if (const qsizetype check = definition.indexOf(QStringLiteral(" CHECK (")); check >= 0)
            extra += definition.mid(check);
        if (definition.contains(QStringLiteral(" AUTOINCREMENT")))
            extra += QStringLiteral(" AUTOINCREMENT");
        return extra;
    }
    return {};
}

QStringList describeTable(Connection& db, const QString& table) {
    QStringList lines{QStringLiteral("table ") + table};
    const QStringList definitions = columnDefinitions(
        text(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table}));
    QStringList key;
    for (const auto& column :
         db.select(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"),
                   {table})) {
        const QString name = sqlText(column.value(u"name"));
        QString line = QStringLiteral("  column %1 %2 %3")
                           .arg(name, sqlText(column.value(u"type")),
                                sqlInteger(column.value(u"notnull")) ? QStringLiteral("NOT NULL")
                                                                     : QStringLiteral("NULL"));
        // SQL null here means that no default was declared. An explicit DEFAULT NULL arrives as
        // the text NULL and is printed.
        if (!std::holds_alternative<std::monostate>(column.value(u"dflt_value")))
            line += QStringLiteral(" DEFAULT ") + sqlText(column.value(u"dflt_value"));
        lines << line + constraintText(definitions, name);
    }
    // pk is the column's place in the key counting from 1, and 0 outside it. Sorting by it gives
    // the key's own order, which can differ from the column order.
    lines << QStringLiteral("  primary key (%1)")
                 .arg(texts(db,
                            QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"),
                            {table})
                          .join(QStringLiteral(", ")));
    // Origin 'u' selects the indexes that SQLite made for UNIQUE constraints. It lists the latest
    // first, so the descending order brings back the order of declaration.
    for (const QString& index : texts(
             db, QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE origin = 'u' ORDER BY seq DESC"),
             {table})) {
        lines << QStringLiteral("  unique (%1)")
                     .arg(texts(db, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                                {index})
                              .join(QStringLiteral(", ")));
    }
    // The join with the column list sorts the references by the position of their column, so the
    // output does not depend on SQLite's own numbering. ?1 stands twice for the one bound table
    // name.
    for (const auto& reference : db.select(
             QStringLiteral(
                 "SELECT f.\"from\", f.\"table\", f.\"to\", f.on_delete FROM pragma_foreign_key_list(?1) f "
                 "JOIN pragma_table_info(?1) c ON c.name = f.\"from\" ORDER BY c.cid"),
             {table})) {
        lines << QStringLiteral("  foreign key %1 -> %2 (%3) ON DELETE %4")
                     .arg(sqlText(reference.value(0)), sqlText(reference.value(1)),
                          sqlText(reference.value(2)), sqlText(reference.value(3)));
    }
    return lines;
}

QStringList describeIndexes(Connection& db) {
    QStringList lines;
    // Indexes named sqlite_autoindex_ belong to UNIQUE and PRIMARY KEY constraints, which
    // describeTable already reports. Sorting by name makes the order independent of creation.
    for (const auto& index : db.select(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = "
                                                      "'index' AND name NOT LIKE 'sqlite_autoindex_%' "
                                                      "ORDER BY name"))) {
        const QString name = sqlText(index.value(0));
        const QString table = sqlText(index.value(1));
        // sqlite_master has no column for uniqueness, so it is looked up in the index list of the
        // owning table.
        const bool unique =
            integer(db, QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"),
                    {table, name}) == 1;
        lines << QStringLiteral("%1index %2 ON %3 (%4)")
                     .arg(unique ? QStringLiteral("unique ") : QString(), name, table,
                          texts(db, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                                {name})
                              .join(QStringLiteral(", ")));
    }
    return lines;
}

TEST(ExpectedSchemaTest, FreshFileMatchesTheWrittenSchema) {
    QTemporaryDir dir;
    openAppDatabase(dir.path());
    auto db = openFile(dir.path());

    QStringList actual;
    for (const QString& table : userTableNames(*db))
        actual << describeTable(*db, table);
    actual << describeIndexes(*db);
    const QStringList expected = expectedSchema();
    // A difference in length does not stop the test, so the lines below are still compared and
    // show where the two part.
    EXPECT_EQ(actual.size(), expected.size());
    // The shorter length keeps at() within both lists. One missing line shifts all that follow, so
    // the first mismatch is the telling one. The reported number counts from 0 and skips the
    // comments and empty lines of the description.
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        EXPECT_EQ(actual.at(i).toStdString(), expected.at(i).toStdString()) << "line " << i;
    }
}

} // namespace
} // namespace brixo::testing
