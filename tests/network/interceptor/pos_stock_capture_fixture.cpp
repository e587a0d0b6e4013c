#include "pos_stock_capture_fixture.h"

#include <QCoroTask>

namespace brixo::test {

CaptureFixture::CaptureFixture() {
    db.addUser("u1", "Ana");
    users.signIn({"u1", "Ana", UserRole::admin});
    mode.setMode(SyncOperationMode::server);
    interceptor.setChangeBroadcaster(&broadcasts);
}

void CaptureFixture::commit(const std::function<std::vector<Capture>(Connection&)>& write) {
    const CaptureContext context = interceptor.captureContext();
    std::vector<CapturedChanges> pending = db.run([&](Connection& connection) {
        return connection.transaction([&] {
            std::vector<CapturedChanges> changes;
            for (const Capture& capture : write(connection))
                changes.push_back(interceptor.record(connection, context, capture));
            return changes;
        });
    });
    for (CapturedChanges& changes : pending)
        QCoro::waitFor(interceptor.send(std::move(changes)));
}

CapturedChanges CaptureFixture::record(const Capture& capture) {
    const CaptureContext context = interceptor.captureContext();
    return db.run([&](Connection& connection) {
        return connection.transaction([&] { return interceptor.record(connection, context, capture); });
    });
}

QStringList CaptureFixture::journal(qint64 afterSeq) {
    QStringList lines;
    for (const SyncLog& row :
         db.run([&](Connection& c) { return db.app().syncLogsDao().getEntriesSince(c, afterSeq); }))
        lines.append(changeLine(row.opType, row.entityType, row.entityId.value_or(QString())));
    return lines;
}

std::vector<Json> CaptureFixture::journalledData(qint64 afterSeq) {
    std::vector<Json> data;
    for (const SyncLog& row :
         db.run([&](Connection& c) { return db.app().syncLogsDao().getEntriesSince(c, afterSeq); }))
        if (row.entityType != QLatin1String("auditLog"))
            data.push_back(Json::parse(row.payload.toStdString()));
    return data;
}

qint64 CaptureFixture::lastSeq() {
    return db.run([&](Connection& c) { return db.app().syncLogsDao().getLastSeq(c); });
}

std::optional<QString> CaptureFixture::lastAuditDetails() {
    const SqlValue details =
        db.scalar(QStringLiteral("SELECT details FROM audit_logs ORDER BY rowid DESC LIMIT 1"));
    const QString* text = std::get_if<QString>(&details);
    return text ? std::optional<QString>(*text) : std::nullopt;
}

QString changeLine(const QString& type, const QString& entityType, const QString& entityId) {
    return type + QLatin1Char(' ') + entityType + QLatin1Char(' ') + entityId;
}

QString keysOf(const Json& data) {
    QStringList keys;
    for (const auto& [key, value] : data.items())
        keys.append(QString::fromStdString(key));
    return keys.join(QLatin1Char(','));
}

} // namespace brixo::test
