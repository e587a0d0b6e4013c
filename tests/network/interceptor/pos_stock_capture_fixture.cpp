/*
 * Walks a capture through the steps of a commit: one context is taken, the write and its records
 * share a transaction, and the sends start once that has returned. The journal readers take a
 * sequence number and look only at rows after it. A test therefore calls lastSeq() before its
 * write to see just what that write added.
 */
#include "pos_stock_capture_fixture.h"

namespace brixo::test {

void PosStockCaptureTest::commit(const std::function<std::vector<Capture>(Connection&)>& write) {
    const CaptureContext context = interceptor.captureContext();
    std::vector<CapturedChanges> pending = db.run([&](Connection& connection) {
        return connection.transaction([&] {
            std::vector<CapturedChanges> changes;
            for (const Capture& capture : write(connection))
                changes.push_back(interceptor.record(connection, context, capture));
            return changes;
        });
    });
    // A throw from the write or from a record leaves this loop unreached, so nothing goes out for
    // a failed transaction. Each send is waited for before the next one starts, which keeps the
    // order of the captures.
    for (CapturedChanges& changes : pending)
        QCoro::waitFor(interceptor.send(std::move(changes)));
}

CapturedChanges PosStockCaptureTest::record(const Capture& capture) {
    const CaptureContext context = interceptor.captureContext();
    return db.run([&](Connection& connection) {
        return connection.transaction([&] { return interceptor.record(connection, context, capture); });
    });
}

QStringList PosStockCaptureTest::journalLines(qint64 afterSeq) {
    QStringList lines;
    for (const SyncLog& row : journal())
        if (row.id > afterSeq)
            lines.append(changeLine(row.opType, row.entityType, row.entityId.value_or(QString())));
    return lines;
}

std::vector<Json> PosStockCaptureTest::journalledData(qint64 afterSeq) {
    std::vector<Json> data;
    // With audit rows left out, the indexes count entity changes: a journal of audit, purchase,
    // line gives the purchase at 0 and the line at 1.
    for (const SyncLog& row : journal())
        if (row.id > afterSeq && row.entityType != QLatin1String("auditLog"))
            data.push_back(payloadOf(row));
    return data;
}

qint64 PosStockCaptureTest::lastSeq() {
    return db.run([this](Connection& c) { return db.app().syncLogsDao().getLastSeq(c); });
}

std::optional<QString> PosStockCaptureTest::lastAuditDetails() {
    const SqlValue details =
        db.scalar(QStringLiteral("SELECT details FROM audit_logs ORDER BY rowid DESC LIMIT 1"));
    // A NULL or non-text column holds no QString and becomes nullopt, so missing details stay
    // distinct from an empty text.
    const QString* text = std::get_if<QString>(&details);
    return text ? std::optional<QString>(*text) : std::nullopt;
}

QString PosStockCaptureTest::lastAuditId() {
    return dao::textValue(db.scalar(QStringLiteral("SELECT id FROM audit_logs ORDER BY rowid DESC LIMIT 1")));
}

QString changeLine(const QString& type, const QString& entityType, const QString& entityId) {
    return type + QLatin1Char(' ') + entityType + QLatin1Char(' ') + entityId;
}

QString keyList(const Json& data) {
    QStringList keys;
    for (const std::string& key : keysOf(data))
        keys.append(QString::fromStdString(key));
    return keys.join(QLatin1Char(','));
}

} // namespace brixo::test
