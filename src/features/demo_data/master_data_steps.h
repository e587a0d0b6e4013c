#pragma once

#include "features/demo_data/mock_seed.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <utility>

namespace brixo {

class Connection;
struct MockPhotos;

// The master-data steps of a demo run, on the database worker inside the run's transaction. `now` is the
// run's clock read as the step starts.

void seedAppSettings(Connection& connection);
// Payment-method id by the seed's key ("Cash", "Card", "Bank Transfer").
[[nodiscard]] QHash<QString, QString> seedPaymentMethods(Connection& connection, const QDateTime& now);
[[nodiscard]] CurrencySeed seedCurrenciesAndRates(Connection& connection, DemoRandom& random,
                                                  const QDateTime& now);
// The tax's id and rate.
[[nodiscard]] std::pair<QString, double> seedSalesTax(Connection& connection, const QDateTime& now);
void seedAreas(Connection& connection, MockSeed& seed, const QDateTime& now);

// The demo staff's password, and its stored form for each member to create, by name: prepared before the
// transaction, since every hash costs 100,000 rounds.
struct StaffPasswords {
    QString password;
    QHash<QString, QString> storedByName;
};
// The names of the demo staff that none of the given names already holds.
[[nodiscard]] QStringList missingStaffNames(const QStringList& existingNames);

void seedMockUsers(Connection& connection, MockSeed& seed, const StaffPasswords& passwords,
                   const MockPhotos& photos, const QString& avatarsFolder, const QDateTime& now);
// Writes the portrait as "user_" + id + ".jpg" in the folder and stores that name; any failure leaves the
// user without it. Whether the name was stored.
bool saveAvatar(Connection& connection, const QString& avatarsFolder, const QString& userId,
                const QByteArray& bytes);

void seedExpenseCategories(Connection& connection);
void seedSuppliers(Connection& connection, MockSeed& seed, const QDateTime& now);
void seedIngredients(Connection& connection, MockSeed& seed, const MockPhotos& photos, const QDateTime& now);
void seedProductCategories(Connection& connection, MockSeed& seed, const QDateTime& now);
void seedProducts(Connection& connection, MockSeed& seed, const MockPhotos& photos, const QDateTime& now);
void seedCustomers(Connection& connection, MockSeed& seed, const QDateTime& now);
void seedFixedExpenses(Connection& connection, MockSeed& seed, const QDateTime& now);

} // namespace brixo
