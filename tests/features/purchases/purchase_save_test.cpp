/*
 * Saves purchases through the real repository into a test database and checks the rows with SQL. A
 * request first passes the refusal check and reaches the repository only if that has no objection.
 * The tests cover a new purchase, the requests refused beforehand, and a correction that the
 * repository itself turns down.
 */
#include "core/l10n/l10n.h"
#include "data/daos/dao_support.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/purchase_repository.h"
#include "data/repositories/sync_test_scope.h"
#include "features/purchases/purchase_save.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

class PurchaseSaveTest : public testing::Test {
protected:
    // The user, turn, ingredient and product must exist before a purchase refers to them. The
    // opening stocks are 10 for i1 and 5 for p1, the base of the sums below. The language is fixed
    // because messages are compared as text.
    PurchaseSaveTest() {
        setCurrentLanguage(AppLanguage::es);
        scope.db.addUser("u1", "Compras");
        scope.db.addWorkingTurn("t1", "u1");
        scope.db.addIngredient("i1", 10);
        scope.db.addProduct("p1", 5, 1.0);
    }

    [[nodiscard]] static UserViewModel user(UserRole role) {
        return UserViewModel{QStringLiteral("u1"), QStringLiteral("Ana"), role, {}, {}, {}};
    }
    // 2.5 * 4.0 = 10.0 and 3 * 1.5 = 4.5, so the purchase totals 14.5.
    [[nodiscard]] static std::vector<PurchaseLineDraft> twoLines() {
        std::vector<PurchaseLineDraft> lines;
        addPurchaseLine(lines, {"i1", "Harina", false}, 2.5, 4.0);
        addPurchaseLine(lines, {"p1", "Refresco", true}, 3, 1.5);
        return lines;
    }
    // Returns the refusal or the repository's failure as text, and an empty string on success. The
    // refusal check has to come first, because the request is moved into the save.
    [[nodiscard]] QString save(PurchaseSave request) {
        if (const auto refusal = purchaseSaveRefusal(request))
            return *refusal;
        return test::failureOf(savePurchase(*providers.purchaseRepository(), std::move(request)));
    }
    [[nodiscard]] double real(const char* sql) {
        return dao::realValue(scope.db.scalar(QString::fromLatin1(sql)));
    }
    // The monostate alternative stands for SQL NULL, which a numeric read could not tell from 0.
    [[nodiscard]] bool isNull(const char* sql) {
        return std::holds_alternative<std::monostate>(scope.db.scalar(QString::fromLatin1(sql)));
    }

    test::SyncTestScope scope;
    // Declared after the scope because it is built from the scope's members; C++ initialises
    // members in declaration order and destroys them in reverse.
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
};

TEST_F(PurchaseSaveTest, ANewPurchaseRaisesStockAndSetsBuyingPrices) {
    // A note of blanks is stored as NULL, not as spaces. A cashier may register a new purchase,
    // and the empty last value is what makes it new.
    EXPECT_EQ(save({twoLines(), "  ", user(UserRole::cashier), QString("t1"), std::nullopt}), QString());
    EXPECT_EQ(scope.db.count("purchases"), 1);
    EXPECT_EQ(real("SELECT total FROM purchases"), 14.5);
    EXPECT_TRUE(isNull("SELECT notes FROM purchases"));
    EXPECT_EQ(dao::textValue(scope.db.scalar("SELECT working_turn_id FROM purchases")), "t1");
    EXPECT_EQ(real("SELECT total FROM purchase_items WHERE ingredient_id = 'i1'"), 10.0);
    EXPECT_EQ(real("SELECT total FROM purchase_items WHERE product_id = 'p1'"), 4.5);
    // Opening stock plus the quantity bought: 10 + 2.5 = 12.5 and 5 + 3 = 8. The buying prices are
    // replaced by those of this purchase.
    EXPECT_EQ(real("SELECT stock FROM ingredients WHERE id = 'i1'"), 12.5);
    EXPECT_EQ(real("SELECT stock FROM products WHERE id = 'p1'"), 8.0);
    EXPECT_EQ(real("SELECT unitary_price_buy FROM ingredients WHERE id = 'i1'"), 4.0);
    EXPECT_EQ(real("SELECT unitary_price_buy FROM products WHERE id = 'p1'"), 1.5);
    EXPECT_EQ(scope.db.count("stock_movements"), 0);
    EXPECT_EQ(purchaseSavedMessage(false), "Compra registrada exitosamente");
}

TEST_F(PurchaseSaveTest, RefusalsWriteNothing) {
    // With nobody signed in the message is empty, which looks the same as a success in the
    // returned text. The row count after the loop is what shows that nothing was saved.
    const struct {
        const char* name;
        PurchaseSave request;
        const char* message;
    } cases[] = {
        {"no lines",
         {{}, "", user(UserRole::admin), std::nullopt, std::nullopt},
         "Agrega al menos un artículo a la compra"},
        {"nobody signed in", {twoLines(), "", std::nullopt, std::nullopt, std::nullopt}, ""},
        {"a cashier's correction",
         {twoLines(), "", user(UserRole::cashier), std::nullopt, QString("x1")},
         "Solo administradores y gerentes pueden editar compras"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(save(c.request), QString::fromUtf8(c.message)) << c.name;
    EXPECT_EQ(scope.db.count("purchases"), 0);
}

TEST_F(PurchaseSaveTest, WithoutATurnAndACorrectionTheStockGuardRefuses) {
    EXPECT_EQ(save({twoLines(), "Factura 12", user(UserRole::manager), std::nullopt, std::nullopt}),
              QString());
    EXPECT_TRUE(isNull("SELECT working_turn_id FROM purchases"));
    const QString id = dao::textValue(scope.db.scalar("SELECT id FROM purchases"));
    // The product sold meanwhile: its 3 bought units can no longer be taken back.
    scope.db.execute("UPDATE products SET stock = 1 WHERE id = 'p1'");
    // The correction no longer contains the product, yet its 3 old units still have to be taken
    // back, and only 1 is left.
    std::vector<PurchaseLineDraft> lines;
    addPurchaseLine(lines, {"i1", "Harina", false}, 1, 4.0);
    const QString failure = save({lines, "", user(UserRole::admin), std::nullopt, id});
    EXPECT_EQ(failure, "Exception: Stock insuficiente para revertir el producto p1");
    // The failed correction must leave no partial change: both old items, the ingredient's 12.5
    // and the old note are still there.
    EXPECT_EQ(scope.db.count("purchase_items"), 2);
    EXPECT_EQ(real("SELECT stock FROM ingredients WHERE id = 'i1'"), 12.5);
    EXPECT_EQ(dao::textValue(scope.db.scalar("SELECT notes FROM purchases")), "Factura 12");
}

} // namespace
} // namespace brixo
