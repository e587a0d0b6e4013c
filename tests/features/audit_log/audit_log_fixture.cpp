/*
 * Prepares the audit model over a test database and gives tests a way to write rows and read back
 * what is shown. The constructor wires the model and waits for the users; after that a test adds
 * rows or changes the filter, calls settle, and then reads shownIds or column.
 */
#include "audit_log_fixture.h"

#include "core/l10n/l10n.h"

#include <QTest>
#include <gtest/gtest.h>

namespace brixo::test {

AuditLogFixture::SpanishInterface::SpanishInterface() {
    setCurrentLanguage(AppLanguage::es);
}

AuditLogFixture::AuditLogFixture() {
    scope.db.addUser(QStringLiteral("u2"), QStringLiteral("Luis"));
    model.setFilter(&filter);
    model.setRepositories(&repositories);
    model.setUsers(&users);
    // The users load asynchronously, and names missing from a row are looked up among them.
    // ADD_FAILURE is used because ASSERT macros return from the function, which a constructor does
    // not allow.
    if (!QTest::qWaitFor([this] { return users.loaded(); }, 5000))
        ADD_FAILURE() << "the users list did not load";
    settle();
}

void AuditLogFixture::addRow(const QString& id, AuditAction action, const QString& entityType,
                             const QString& details, const QDateTime& createdAt, const QString& userId,
                             const QString& userName, const QString& role) {
    // Applied to the details and the user id as well, so an empty argument there is also stored as
    // NULL.
    const auto orNull = [](const QString& text) { return text.isEmpty() ? SqlValue() : SqlValue(text); };
    // Times are stored in whole seconds, so rows that must have a definite order need to be at
    // least one second apart.
    scope.db.execute(
        QStringLiteral("INSERT INTO audit_logs (id, action, entity_type, details, user_id, user_name, "
                       "user_role, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, toName(action), entityType, orNull(details), orNull(userId), orNull(userName), orNull(role),
         qint64(createdAt.toSecsSinceEpoch())});
}

void AuditLogFixture::settle() {
    // One delivery may start another query, so database work and event loop take turns for several
    // rounds.
    for (int i = 0; i < 5; ++i) {
        scope.db.settle();
        QTest::qWait(5);
    }
}

QStringList AuditLogFixture::shownIds() const {
    QStringList ids;
    for (const AuditLog& row : model.shown())
        ids.append(row.id);
    return ids;
}

// Reads the display texts, so placeholders such as "-" appear here as the user sees them.
QStringList AuditLogFixture::column(int column) const {
    QStringList texts;
    SortableTableModel* table = model.table();
    for (int row = 0; row < table->rowCount(); ++row)
        texts.append(table->data(table->index(row, column), Qt::DisplayRole).toString());
    return texts;
}

} // namespace brixo::test
