/*
 * Declares the ingredient repository on the local database, whose reads, writes and streams all go
 * through one LocalWriter.
 */
#pragma once

#include "data/repositories/ingredient_repository.h"
#include "data/repositories/local_writer.h"

namespace brixo {

class LocalIngredientRepository : public IngredientRepository {
public:
    LocalIngredientRepository(AppDatabase& database, SyncInterceptor& interceptor);

    QCoro::Task<std::vector<Ingredient>> getAll() override;
    QCoro::Task<std::optional<Ingredient>> getById(QString id) override;
    WatchStream<std::vector<Ingredient>> watchAll() override;
    QCoro::Task<CommandResult> create(Ingredient entity) override;
    // The stock stays as stored.
    QCoro::Task<CommandResult> update(Ingredient entity) override;
    QCoro::Task<CommandResult> deleteById(QString id) override;
    QCoro::Task<bool> isStockNonNegative(QString id) override;
    QCoro::Task<std::vector<StockItemName>> getNames() override;
    // Adds delta to the stock, so a negative one takes stock out. Throws when the DAO refuses the
    // change, and the caller must expect that from the awaited task.
    QCoro::Task<> applyStockDelta(QString id, double delta) override;

private:
    [[nodiscard]] const IngredientsDao& dao() const { return m_writer.database().ingredientsDao(); }

    LocalWriter m_writer;
};

} // namespace brixo
