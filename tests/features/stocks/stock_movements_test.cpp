/*
 * Follows stock movements from the database to the table the user sees. The first tests take the
 * parts alone: the signed quantity text and the join of movements with item names, which may reuse
 * rows of an earlier join. SerialJoin is then tested with timed reads, for the order of its
 * results and for being dropped halfway. The remaining tests write rows to a test database, let
 * the model catch up with settle(), and read names, quantities, search, date range and export
 * texts back through the model's table.
 */
#include "core/components/serial_join.h"
#include "core/l10n/l10n.h"
#include "core/list_filters/list_filters.h"
#include "data/daos/dao_support.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/merma_repository.h"
#include "data/repositories/sync_test_scope.h"
#include "features/stocks/stock_movement_rows.h"
#include "features/stocks/stock_movements_model.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace brixo::test {
namespace {

// The texts these cases quote are the Spanish ones.
class SpanishTexts : public testing::Environment {
    void SetUp() override { setCurrentLanguage(AppLanguage::es); }
};
// Registered while statics are initialised, before the tests run, and GoogleTest takes ownership
// of the object. The variable exists just to make that call happen.
[[maybe_unused]] testing::Environment* const spanish = testing::AddGlobalTestEnvironment(new SpanishTexts);

TEST(SignedQuantity, SignsByTypeAndSizeWithTwoDecimalsAndTheIngredientUnit) {
    // The type decides the sign for out and in_, whose quantities are stored positive. An
    // adjustment takes it from its own value, and only above zero is it a plus, so 0 reads -0.00.
    // The size is printed without its sign, so -1.25 gets one minus, and a missing unit leaves no
    // space behind.
    const struct {
        MovementType type;
        double quantity;
        std::optional<UnitType> unit;
        const char* text;
    } cases[] = {
        {MovementType::out, 2.5, UnitType::kg, "-2.50 kg"},
        {MovementType::in_, 3, std::nullopt, "+3.00"},
        {MovementType::adjustment, 0, std::nullopt, "-0.00"},
        {MovementType::adjustment, 4, std::nullopt, "+4.00"},
        {MovementType::adjustment, -1.25, UnitType::piece, "-1.25 u"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(signedQuantity(c.type, c.quantity, c.unit), QString::fromUtf8(c.text));
    }
}

// A join over the previous one's rows shows what a join from nothing shows, whatever changed in between.
TEST(JoinMovements, ALaterEmissionShowsItsOwnMovementsAndNames) {
    // Rows differ in id, item and quantity alone; the shared date keeps it out of the comparison
    // between cases.
    const auto movement = [](const char* id, const char* item, double quantity) {
        return StockMovement{.id = QString::fromLatin1(id),
                             .entityType = StockEntityType::ingredient,
                             .entityId = QString::fromLatin1(item),
                             .movementType = MovementType::out,
                             .quantity = quantity,
                             .reason = std::nullopt,
                             .userId = QStringLiteral("u1"),
                             .workingTurnId = std::nullopt,
                             .createdAt = QDateTime::fromSecsSinceEpoch(1711900000)};
    };
    // Returns a new shared index on each call, so two calls with the same names give equal
    // contents behind different pointers.
    const auto named = [](std::initializer_list<std::pair<const char*, const char*>> items) {
        StockItemNames names;
        for (const auto& [id, name] : items)
            names.ingredients.insert(QString::fromLatin1(id),
                                     {QString::fromLatin1(id), QString::fromLatin1(name), UnitType::kg});
        return std::make_shared<const StockItemNames>(std::move(names));
    };
    const std::vector<StockMovement> first{movement("m3", "flour", 1), movement("m2", "salt", 2),
                                           movement("m1", "flour", 3)};
    // The previous join's own index: unchanged rows are taken over without a look-up.
    const auto firstNames = named({{"flour", "Harina"}, {"salt", "Sal"}});
    // Each case is one way in which reusing a row could go wrong. The ids alone do not tell: m2
    // may keep its id and change its quantity or its item. The movements alone do not either:
    // after a rename the three are the same, but the salt row must read Sal fina.
    const struct {
        const char* change;
        std::vector<StockMovement> movements;
        std::shared_ptr<const StockItemNames> names;
    } cases[] = {
        {"nothing", first, firstNames},
        {"one added on top", {movement("m4", "salt", 5), first[0], first[1], first[2]}, firstNames},
        {"one removed", {first[0], first[2]}, firstNames},
        {"one added and another removed", {movement("m4", "salt", 5), first[1], first[2]}, firstNames},
        {"a quantity", {first[0], movement("m2", "salt", 9), first[2]}, firstNames},
        {"an item of the same id", {first[0], movement("m2", "flour", 2), first[2]}, firstNames},
        {"the same names indexed again", first, named({{"flour", "Harina"}, {"salt", "Sal"}})},
        {"an item renamed", first, named({{"flour", "Harina"}, {"salt", "Sal fina"}})},
        {"an item deleted", first, named({{"flour", "Harina"}})},
        {"every row", {movement("m9", "salt", 1), movement("m8", "flour", 1)}, firstNames},
    };
    const JoinedMovements previous = joinMovements(first, firstNames);
    // Flattens the rows to text, so that a reused row and a newly built one compare by what they
    // show and not by their pointers.
    const auto shown = [](const JoinedMovements& joined) {
        QStringList texts;
        for (const MovementRow& row : joined.rows)
            texts
                << QStringList{row->movement.id,
                               row->movement.entityId,
                               row->itemName,
                               signedQuantity(row->movement.movementType, row->movement.quantity, row->unit),
                               row->searchText,
                               QString::number(row->createdAtMs)}
                       .join(u'|');
        return texts;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        EXPECT_EQ(shown(joinMovements(c.movements, c.names, previous)),
                  shown(joinMovements(c.movements, c.names)));
    }
    // The movement keeps its time in seconds, the row in milliseconds: 1711900000 times 1000.
    EXPECT_EQ(previous.rows[2]->createdAtMs, 1711900000000);
    // The search text is in lower case, one part to a line: item name, reason, movement id and
    // item id. This movement has no reason, which leaves the empty line.
    EXPECT_EQ(previous.rows[1]->searchText, QStringLiteral("sal\n\nm2\nsalt"));
}

// Sets up one user, one ingredient measured in kg and one product, with the model reading from the
// test database. The tests add their own movements and call settle() before they look at the
// table.
class StockMovementsTest : public testing::Test {
protected:
    void SetUp() override {
        scope.db.addUser(QStringLiteral("u1"));
        scope.db.addIngredient(QStringLiteral("flour"), 10);
        scope.db.execute(QStringLiteral("UPDATE ingredients SET name = 'Harina', unit = 'kg' WHERE id = 'flour'"));
        scope.db.addProduct(QStringLiteral("cola"), 10);
        scope.db.execute(QStringLiteral("UPDATE products SET name = 'Cola' WHERE id = 'cola'"));
        model.setFilter(&filter);
        model.setRepositories(&repositories);
    }

    void addMovement(const QString& id, const char* type, const QString& entityType, const QString& entityId,
                     double quantity, const QDateTime& at, const QVariant& reason = {}) {
        // Written straight to the table so that a test can choose the id and the date. The time is
        // stored in whole seconds, and an invalid reason becomes NULL and not an empty text.
        scope.db.execute(QStringLiteral("INSERT INTO stock_movements (id, entity_type, entity_id, movement_type, "
                                        "quantity, reason, user_id, created_at) VALUES (?, ?, ?, ?, ?, ?, 'u1', ?)"),
                         {id, entityType, entityId, QString::fromLatin1(type), quantity,
                          reason.isValid() ? SqlValue(reason.toString()) : SqlValue(), at.toSecsSinceEpoch()});
    }
    void settle() {
        // A change goes through the database and then through coroutines on the event loop, which
        // may start further reads, so the two are run in turn several times. A table read without
        // this may still show the old rows.
        for (int i = 0; i < 6; ++i) {
            scope.db.settle();
            QTest::qWait(5);
        }
    }
    // Reads what the cells display, from the top row down. The tests use column 2 for the type, 3
    // for the item, 4 for the quantity and 5 for the reason.
    QStringList column(int column) {
        QStringList texts;
        for (int row = 0; row < model.table()->rowCount(); ++row)
            texts.append(model.table()->index(row, column).data().toString());
        return texts;
    }

    // The model comes after the repositories and the filter whose addresses it is given, so it is
    // destroyed before them.
    SyncTestScope scope;
    RepositoryProviders repositories{scope.db.app(), scope.interceptor, scope.mode};
    StockMovementsFilter filter;
    StockMovementsModel model;
    const QDateTime march31Late{QDate(2024, 3, 31), QTime(23, 59)};
};

// The first read takes longer than the next: an unserialised join would end with the first emission's list.
QCoro::Task<int> slowFirst(int read) {
    // The timer lives in the coroutine, and the read number is passed by value, so the read
    // depends on nothing of its caller while it waits.
    QTimer timer;
    timer.start(read == 1 ? 60 : 1);
    co_await timer;
    co_return read;
}

TEST_F(StockMovementsTest, EmissionsAreJoinedOneAfterTheOtherSoTheNewestListStays) {
    QObject owner;
    QStringList shown;
    int reads = 0;
    // The texts name the emission and the read it was combined with, so 3/2 is the third emission
    // with the second read.
    SerialJoin<int, int, QString> join(
        &owner,
        [&reads] { return slowFirst(++reads); },
        [](int emission, const int& read) { return QStringLiteral("%1/%2").arg(emission).arg(read); },
        [&](QString list) { shown.append(list); }, [](std::exception_ptr) {});
    // The first push starts the 60 ms read. The other two arrive while it runs: 2 waits, then 3
    // takes its place, so there are two reads for three emissions.
    join.push(1);
    join.push(2);
    join.push(3);
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 2000);
    // Longer than the slow read, so a third result would have arrived by now and made the
    // comparison fail.
    QTest::qWait(80);
    EXPECT_EQ(shown, (QStringList{"1/1", "3/2"})) << "the waiting 2 was replaced by 3";
}

// The combine of a model's join reaches into the model: once the owner is gone, or the source replaced,
// while the read runs, nothing is combined.
TEST_F(StockMovementsTest, AJoinDroppedDuringItsReadCombinesNothing) {
    for (const bool ownerGoes : {true, false}) {
        SCOPED_TRACE(ownerGoes ? "owner gone" : "source replaced");
        auto owner = std::make_unique<QObject>();
        int combined = 0;
        SerialJoin<int, int, int> join(
            owner.get(), [] { return slowFirst(1); },
            [&combined](int emission, const int&) { return combined += emission; }, [](int) {},
            [](std::exception_ptr) {});
        // The read takes 60 ms, so the join is dropped below while it is still running.
        join.push(1);
        if (ownerGoes)
            owner.reset();
        else
            join.reset();
        // Twice the length of the read. A combine that still ran would have added the emission and
        // left 1.
        QTest::qWait(120);
        EXPECT_EQ(combined, 0);
    }
}

TEST_F(StockMovementsTest, RowsShowNamesUnitsAndSignsAndTheSearchFindsIds) {
    // Lets the first read finish, so that empty means no movements found and not a list still to
    // come.
    settle();
    EXPECT_TRUE(model.empty()) << "none: the empty state";

    // The dates rise with each insert, so the table must show them in the reverse of the order
    // written here. No product p-gone-77 exists, so its row falls back to the id.
    addMovement(QStringLiteral("m-out-1"), "out", QStringLiteral("ingredient"), QStringLiteral("flour"), 2.5,
                march31Late.addDays(-3), QStringLiteral("Uso"));
    addMovement(QStringLiteral("m-in-2"), "in_", QStringLiteral("product"), QStringLiteral("cola"), 3,
                march31Late.addDays(-2));
    addMovement(QStringLiteral("m-gone-3"), "in_", QStringLiteral("product"), QStringLiteral("p-gone-77"), 1,
                march31Late.addDays(-1));
    settle();
    EXPECT_EQ(column(3), (QStringList{"Producto #p-gone-77", "Cola", "Harina"})) << "newest first";
    EXPECT_EQ(column(4), (QStringList{"+1.00", "+3.00", "-2.50 kg"})) << "a gone product has no unit";
    EXPECT_EQ(column(5), (QStringList{"-", "-", "Uso"}));

    const struct {
        const char* search;
        QStringList items;
    } searches[] = {
        {"gone-7", {"Producto #p-gone-77"}}, // part of the item id
        {"IN-2", {"Cola"}},                  // part of the movement id, any case
        {"uso", {"Harina"}},                 // the reason
        {" har", {}},                        // not trimmed
        {"", {"Producto #p-gone-77", "Cola", "Harina"}},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.search);
        // The rows are read right after this, with no settle(): the search has to work at once on
        // what is already loaded.
        filter.setSearchQuery(QString::fromUtf8(s.search));
        EXPECT_EQ(column(3), s.items);
    }
}

