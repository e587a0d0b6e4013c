/*
 * Declares the row types of the demo café's master data and the functions that hand out its
 * tables. Each table comes as a reference to a constant vector, so callers read shared rows and
 * cannot change them. The rows hold plain character pointers rather than strings, so text needs
 * decoding as UTF-8 before it goes into a QString, and a pointer that may be null needs a check
 * where null has a meaning.
 */
#pragma once

#include "data/enums/fixed_expense_frequency.h"
#include "data/enums/unit_type.h"
#include "data/enums/user_role.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// The fixed tables of the demo café. Texts are UTF-8.

struct PaymentMethodRow {
    const char* key;   // the seed's key
    const char* label; // the stored label
    qint64 iconCode;
    qint64 colorValue;
    bool requiresEvidence;
};

struct ForeignCurrencyRow {
    const char* code;
    const char* name;
    const char* symbol;
    double start;
    double minimum;
    double maximum;
    double volatility;
};

struct AreaRow {
    const char* name;
    const char* description;
    qint64 iconCode;
    qint64 colorValue;
};

struct StaffRow {
    const char* name;
    UserRole role;
    bool kitchenWorker;
};

// The key identifies the supplier in code, while the name is what people read. Purchase notes look
// up the row by key and take the invoice initials from the name, so renaming a supplier also
// changes its invoice numbers.
struct SupplierRow {
    const char* key;
    const char* name;
    const char* contact;
    const char* phone;
    const char* email;
    const char* address;
    const char* notes;
};

struct IngredientRow {
    const char* name;
    double cost;
    UnitType unit;
    double stock;
    double stockMin;
    const char* supplier;
};

struct CategoryRow {
    const char* name;
    qint64 iconCode;
    qint64 colorValue;
};

struct RecipeLine {
    const char* ingredient;
    double quantity;
};

// The one row type that owns memory: its recipe is a vector, so copying a row copies the recipe
// too. Read the rows by reference.
struct ProductRow {
    bool active;
    const char* area; // none for the retail items
    const char* category;
    const char* description;
    const char* name;
    double price;
    double weight;
    qint64 stock;
    qint64 stockMin;
    std::vector<RecipeLine> recipe;
};

// The joining date is held as an age in days, so it can move along with the day of the run. An
// empty discount means that none is set, which is distinct from a discount of zero.
struct CustomerRow {
    const char* name;
    const char* phone;
    const char* email;
    const char* address;
    const char* notes; // may be none
    int daysSinceJoining;
    std::optional<double> discountPercentage;
    double visitWeight;
};

struct FixedExpenseRow {
    double amount;
    const char* category;
    const char* description;
    FixedExpenseFrequency frequency;
    qint64 interval;
    const char* schedule;
};

// The names the history's descriptions and notes repeat, so that they agree with the rows seeded here.
struct DemoBusinessNames {
    const char* street;
    const char* powerCompany;
    const char* waterUtility;
    const char* internetProvider;
    const char* insurer;
    const char* taxOffice;
    // Exactly two entries; an initializer that gives fewer leaves a null pointer behind.
    const char* socialNetworks[2];
};

[[nodiscard]] const DemoBusinessNames& demoBusinessNames();
// Key and value of each business setting, in the order stored.
[[nodiscard]] const std::vector<std::pair<const char*, const char*>>& businessSettings();
[[nodiscard]] const std::vector<PaymentMethodRow>& paymentMethodRows();
[[nodiscard]] const std::vector<ForeignCurrencyRow>& foreignCurrencyRows();
[[nodiscard]] const std::vector<AreaRow>& areaRows();
[[nodiscard]] const std::vector<StaffRow>& staffRows();
[[nodiscard]] const std::vector<SupplierRow>& supplierRows();
[[nodiscard]] const std::vector<IngredientRow>& ingredientRows();
[[nodiscard]] const std::vector<CategoryRow>& productCategoryRows();
[[nodiscard]] const std::vector<ProductRow>& productRows();
[[nodiscard]] const std::vector<CustomerRow>& customerRows();
[[nodiscard]] const std::vector<FixedExpenseRow>& fixedExpenseRows();

[[nodiscard]] QString ingredientDescription(const QString& name);

} // namespace brixo
