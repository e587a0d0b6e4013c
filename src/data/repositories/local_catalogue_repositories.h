/*
 * Declares repositories that put the catalogue's storage interfaces on top of the local database,
 * one class for each kind of row. They share one shape: getAll and the by-id lookups answer once
 * through a task, the watch methods return a stream, and writes return a CommandResult. Each class
 * has its own LocalWriter, built from the database and interceptor given to the constructor, and
 * every operation goes through it.
 */
#pragma once

#include "data/repositories/currency_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/local_writer.h"
#include "data/repositories/product_category_repository.h"
#include "data/repositories/supplier_repository.h"
#include "data/repositories/tax_repository.h"

namespace brixo {

// The catalogue's reference data on this PC's database. Each write is reported with the row as stored.

class LocalCurrencyRepository : public CurrencyRepository {
public:
    LocalCurrencyRepository(AppDatabase& database, SyncInterceptor& interceptor);
    QCoro::Task<std::vector<Currency>> getAll() override;
    WatchStream<std::vector<Currency>> watchAll() override;
    QCoro::Task<CommandResult> create(Currency entity) override;
    QCoro::Task<CommandResult> update(Currency entity) override;
    QCoro::Task<CommandResult> deleteById(QString id) override;

private:
    // The only data member: no rows are cached, so each read goes to the database.
    LocalWriter m_writer;
};

class LocalCustomerRepository : public CustomerRepository {
public:
    LocalCustomerRepository(AppDatabase& database, SyncInterceptor& interceptor);
    QCoro::Task<std::vector<Customer>> getAll() override;
    QCoro::Task<std::optional<Customer>> getCustomerById(QString id) override;
    WatchStream<std::vector<Customer>> watchAll() override;
    // Passes on the entity's createdAt, while update passes on its updatedAt; the caller supplies
    // both times.
    QCoro::Task<CommandResult> create(Customer entity) override;
    QCoro::Task<CommandResult> update(Customer entity) override;
    QCoro::Task<CommandResult> deleteById(QString id) override;

private:
    LocalWriter m_writer;
};

// Has no lookup by id in its interface, though its writes read the row back by id for the report.
class LocalSupplierRepository : public SupplierRepository {
public:
    LocalSupplierRepository(AppDatabase& database, SyncInterceptor& interceptor);
    QCoro::Task<std::vector<Supplier>> getAll() override;
    WatchStream<std::vector<Supplier>> watchAll() override;
    QCoro::Task<CommandResult> create(Supplier entity) override;
    QCoro::Task<CommandResult> update(Supplier entity) override;
    QCoro::Task<CommandResult> deleteById(QString id) override;

private:
    LocalWriter m_writer;
};

// Offers no one-off list: taxes are read as streams, either all or the active ones.
class LocalTaxRepository : public TaxRepository {
public:
    LocalTaxRepository(AppDatabase& database, SyncInterceptor& interceptor);
    WatchStream<std::vector<Tax>> watchAll() override;
    WatchStream<std::vector<Tax>> watchActiveTaxes() override;
    // Entities are taken by value so that the coroutine owns its copy while the write is pending.
    QCoro::Task<CommandResult> create(Tax entity) override;
    QCoro::Task<CommandResult> update(Tax entity) override;
    QCoro::Task<CommandResult> deleteById(QString id) override;

private:
    LocalWriter m_writer;
};

class LocalProductCategoryRepository : public ProductCategoryRepository {
public:
    LocalProductCategoryRepository(AppDatabase& database, SyncInterceptor& interceptor);
    QCoro::Task<std::vector<ProductCategory>> getAll() override;
    QCoro::Task<std::optional<ProductCategory>> getById(QString id) override;
    WatchStream<std::vector<ProductCategory>> watchAll() override;
    QCoro::Task<CommandResult> create(ProductCategory entity) override;
    // Writes through the DAO's upsert, not a plain update.
    QCoro::Task<CommandResult> update(ProductCategory entity) override;
    QCoro::Task<CommandResult> deleteById(QString id) override;

private:
    LocalWriter m_writer;
};

} // namespace brixo
