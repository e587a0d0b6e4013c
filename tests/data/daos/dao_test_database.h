#pragma once

#include "data/app_database/app_database.h"

#include <QObject>
#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace brixo::test {

// A real, freshly opened application database in a temporary folder, with plain seeding helpers that
// write through SQL alone, so that a DAO test does not depend on the DAO it tests.
class DaoTestDatabase {
public:
    DaoTestDatabase();

    [[nodiscard]] AppDatabase& app() { return *m_database; }
    // body(Connection&) on the database worker.
    template <class F> auto run(F&& body) { return m_database->database().runSync(std::forward<F>(body)); }
    // The message of the PlainError that body throws on the worker, or empty when it throws none.
    [[nodiscard]] QString refusal(const std::function<void(Connection&)>& body);

    void execute(const QString& sql, const std::vector<SqlValue>& args = {});
    [[nodiscard]] SqlValue scalar(const QString& sql, const std::vector<SqlValue>& args = {});
    [[nodiscard]] qint64 count(const QString& table);

    void addUser(const QString& id, const QString& name = {});
    void addProduct(const QString& id, qint64 stock, double buyPrice = 0.0);
    void addIngredient(const QString& id, double stock);
    void addRecipeLine(const QString& productId, const QString& ingredientId, double quantity);
    void addWorkingTurn(const QString& id, const QString& userId, qint64 startTime = 1700000000);
    void addArea(const QString& id, const QString& name = {});
    void addCartInstance(const QString& id, const QString& userId);
    void addPreSale(const QString& id, const QString& cartInstanceId = {});

    // Records every delivery of the watch; settle() delivers what earlier requests caused.
    template <class T> [[nodiscard]] WatchHandle watch(WatchQuery<T> query, std::vector<T>& results) {
        return m_database->database().watch(
            std::move(query), [&results](T value) { results.push_back(std::move(value)); }, &m_receiver);
    }
    void settle();

    [[nodiscard]] qint64 productStock(const QString& id);
    [[nodiscard]] double ingredientStock(const QString& id);

private:
    QTemporaryDir m_directory;
    std::unique_ptr<AppDatabase> m_database;
    QObject m_receiver;
};

} // namespace brixo::test
