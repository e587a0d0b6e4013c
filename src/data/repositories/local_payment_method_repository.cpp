/*
 * Stores payment methods in the local database and converts between their rows and
 * PaymentMethodModel. Reads and streams go straight to the database object, while writes go
 * through the LocalWriter, whose body changes the row and returns the operation to report. Create
 * and update share one reporting helper that reads the row again on the write's connection.
 */
#include "data/repositories/local_payment_method_repository.h"

#include "data/app_database/app_database.h"
#include "data/repositories/local_writer.h"
#include "network/interceptor/sync_interceptor.h"

namespace brixo {

namespace {

// Shared by the create, update and delete reports, so that all three name the same kind of entity.
const QString entityType = QStringLiteral("paymentMethod");

// The creation time is a separate parameter because the callers choose it differently: create
// passes the current time, update the stored one.
PaymentMethodsCompanion companionOf(const PaymentMethodModel& model, const QDateTime& createdAt) {
    PaymentMethodsCompanion companion;
    companion.id = model.id;
    companion.label = model.label;
    companion.iconCode = model.iconCode;
    companion.colorValue = model.colorValue;
    companion.requiresEvidence = model.requiresEvidence;
    companion.isBuiltIn = model.isBuiltIn;
    companion.active = model.active;
    companion.sortOrder = model.sortOrder;
    companion.createdAt = createdAt;
    return companion;
}

// Keeps the order of the rows, so the DAO's sorting survives. Also handed to databaseStream as the
// conversion for both watch methods.
std::vector<PaymentMethodModel> modelsOf(const std::vector<PaymentMethod>& rows) {
    std::vector<PaymentMethodModel> models;
    models.reserve(rows.size());
    for (const PaymentMethod& row : rows)
        models.push_back(PaymentMethodModel::fromRow(row));
    return models;
}

// The stored row's fields when it is there, else the model's.
Capture reported(OperationType type, Connection& connection, const PaymentMethodsDao& dao,
                 const PaymentMethodModel& model) {
    const std::optional<PaymentMethod> stored = dao.getPaymentMethodById(connection, model.id);
    // Reading the row again lets the report carry what was really stored. The model stands in when
    // an update found no row, so there is still a payload to send.
    const PaymentMethodModel payload = stored ? PaymentMethodModel::fromRow(*stored) : model;
    return routeOperations({capturedOperation(type, entityType, model.id, payload.toMap())});
}

} // namespace

LocalPaymentMethodRepository::LocalPaymentMethodRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_database(database)
    , m_writer(database, interceptor) {}

QCoro::Task<std::vector<PaymentMethodModel>> LocalPaymentMethodRepository::getAll() {
    auto read = [this](Connection& connection) {
        return modelsOf(m_database.paymentMethodsDao().getAllPaymentMethods(connection));
    };
    co_return co_await m_database.database().run(std::move(read));
}

QCoro::Task<std::optional<PaymentMethodModel>> LocalPaymentMethodRepository::getById(QString id) {
    // The return type is spelled out because the two returns, a model and nullopt, would otherwise
    // not deduce to one type.
    auto read = [this, id](Connection& connection) -> std::optional<PaymentMethodModel> {
        if (const auto row = m_database.paymentMethodsDao().getPaymentMethodById(connection, id))
            return PaymentMethodModel::fromRow(*row);
        return std::nullopt;
    };
    co_return co_await m_database.database().run(std::move(read));
}

WatchStream<std::vector<PaymentMethodModel>> LocalPaymentMethodRepository::watchAll() {
    return databaseStream(m_database.database(), m_database.paymentMethodsDao().watchAllPaymentMethods(), modelsOf);
}

WatchStream<std::vector<PaymentMethodModel>> LocalPaymentMethodRepository::watchActive() {
    return databaseStream(m_database.database(), m_database.paymentMethodsDao().watchActivePaymentMethods(),
                          modelsOf);
}

QCoro::Task<CommandResult> LocalPaymentMethodRepository::create(PaymentMethodModel model) {
    auto store = [this, &model](Connection& connection) {
        const PaymentMethodsDao& dao = m_database.paymentMethodsDao();
        // Stamped here, at the moment of the write.
        dao.createPaymentMethod(connection, companionOf(model, QDateTime::currentDateTime()));
        return reported(OperationType::create, connection, dao, model);
    };
    co_await m_writer.write(std::move(store));
    co_return localSuccess();
}

QCoro::Task<CommandResult> LocalPaymentMethodRepository::update(PaymentMethodModel model) {
    auto store = [this, &model](Connection& connection) {
        const PaymentMethodsDao& dao = m_database.paymentMethodsDao();
        // Read before the update to keep the creation time: a method made at 10:00 and edited at
        // 15:00 still says 10:00. The current time is only a filler for an id without a row.
        const std::optional<PaymentMethod> before = dao.getPaymentMethodById(connection, model.id);
        dao.updatePaymentMethod(connection, companionOf(model, before ? before->createdAt : QDateTime::currentDateTime()));
        return reported(OperationType::update, connection, dao, model);
    };
    co_await m_writer.write(std::move(store));
    co_return localSuccess();
}

QCoro::Task<CommandResult> LocalPaymentMethodRepository::deleteById(QString id) {
    auto remove = [this, &id](Connection& connection) {
        m_database.paymentMethodsDao().deletePaymentMethod(connection, id);
        // The id is enough for a delete, so no payload is added, and it is reported whether or not
        // a row was there.
        return routeOperations({capturedOperation(OperationType::delete_, entityType, id)});
    };
    co_await m_writer.write(std::move(remove));
    co_return localSuccess();
}

} // namespace brixo