TEST_F(StockMovementsTest, AWasteRecordShowsAsAnExitWithItsReasonAndTheRangeKeepsItsLastDay) {
    auto mermas = repositories.mermaRepository();
    // Only the waste record is created here. The movement expected below comes from the
    // repository, as an exit with the quantity made negative and the reason put after Merma.
    resultOf(mermas->createMerma(NewMerma{.entityType = StockEntityType::ingredient,
                                          .entityId = QStringLiteral("flour"),
                                          .reason = MermaReason::damaged,
                                          .quantity = 2,
                                          .userId = QStringLiteral("u1")}));
    settle();
    ASSERT_EQ(model.shown().size(), 1u);
    EXPECT_EQ(column(4), QStringList{"-2.00 kg"});
    EXPECT_EQ(column(5), QStringList{"Merma: Dañado"});
    EXPECT_EQ(column(2), QStringList{"Salida"});

    addMovement(QStringLiteral("late"), "adjustment", QStringLiteral("product"), QStringLiteral("cola"), 0,
                march31Late);
    // The range ends at midnight at the start of 31/03, yet the whole day counts, so 23:59 is
    // inside. The waste record carries the present date and drops out, which leaves the adjustment
    // of 0 as the one row.
    filter.setRange(QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    settle();
    EXPECT_EQ(column(4), QStringList{"-0.00"}) << "the record of 31/03 at 23:59 is in the range ending 31/03";
}

TEST_F(StockMovementsTest, TheExportDescribesTheFilter) {
    EXPECT_EQ(model.table()->exportFileName(), QStringLiteral("movimientos_stock"));
    EXPECT_EQ(model.table()->exportSubtitle(), QStringLiteral("Sin filtros aplicados"));
    // The subtitle lists date, type and search with a bar between them, and it follows the filter
    // at once, without a new read of the database.
    filter.setRange(QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    filter.setMovementType(MovementType::out);
    filter.setSearchQuery(QStringLiteral("har"));
    EXPECT_EQ(model.table()->exportSubtitle(),
              QStringLiteral("Fecha: 01/03/2024 - 31/03/2024 | Tipo: Salida | Búsqueda: har"));
}

} // namespace
} // namespace brixo::test
