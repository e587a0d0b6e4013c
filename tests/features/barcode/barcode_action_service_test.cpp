/*
 * Checks how a scanned code turns into a cart entry, an editor or an error, depending on the
 * action of the screen that scanned it. The service looks the code up in the test database and
 * passes the outcome to the fakes, which record cart entries, sounds, messages and opened editors.
 * Most tests go through handle(), which blocks until the task ends; the closed-screen test keeps
 * the task itself so it can act during the lookup. The last test enters through BarcodeScanHandler
 * and waits for its signals instead.
 */
#include "core/components/inventory_item_view_model.h"
#include "core/l10n/l10n.h"
#include "data/daos/dao_test_database.h"
#include "data/database/worker_hold.h"
#include "features/barcode/barcode_action_service.h"
#include "features/barcode/barcode_ports.h"
#include "features/barcode/barcode_scan_handler.h"
#include "signal_waits.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace brixo {
namespace {

// Records the product before it answers or throws, so a test can tell an add that was refused from
// one that was never tried.
class FakeCart : public CartAdder {
public:
    QCoro::Task<bool> addToCart(ProductViewModel product) override {
        added.push_back(product);
        if (failure)
            throw std::runtime_error("the cart is gone");
        co_return answer;
    }

    std::vector<ProductViewModel> added;
    bool answer = true;
    bool failure = false;
};

class RecordingFeedback : public BarcodeFeedback {
public:
    void playSuccess() override { sounds.append("success"); }
    void playError() override { sounds.append("error"); }

    QStringList sounds;
};

// Records calls in lists that stay in step with each other: an editor call adds one entry to its
// own list and one to prefills, where both kinds of editor share the order of calls.
class RecordingScreen : public BarcodeScreen {
public:
    RecordingScreen() = default;
    // Writes the messages to a list owned by the test, which can still be read after the screen is
    // destroyed. That list has to outlive the screen.
    explicit RecordingScreen(QStringList& notices)
        : m_notices(&notices) {}

    void showSuccess(const QString& message) override { m_notices->append("success: " + message); }
    void showError(const QString& message) override { m_notices->append("error: " + message); }
    void openProductEditor(const std::optional<ProductViewModel>& product,
                           const QString& prefillCode) override {
        products.push_back(product);
        prefills.append(prefillCode);
    }
    void openIngredientEditor(const std::optional<IngredientViewModel>& ingredient,
                              const QString& prefillCode) override {
        ingredients.push_back(ingredient);
        prefills.append(prefillCode);
    }

    QStringList notices;
    std::vector<std::optional<ProductViewModel>> products;
    std::vector<std::optional<IngredientViewModel>> ingredients;
    QStringList prefills;

private:
    // Points at the screen's own list unless the constructor replaces it, so both kinds of screen
    // write through the same pointer.
    QStringList* m_notices = &notices;
};

// A catalogue of three products, one inactive and one with a lower-case code, and a flour ingredient that
// the first product's recipe uses.
class BarcodeActionServiceTest : public testing::Test {
protected:
    // Gives p1 the code 7501 and two recipe lines, so a lookup has to collect more than one
    // ingredient. The sugar keeps the name it was added with, which is why the recipe test expects
    // "sugar" beside "Harina".
    void SetUp() override {
        setCurrentLanguage(AppLanguage::en);
        db.addProduct("p1", 5);
        db.addProduct("p2", 5);
        db.addProduct("p3", 5);
        db.execute("UPDATE products SET name = 'Café', code = '7501' WHERE id = 'p1'");
        db.execute("UPDATE products SET name = 'Té', code = '7502', active = 0 WHERE id = 'p2'");
        db.execute("UPDATE products SET name = 'Pan', code = 'abc-1' WHERE id = 'p3'");
        db.addIngredient("flour", 2.0);
        db.addIngredient("sugar", 1.0);
        db.execute("UPDATE ingredients SET name = 'Harina', code = 'H-1' WHERE id = 'flour'");
        db.addRecipeLine("p1", "flour", 0.25);
        db.addRecipeLine("p1", "sugar", 0.5);
    }

    void handle(BarcodeAction action, const QString& code) {
        // Runs the event loop until the task is done, so the checks after a call see the final
        // state.
        QCoro::waitFor(service.handle(action, code, &screen));
    }

