/*
 * Pins the stored names of the enums: what text each value turns into, how that text is read back,
 * and what happens to text that fits no value. The strict lookup gives no value or throws on a
 * mismatch, while the lenient parsers mostly fall back to a default, so the two groups are tested
 * apart. A template helper checks whole name lists in declaration order, and the parser and entity
 * tests run through tables of cases. The last test covers the modules each user role starts with,
 * where the order counts as much as the content.
 */
#include "data/enums/audit_action.h"
#include "data/enums/brixo_modules.h"
#include "data/enums/comanda_status.h"
#include "data/enums/discount_type.h"
#include "data/enums/entity_type.h"
#include "data/enums/fixed_expense_frequency.h"
#include "data/enums/merma_reason.h"
#include "data/enums/movement_type.h"
#include "data/enums/pre_sale_status.h"
#include "data/enums/return_reason.h"
#include "data/enums/send_strategy.h"
#include "data/enums/stock_entity_type.h"
#include "data/enums/unit_type.h"
#include "data/enums/user_role.h"

#include <gtest/gtest.h>
#include <vector>

namespace brixo {
namespace {

// Checks the names of one enum in both directions: each value must give the expected text at its
// index, and that text must lead back to the same value. A renamed, added, removed or reordered
// enumerator therefore fails here.
template <StoredEnum E> void expectNames(const std::vector<const char*>& expected) {
    // The size check is fatal because expected[i] below is indexed by the enum's own values. A
    // list that is too short would otherwise be read past its end. The type name in the message
    // tells which of the many calls failed.
    ASSERT_EQ(enumCount<E>(), expected.size()) << EnumNames<E>::typeName;
    for (const E value : enumValues<E>()) {
        const auto i = static_cast<std::size_t>(enumIndex(value));
        EXPECT_EQ(toName(value), QLatin1String(expected[i]));
        EXPECT_EQ(enumFromName<E>(toName(value)), value);
    }
}

TEST(StoredEnums, NamesFollowTheDeclarationOrder) {
    expectNames<UnitType>({"g", "kg", "lb", "ml", "l", "gal", "piece"});
    expectNames<DiscountType>({"percentage", "fixed"});
    expectNames<UserRole>({"admin", "manager", "cashier", "waiter", "areaWorker"});
    expectNames<BrixoModules>(
        {"dashboard", "pos", "inventory", "reports", "management", "settings", "comandas"});
    expectNames<ComandaStatus>(
        {"bloqueado", "pendiente", "enPreparacion", "listo", "entregado", "cancelado"});
    expectNames<MermaReason>({"damaged", "expired", "theft", "spoilage", "measurement", "other"});
    expectNames<ReturnReason>({"damaged", "customerRequest", "error", "other"});
    expectNames<FixedExpenseFrequency>({"daily", "weekly", "monthly", "annual"});
    expectNames<SendStrategy>({"notSent", "immediate", "afterProductReady"});
    // The trailing underscore belongs to the name here, so in_ is written as "in_". AuditAction is
    // not uniform in this: delete_ is written as "delete", but its return value keeps the
    // underscore as "return_".
    expectNames<MovementType>({"in_", "out", "adjustment"});
    expectNames<StockEntityType>({"product", "ingredient"});
    expectNames<PreSaleStatus>({"active", "paid", "cancelled"});
    expectNames<AuditAction>({"create",          "update",         "delete",          "login",
                              "logout",          "sale",           "return_",         "purchase",
                              "stockAdjustment", "settingsChange", "openWorkingTurn", "closeWorkingTurn",
                              "comandaCreate",   "comandaUpdate",  "comandaCancel",   "preSaleCreate",
                              "preSalePay",      "preSaleCancel",  "assignAreas",     "cartAction",
                              "exportData",      "printTicket"});
    // Only the count and one sample name are pinned for this enum, so a new entity type means
    // raising the 32 here.
    EXPECT_EQ(enumCount<EntityType>(), 32u);
    EXPECT_EQ(toName(EntityType::productIngredient), QStringLiteral("productIngredient"));
}

// The strict lookup compares the text as it stands: a capital letter or a leading space is enough
// to get no value. "in" and "return" fail too, because the names are "in_" and "return_", whereas
// "delete" matches delete_.
TEST(StoredEnums, ExactNameLookupAndItsFailure) {
    EXPECT_EQ(enumFromName<ReturnReason>(u"customerRequest"), ReturnReason::customerRequest);
    EXPECT_EQ(enumFromName<ReturnReason>(u"CustomerRequest"), std::nullopt);
    EXPECT_EQ(enumFromName<MovementType>(u"in"), std::nullopt);
    EXPECT_EQ(enumFromName<AuditAction>(u"delete"), AuditAction::delete_);
    EXPECT_EQ(enumFromName<AuditAction>(u"return"), std::nullopt);
    EXPECT_EQ(enumFromName<UserRole>(u" admin"), std::nullopt);
    // The throwing variant reports an unmatched name as std::invalid_argument. Reaching FAIL means
    // that the call returned normally, and it ends the test there.
    try {
        (void)enumFromNameOrThrow<PreSaleStatus>(u"open");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "No enum value with that name");
    }
}

// The diagnostic form is the type name, a dot and the value's name as toName gives it, not the C++
// identifier. That is why delete_ ends in "delete" while in_ keeps its underscore.
TEST(StoredEnums, DiagnosticTextForm) {
    EXPECT_EQ(toDiagnosticString(UserRole::admin), QStringLiteral("UserRole.admin"));
    EXPECT_EQ(toDiagnosticString(BrixoModules::pos), QStringLiteral("BrixoModules.pos"));
    EXPECT_EQ(toDiagnosticString(MovementType::in_), QStringLiteral("MovementType.in_"));
    EXPECT_EQ(toDiagnosticString(AuditAction::delete_), QStringLiteral("AuditAction.delete"));
}

// Runs one of the lenient parsers and names its result ("none" for no value).
QString parse(std::string_view parser, const std::optional<QString>& text) {
    // Of the parsers here, only the one for DiscountType can return no value, so only its result
    // goes through this helper. The others always produce an enum value.
    const auto nameOf = [](const auto& value) { return value ? toName(*value) : QStringLiteral("none"); };
    if (parser == "DiscountType.fromString")
        return nameOf(discountTypeFromString(text));
    if (parser == "SendStrategy.fromString")
        return toName(sendStrategyFromString(text));
    // This parser and the two after it take plain text, so the optional is dereferenced unchecked.
    // A case for them must carry text; std::nullopt is allowed only for the two fromString
    // parsers.
    if (parser == "MermaReason.fromDbValue")
        return toName(mermaReasonFromDbValue(*text));
    if (parser == "ReturnReason.fromDbValue")
        return toName(returnReasonFromDbValue(*text));
    // Any parser name not matched above ends up here, so a misspelt name in the table would run
    // the frequency parser instead of failing.
    return toName(fixedExpenseFrequencyFromDbValue(*text));
}

TEST(StoredEnums, LenientParsersAndTheirFallbacks) {
    struct Case {
        std::string_view parser;
        std::optional<QString> text;
        const char* expected;
    };
    // QString() and std::nullopt are separate cases: the first is an optional holding a null
    // string, the second holds nothing. Matching is exact here as well, so "Damaged" and "
    // damaged" become "other", and "fortnightly" becomes "monthly".
    const Case cases[] = {
        {"DiscountType.fromString", QStringLiteral("fixed"), "fixed"},
        {"DiscountType.fromString", QStringLiteral("Percentage"), "none"},
        {"DiscountType.fromString", QString(), "none"},
        {"DiscountType.fromString", std::nullopt, "none"},
        {"SendStrategy.fromString", std::nullopt, "notSent"},
        {"SendStrategy.fromString", QStringLiteral("later"), "notSent"},
        {"SendStrategy.fromString", QStringLiteral("afterProductReady"), "afterProductReady"},
        {"MermaReason.fromDbValue", QStringLiteral("Damaged"), "other"},
        {"MermaReason.fromDbValue", QStringLiteral("theft"), "theft"},
        {"ReturnReason.fromDbValue", QStringLiteral("customerRequest"), "customerRequest"},
        {"ReturnReason.fromDbValue", QStringLiteral(" damaged"), "other"},
        {"FixedExpenseFrequency.fromDbValue", QStringLiteral("fortnightly"), "monthly"},
        {"FixedExpenseFrequency.fromDbValue", QStringLiteral("annual"), "annual"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.parser, c.text), QLatin1String(c.expected))
            << c.parser << "(" << c.text.value_or(QStringLiteral("<none>")).toStdString() << ")";
    }
}

