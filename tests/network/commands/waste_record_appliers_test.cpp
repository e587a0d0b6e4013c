/*
 * Sends create, update and delete commands for "merma" records and checks their effects together:
 * the row in mermas, the stock of a product or ingredient, and the "out" row in stock_movements.
 * Most commands reuse the record id w1, so a later command in a test acts on what the earlier one
 * left. A command refused for lack of stock must leave all three as they were.
 */
#include "applier_test_fixture.h"
#include "core/l10n/l10n.h"

namespace brixo {
namespace {

constexpr qint64 recordTime = 1714571107; // stored as whole seconds

// Builds a complete payload. createdAt is sent in milliseconds, so the stored time must come back
// divided by 1000.
Json wasteRecord(const char* kind, const char* itemId, double quantity) {
    return Json{{"id", "w1"},          {"entityType", kind},
                {"entityId", itemId},  {"quantity", quantity},
                {"reason", "damaged"}, {"description", "roto"},
                {"userId", "u1"},      {"createdAt", recordTime * 1000}};
}

class WasteRecordAppliersTest : public test::ApplierTest {
protected:
    WasteRecordAppliersTest() {
        setCurrentLanguage(AppLanguage::es); // the movement's reason holds the label
        m_db.addUser("u1");
        m_db.addProduct("p1", 10);
        m_db.addProduct("p2", 10);
        m_db.addIngredient("i1", 10.0);
    }

    // The movements as "<entity>/<quantity>/<reason>/<time>", in table order.
    QString movements() {
        // group_concat over no rows gives NULL, which is no QString and would make std::get throw;
        // COALESCE turns it into an empty text.
        return std::get<QString>(value("SELECT COALESCE(group_concat(entity_id || '/' || quantity || '/' || "
                                       "reason || '/' || created_at, ','), '') "
                                       "FROM stock_movements WHERE movement_type = 'out'"));
    }