    test::DaoTestDatabase db;
    FakeCart cart;
    RecordingFeedback feedback;
    RecordingScreen screen;
    BarcodeActionService service{db.app(), cart, feedback};
};

TEST_F(BarcodeActionServiceTest, PointOfSaleAddsTheProductOfTheExactCode) {
    // An empty addedId means that the cart must not be called at all; empty sounds and notices
    // mean that the service stays silent.
    struct Case {
        QString code;
        bool cartAnswer;
        QString addedId;
        QStringList sounds;
        QStringList notices;
    };
    const Case cases[] = {
        {"7501", true, "p1", {"success"}, {"success: Café added to cart"}},
        {"7502", true, "p2", {"success"}, {"success: Té added to cart"}}, // inactive products are sold too
        {"9999", true, {}, {"error"}, {"error: Product not found: 9999"}},
        {"ABC-1", true, {}, {"error"}, {"error: Product not found: ABC-1"}}, // codes compare exactly
        {"7501", false, "p1", {}, {}}, // a refused add has notified its own reason
    };
    for (const auto& c : cases) {
        // The fakes live through the whole table, so each case starts by clearing what the last
        // one recorded.
        cart.added.clear();
        cart.answer = c.cartAnswer;
        feedback.sounds.clear();
        screen.notices.clear();
        handle(BarcodeAction::pos, c.code);
        // Stops the test on a wrong count, because front() on an empty list below would be
        // undefined.
        ASSERT_EQ(cart.added.size(), c.addedId.isEmpty() ? 0u : 1u) << c.code.toStdString();
        if (!c.addedId.isEmpty()) {
            EXPECT_EQ(cart.added.front().id, c.addedId);
        }
        EXPECT_EQ(feedback.sounds, c.sounds) << c.code.toStdString();
        EXPECT_EQ(screen.notices, c.notices) << c.code.toStdString();
    }
}

TEST_F(BarcodeActionServiceTest, AFailedAddPlaysTheErrorAndShowsItsText) {
    // The lookup succeeds and the cart then throws, so this covers an error raised after the
    // product was found.
    cart.failure = true;
    handle(BarcodeAction::pos, "7501");
    EXPECT_EQ(feedback.sounds, QStringList{"error"});
    // The service puts "Error: " in front of the exception text; the first "error: " is the mark
    // that RecordingScreen adds.
    EXPECT_EQ(screen.notices, QStringList{"error: Error: the cart is gone"});
}

TEST_F(BarcodeActionServiceTest, AScreenClosedDuringTheLookupGetsNothing) {
    // The lookup waits behind a held worker, so the screen closes before it ends.
    test::WorkerHold hold(db.app().database());
    // Declared before the screen and outside it, so it can be read once the screen is gone.
    QStringList notices;
    auto gone = std::make_unique<RecordingScreen>(notices);
    auto task = service.handle(BarcodeAction::pos, "9999", gone.get());
    // The task is still waiting for the lookup here, so the screen is destroyed while the service
    // holds a pointer to it.
    gone.reset();
    hold.letGo();
    QCoro::waitFor(std::move(task));
    // The sound does not depend on the screen and is still played; the message has nowhere to go
    // and is dropped.
    EXPECT_EQ(feedback.sounds, QStringList{"error"});
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(BarcodeActionServiceTest, ProductsScreenOpensTheStoredProductWithItsRecipeOrANewOne) {
    handle(BarcodeAction::products, "7501");
    // An unknown code is no error on this screen: it opens an empty editor with the code filled
    // in, and the success sound is played.
    handle(BarcodeAction::products, "NEW-9");
    ASSERT_EQ(screen.products.size(), 2u);
    ASSERT_TRUE(screen.products[0]);
    EXPECT_EQ(screen.products[0]->id, "p1");
    ASSERT_TRUE(screen.products[0]->ingredients);
    QStringList recipe;
    for (const auto& line : *screen.products[0]->ingredients)
        recipe.append(line.ingredient.name + " " + QString::number(line.quantity));
    // Sorted so that the check does not depend on the order of the recipe lines; capitals come
    // first, so "Harina" precedes "sugar".
    recipe.sort();
    EXPECT_EQ(recipe, (QStringList{"Harina 0.25", "sugar 0.5"}));
    EXPECT_FALSE(screen.products[1]);
    // A stored product brings its own code, so its prefill is empty; the new one receives the
    // scanned "NEW-9".
    EXPECT_EQ(screen.prefills, (QStringList{"", "NEW-9"}));
    EXPECT_EQ(feedback.sounds, (QStringList{"success", "success"}));
    EXPECT_TRUE(cart.added.empty());
}

TEST_F(BarcodeActionServiceTest, IngredientsScreenOpensTheStoredIngredientOrANewOne) {
    handle(BarcodeAction::ingredients, "H-1");
    // Differs from the stored "H-1" in case alone and so counts as a new ingredient, by the same
    // exact comparison as for products.
    handle(BarcodeAction::ingredients, "h-1");
    ASSERT_EQ(screen.ingredients.size(), 2u);
    ASSERT_TRUE(screen.ingredients[0]);
    EXPECT_EQ(screen.ingredients[0]->id, "flour");
    EXPECT_FALSE(screen.ingredients[1]);
    EXPECT_EQ(screen.prefills, (QStringList{"", "h-1"}));
    EXPECT_EQ(feedback.sounds, (QStringList{"success", "success"}));
}

TEST_F(BarcodeActionServiceTest, TheScreensHandlerRunsItsOwnAction) {
    BarcodeScanHandler handler;
    handler.setService(&service);
    handler.setAction(BarcodeScanHandler::Products);
    // The spy is attached before the scan, so a signal sent at once would be caught as well.
    QSignalSpy editors(&handler, &BarcodeScanHandler::productEditorRequested);
    handler.handle("7501");
    ASSERT_TRUE(test::waitForSignals(editors));
    EXPECT_EQ(editors.at(0).at(0).value<ProductViewModel>().id, "p1");

    // The same handler is switched to another action, which shows that the action is taken from
    // its current setting at the next scan.
    handler.setAction(BarcodeScanHandler::Pos);
    QSignalSpy failures(&handler, &BarcodeScanHandler::failed);
    handler.handle("9999");
    ASSERT_TRUE(test::waitForSignals(failures));
    EXPECT_EQ(failures.at(0).at(0).toString(), "Product not found: 9999");
}

} // namespace
} // namespace brixo
