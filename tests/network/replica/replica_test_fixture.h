/*
 * Base for the replica tests: it owns a test database and the replica operations working on it.
 * Helpers build an operation, apply it on a connection lent by the database and read single values
 * back as text. Exceptions pass through apply, update, remove and fullSync to the test; only
 * failure and updateFailure catch them.
 */
#pragma once

#include "core/exceptions/dao_errors.h"
#include "data/daos/dao_test_database.h"
#include "network/commands/operation.h"
#include "network/replica/client_database_operations.h"

#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it must stay in the global namespace,
// where QString lives; failed comparisons then show readable text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace brixo::test {

// A client PC's replica in a real database file, fed operations the way the sync controller feeds them.
class ReplicaTest : public testing::Test {
protected:
    static Operation operation(OperationType type, const char* entity, const QString& id,
                               Json data = Json::object()) {
        return {QStringLiteral("op1"),       type, QString::fromUtf8(entity), id, std::move(data),
                QDateTime::currentDateTime()};
    }

    void apply(const Operation& op) {
        m_db.run([&](Connection& connection) { m_replica.applyOperation(connection, op); });
    }
    void update(const char* entity, const QString& id, Json data) {
        apply(operation(OperationType::update, entity, id, std::move(data)));
    }
    void remove(const char* entity, const QString& id) {
        apply(operation(OperationType::delete_, entity, id));
    }

    // The message of the failure that applying the operation must raise; empty when it raises none.
    QString failure(const Operation& op) {
        // The empty result doubles as "no failure", so an exception with an empty message would
        // look like success. Exceptions not derived from the two caught types pass on.
        try {
            apply(op);
        } catch (const TextFormError& error) {
            return error.message();
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        return {};
    }
    QString updateFailure(const char* entity, const QString& id, Json data) {
        return failure(operation(OperationType::update, entity, id, std::move(data)));
    }

    void fullSync(const Json& tables) {
        m_db.run([&](Connection& connection) { m_replica.applyFullSync(connection, tables); });
    }

    [[nodiscard]] SqlValue value(const QString& sql, const std::vector<SqlValue>& args = {}) {
        return m_db.scalar(sql, args);
    }
    [[nodiscard]] QString text(const QString& sql, const std::vector<SqlValue>& args = {}) {
        // Doubles use QString::number's default of six significant digits, so 1.0 reads "1". Bytes
        // are the last alternative left and come back as Base64.
        const SqlValue result = m_db.scalar(sql, args);
        if (isNull(result))
            return QStringLiteral("<null>");
        if (const auto* number = std::get_if<qint64>(&result))
            return QString::number(*number);
        if (const auto* real = std::get_if<double>(&result))
            return QString::number(*real);
        if (const auto* plain = std::get_if<QString>(&result))
            return *plain;
        return QString::fromLatin1(std::get<QByteArray>(result).toBase64());
    }

    // Must be declared before m_replica, which is initialised from its app().
    DaoTestDatabase m_db;
    ClientDatabaseOperations m_replica{m_db.app()};
};

} // namespace brixo::test