    // The quantity is passed as the text SQLite makes of a real number, so a whole quantity is
    // "5.0", not "5".
    QString movementOf(const char* itemId, const char* quantity) {
        return QStringLiteral("%1/%2/Merma: Dañado/%3")
            .arg(QLatin1String(itemId), QLatin1String(quantity))
            .arg(recordTime);
    }
};

TEST_F(WasteRecordAppliersTest, CreateTakesWholeUnitsFromAProductAndTheQuantityFromAnIngredient) {
    struct Case {
        const char* kind;
        const char* itemId;
        double quantity;
        double stockAfter;
        const char* movedQuantity;
    };
    // Products hold whole units: 2.5 rounds to 3 and leaves 7, 2.4 rounds to 2 and leaves 8. An
    // ingredient loses the exact 2.5 and keeps 7.5. The movement records the unrounded quantity
    // for both kinds.
    const std::vector<Case> cases{{"product", "p1", 2.5, 7, "2.5"},
                                  {"product", "p1", 2.4, 8, "2.4"},
                                  {"ingredient", "i1", 2.5, 7.5, "2.5"}};
    for (const Case& c : cases) {
        // Product stock is set back by hand for each case. Ingredient stock is not, so the check
        // after the loop shows that the delete returned the 2.5.
        m_db.execute("UPDATE products SET stock = 10");
        EXPECT_APPLIED(execute(Command::create("merma", wasteRecord(c.kind, c.itemId, c.quantity))));
        const double stock = c.kind == std::string_view("product") ? double(m_db.productStock(c.itemId))
                                                                   : m_db.ingredientStock(c.itemId);
        EXPECT_DOUBLE_EQ(stock, c.stockAfter) << c.kind << c.quantity;
        EXPECT_EQ(movements(), movementOf(c.itemId, c.movedQuantity)) << c.kind << c.quantity;
        // The next case reuses w1, and a create for an id that still exists would act as an
        // update, so the record has to go first.
        EXPECT_APPLIED(execute(Command::delete_("merma", "w1")));
        EXPECT_EQ(m_db.count("mermas") + m_db.count("stock_movements"), 0);
    }
    EXPECT_DOUBLE_EQ(m_db.ingredientStock("i1"), 10.0) << "a delete gives the quantity back";
}

TEST_F(WasteRecordAppliersTest, WasteBeyondTheStockFailsAndWritesNothing) {
    // The delta in the text is the amount really taken: 10.5 of a product becomes -11, while 20 of
    // an ingredient prints as the real number -20.0. An unknown product gets the same stock text,
    // not one of its own.
    const std::vector<std::pair<Json, QString>> cases{
        {wasteRecord("product", "p1", 10.5), "Bad state: Stock insuficiente para producto p1 con delta -11"},
        {wasteRecord("ingredient", "i1", 20),
         "Bad state: Stock insuficiente para ingrediente i1 con delta -20.0"},
        {wasteRecord("ingredient", "i1", 10.75),
         "Bad state: Stock insuficiente para ingrediente i1 con delta -10.75"},
        {wasteRecord("product", "nothing", 1),
         "Bad state: Stock insuficiente para producto nothing con delta -1"},
        {wasteRecord("box", "p1", 1), "Exception: Field entityType is not a known name"},
    };
    for (const auto& [data, text] : cases)
        EXPECT_EQ(failure(Command::create("merma", data)), text);
    EXPECT_EQ(m_db.count("mermas") + m_db.count("stock_movements"), 0);
    EXPECT_EQ(m_db.productStock("p1"), 10);
    EXPECT_DOUBLE_EQ(m_db.ingredientStock("i1"), 10.0);
}

TEST_F(WasteRecordAppliersTest, UpdateUndoesTheOldEffectAndRewritesTheMovementAtTheStoredTime) {
    EXPECT_APPLIED(execute(Command::create("merma", wasteRecord("product", "p1", 3))));
    // A partial update: the item, its kind and the reason are left out and keep their stored
    // values, and createdAt 0 does not replace the stored time. The 3 units come back before 5 are
    // taken, so stock ends at 10 - 5 = 5, not 7 - 5 = 2.
    Json changed{{"id", "w1"}, {"quantity", 5}, {"createdAt", 0}};
    EXPECT_APPLIED(execute(Command::update("merma", "w1", changed)));
    EXPECT_EQ(m_db.productStock("p1"), 5);
    EXPECT_EQ(movements(), movementOf("p1", "5.0"));
    EXPECT_EQ(value("SELECT created_at FROM mermas"), SqlValue(recordTime));
    EXPECT_EQ(value("SELECT description FROM mermas"), SqlValue()) << "an update without it clears it";

    // Moving the record to another product returns 5 units to p1 and takes 4 from p2.
    changed.update(Json{{"entityId", "p2"}, {"quantity", 4}});
    EXPECT_APPLIED(execute(Command::update("merma", "w1", changed)));
    EXPECT_EQ(m_db.productStock("p1"), 10);
    EXPECT_EQ(m_db.productStock("p2"), 6);
    EXPECT_EQ(movements(), movementOf("p2", "4.0"));

    // The text names the full -11 and not the difference of -7, as the old 4 units are given back
    // separately. The failure must undo that return too, so p2 stays at 6 instead of rising to 10.
    EXPECT_EQ(failure(Command::update("merma", "w1", Json{{"id", "w1"}, {"quantity", 11}})),
              "Bad state: Stock insuficiente para producto p2 con delta -11");
    EXPECT_EQ(m_db.productStock("p2"), 6);
    EXPECT_EQ(movements(), movementOf("p2", "4.0"));
}

// A create sent again for a record the server has is its update, not a second stock take; an update of a
// record the server lacks is its create.
TEST_F(WasteRecordAppliersTest, CreateAndUpdateMeetOnTheRecordsId) {
    EXPECT_APPLIED(execute(Command::update("merma", "w1", wasteRecord("product", "p1", 2))));
    EXPECT_EQ(m_db.productStock("p1"), 8);
    // The first round changes the quantity from 2 to 3 and the second repeats it. Each replaces
    // the earlier take, so stock is 10 - 3 = 7; taking again every time would leave 8 - 3 - 3 = 2.
    for (int sent = 0; sent < 2; ++sent)
        EXPECT_APPLIED(execute(Command::create("merma", wasteRecord("product", "p1", 3))));
    EXPECT_EQ(m_db.productStock("p1"), 7);
    EXPECT_EQ(m_db.count("mermas"), 1);
    EXPECT_EQ(movements(), movementOf("p1", "3.0"));
}

TEST_F(WasteRecordAppliersTest, MissingReasonAndTimeAreOtherAndNow) {
    Json data = wasteRecord("ingredient", "i1", 1.5);
    data.erase("createdAt");
    // An unknown reason is stored as "other", whereas an unknown entityType fails the command.
    data["reason"] = "melted";
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    EXPECT_APPLIED(execute(Command::create("merma", data)));
    EXPECT_EQ(value("SELECT reason FROM mermas"), SqlValue(QStringLiteral("other")));
    EXPECT_GE(std::get<qint64>(value("SELECT created_at FROM mermas")), before);
    EXPECT_EQ(value("SELECT reason FROM stock_movements"), SqlValue(QStringLiteral("Merma: Otro")));

    // An absent createdAt means now, but a text that is not a date is refused.
    data["createdAt"] = "yesterday-ish";
    data["id"] = "w2";
    EXPECT_EQ(failure(Command::create("merma", data)), "Exception: Field createdAt is not a date");
}

} // namespace
} // namespace brixo