// Entity names ignore case, unlike the strict lookup of the other enums, and "return" is accepted
// as a second name for saleReturn. Spaces and underscores still count, so " return" and
// "sale_return" give no value.
TEST(EntityTypeNames, CaseInsensitiveMatchWithTheReturnAlias) {
    struct Case {
        const char16_t* text;
        std::optional<EntityType> expected;
    };
    const Case cases[] = {
        {u"return", EntityType::saleReturn},
        {u"ReTuRn", EntityType::saleReturn},
        {u"saleReturn", EntityType::saleReturn},
        {u"salereturn", EntityType::saleReturn},
        {u"SALERETURN", EntityType::saleReturn},
        {u"PRODUCTINGREDIENT", EntityType::productIngredient},
        {u"product", EntityType::product},
        {u"sale_return", std::nullopt},
        {u" return", std::nullopt},
        {u"", std::nullopt},
        {u"permission", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entityTypeFromNameOrNull(c.text), c.expected) << QString::fromUtf16(c.text).toStdString();
}

// The throwing variant shares the alias and the case folding, but its message must quote the
// caller's spelling: "SyncLog" has to appear with its capitals, not in the form used for matching.
TEST(EntityTypeNames, FromNameReportsTheTextAsGiven) {
    EXPECT_EQ(entityTypeFromName(u"RETURN"), EntityType::saleReturn);
    try {
        (void)entityTypeFromName(u"SyncLog");
        FAIL() << "no exception";
    } catch (const UnsupportedOperationError& e) {
        EXPECT_STREQ(e.what(), "Unknown entity type: SyncLog");
    }
}

TEST(UserRoles, DefaultModulesInTheirShownOrder) {
    using M = BrixoModules;
    constexpr auto values = enumValues<M>();
    // The admin's expected list is built from the enum itself, so a newly declared module is
    // expected for admins without a change here.
    const QList<M> all(values.begin(), values.end());
    EXPECT_EQ(defaultModules(UserRole::admin), all);
    // The order is the role's own, not the declaration order: comandas is declared last but comes
    // third here, and settings is left out. QList compares element by element, so a swap fails.
    // The outer parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(defaultModules(UserRole::manager),
              (QList<M>{M::dashboard, M::pos, M::comandas, M::inventory, M::reports, M::management}));
    EXPECT_EQ(defaultModules(UserRole::cashier), (QList<M>{M::dashboard, M::pos, M::comandas}));
    EXPECT_EQ(defaultModules(UserRole::waiter), (QList<M>{M::pos, M::comandas}));
    EXPECT_EQ(defaultModules(UserRole::areaWorker), QList<M>{M::comandas});
}

} // namespace
} // namespace brixo
