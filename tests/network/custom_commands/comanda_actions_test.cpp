/*
 * Checks the commands that create comandas, move them between states, release blocked ones, order
 * them within an area and edit their items. The fixture sets up a ticket, and create() adds
 * comandas to it by sending the real creation command, so the other tests also depend on creation
 * working. Each test then sends its command and compares the stored rows with the changes reported
 * for that latest command. States carry over from step to step within a test, so the order of the
 * calls is part of what is tested.
 */
#include "custom_command_test.h"

namespace brixo::test {
namespace {

// Ticket ps1 of turn t1 with comandas made through "createComanda": areas a1 (kitchen) and a2 (bar),
// products P and Q.
class ComandaActionsTest : public CustomCommandTest {
protected:
    ComandaActionsTest() {
        m_db.addUser("u1");
        m_db.addProduct("P", 10);
        m_db.addProduct("Q", 10);
        m_db.addArea("a1");
        m_db.addArea("a2");
        m_db.addWorkingTurn("t1", "u1");
        m_db.addPreSale("ps1");
    }

    // Makes a comanda with a chosen id and a single item, so tests can refer to it as "A" or "B".
    // It has to return void because ASSERT_TRUE does a plain return on failure; that return leaves
    // only this helper, and the calling test goes on.
    void create(const char* id, const char* area, const char* product, const char* status = "pendiente",
                const char* dependsOn = nullptr) {
        // The note "sin hielo" is relied on by the item test, which checks that it survives an
        // update without notes.
        Json data{{"id", id},
                  {"items", {{{"productId", product}, {"quantity", 1}, {"notes", "sin hielo"}}}},
                  {"areaId", area},
                  {"preSaleId", "ps1"},
                  {"workingTurnId", "t1"},
                  {"status", status}};
        // The key is left out altogether, not sent as null, when the comanda waits for nothing.
        if (dependsOn)
            data["dependsOnProductId"] = dependsOn;
        const CommandResult result = custom("createComanda", "comanda", std::nullopt, data);
        ASSERT_TRUE(result.success()) << errorOf(result);
    }

    CommandResult setStatus(const char* id, const char* status, bool force = false) {
        Json data{{"status", status}};
        // Without force the key is absent, so the unforced cases also cover the default.
        if (force)
            data["force"] = true;
        return custom("updateComandaStatus", "comanda", QString(id), data);
    }

    QString status(const QString& id) { return text("SELECT status FROM comandas WHERE id = ?", {id}); }
    // Meant for a comanda with one item; with several, the query doesn't say which id comes back.
    QString itemOf(const QString& comandaId) {
        return text("SELECT id FROM comanda_items WHERE comanda_id = ?", {comandaId});
    }
};

TEST_F(ComandaActionsTest, CreateComandaNumbersItAndReportsItsItemsAndTicket) {
    const CommandResult result =
        custom("createComanda", "comanda", std::nullopt,
               {{"items", {{{"productId", "P"}, {"quantity", 2.7}}, {{"productId", "Q"}, {"quantity", 1}}}},
                {"areaId", "a1"},
                {"preSaleId", "ps1"},
                {"workingTurnId", "t1"}});
    ASSERT_TRUE(result.success()) << errorOf(result);
    const QString id = *result.resultEntityId();
    // Searching by product alone works here because this is the only comanda so far. B, created
    // further down, has an item of P too.
    const QString itemP = text("SELECT id FROM comanda_items WHERE product_id = 'P'");
    const QString itemQ = text("SELECT id FROM comanda_items WHERE product_id = 'Q'");
    // The order is fixed: the comanda, its ticket, then the items in the order they were sent.
    EXPECT_EQ(changes(), QStringList({"update comanda " + id, "update preSale ps1",
                                      "update comandaItem " + itemP, "update comandaItem " + itemQ}));
    const Json row = changed("comanda", id);
    EXPECT_EQ(row.at("status"), "pendiente");
    EXPECT_EQ(row.at("turnNumber"), 1);
    EXPECT_EQ(row.at("priority"), 0);
    // The 2.7 sent above is cut to 2, not rounded to 3.
    EXPECT_EQ(m_db.scalar("SELECT quantity FROM comanda_items WHERE product_id = 'P'"), SqlValue(qint64(2)));

    // B joins the same turn and the same area, so it gets the next value of both counters: turn
    // number 2 after 1, priority 1 after 0.
    create("B", "a1", "P");
    EXPECT_EQ(m_db.scalar("SELECT priority FROM comandas WHERE id = 'B'"), SqlValue(qint64(1)));
    EXPECT_EQ(m_db.scalar("SELECT turn_number FROM comandas WHERE id = 'B'"), SqlValue(qint64(2)));
    // Combines an empty item list with a fractional priority and checks only that the command
    // fails, not which of the two is refused.
    EXPECT_FALSE(custom("createComanda", "comanda", std::nullopt,
                        {{"items", Json::array()},
                         {"areaId", "a1"},
                         {"preSaleId", "ps1"},
                         {"workingTurnId", "t1"},
                         {"priority", 1.5}})
                     .success());
}

TEST_F(ComandaActionsTest, StatusMovesFollowTheTransitionTableUnlessForced) {
    create("A", "a1", "P");
    create("B", "a2", "Q");
    struct Case {
        const char* status;
        bool force;
        // A null pointer means that the command must fail with whatever message.
        const char* error; // empty: allowed
        const char* after;
    };
    // A keeps its state from case to case, so a refused move has to leave the state the next case
    // starts from. Unforced, A goes from pendiente to enPreparacion, listo and entregado one step
    // at a time; skipping a step, staying put or going back is refused. With force it returns from
    // entregado to pendiente and then jumps straight to listo. Force doesn't make an unknown
    // status such as "later" acceptable.
    const Case cases[] = {
        {"listo", false, "Exception: Transición de estado no válida: pendiente → listo", "pendiente"},
        {"pendiente", false, "Exception: Transición de estado no válida: pendiente → pendiente", "pendiente"},
        {"enPreparacion", false, "", "enPreparacion"},
        {"entregado", false, "Exception: Transición de estado no válida: enPreparacion → entregado",
         "enPreparacion"},
        {"listo", false, "", "listo"},
        {"entregado", false, "", "entregado"},
        {"pendiente", false, "Exception: Transición de estado no válida: entregado → pendiente", "entregado"},
        {"pendiente", true, "", "pendiente"},
        {"listo", true, "", "listo"},
        {"later", true, nullptr, "listo"},
    };
    for (const Case& c : cases) {
        const CommandResult result = setStatus("A", c.status, c.force);
        // The null test has to come first, as the next branch reads the first character of the
        // text.
        if (!c.error) {
            EXPECT_FALSE(result.success()) << c.status;
        } else if (*c.error) {
            EXPECT_EQ(errorOf(result), c.error);
            EXPECT_TRUE(changes().isEmpty());
        } else {
            ASSERT_TRUE(result.success()) << c.status << ": " << errorOf(result);
            EXPECT_EQ(result.resultEntityId(), "A");
            // B is neither moved nor waiting for A; it is reported because it belongs to the same
            // ticket.
            EXPECT_EQ(changes(), QStringList({"update comanda A", "update comanda B"})) << c.status;
        }
        EXPECT_EQ(status("A"), c.after) << c.status;
    }
    // Force lifts the transition rules but not the need for an existing comanda.
    EXPECT_EQ(errorOf(setStatus("Z", "listo", true)), "Exception: Comanda no encontrada: Z");
}

TEST_F(ComandaActionsTest, TheLastComandaOfAProductTurningReadyReleasesTheComandasWaitingForIt) {
    // A and B both make P, C waits for P and D waits for Q. C must therefore wait for two
    // comandas, and D must not react to P at all.
    create("A", "a1", "P");
    create("B", "a1", "P");
    create("C", "a2", "Q", "bloqueado", "P");
    create("D", "a2", "Q", "bloqueado", "Q");
    // This step can't be skipped: an unforced move from pendiente to listo is refused.
    for (const char* id : {"A", "B"})
        ASSERT_TRUE(setStatus(id, "enPreparacion").success());

    ASSERT_TRUE(setStatus("A", "listo").success());
    EXPECT_EQ(status("C"), "bloqueado") << "B still prepares P";
    QStringList all = changes();
    // Sorted because this check is about which comandas are reported, not about their order.
    all.sort();
    EXPECT_EQ(all,
              QStringList({"update comanda A", "update comanda B", "update comanda C", "update comanda D"}));

    ASSERT_TRUE(setStatus("B", "listo").success());
    // With B ready no comanda of P is left in preparation, so the same command that moved B also
    // sets C to pendiente, and C's reported row already shows it.
    EXPECT_EQ(status("C"), "pendiente");
    EXPECT_EQ(status("D"), "bloqueado");
    EXPECT_EQ(changed("comanda", "C").at("status"), "pendiente");
}

TEST_F(ComandaActionsTest, CancellingTheLastOpenComandaOfAProductReleasesItsDependents) {
    create("A", "a1", "P");
    create("C", "a2", "Q", "bloqueado", "P");
    // A is the only comanda of P, so once it is cancelled nothing remains for C to wait for. C is
    // released just as if A had become ready.
    const CommandResult result =
        custom("cancelComanda", "comanda", QStringLiteral("A"), {{"reason", "cliente se fue"}});
    ASSERT_TRUE(result.success()) << errorOf(result);
    EXPECT_EQ(status("A"), "cancelado");
    EXPECT_EQ(status("C"), "pendiente");
    EXPECT_EQ(changes(), QStringList({"update comanda A", "update comanda C"}));
    EXPECT_EQ(changed("comanda", "A").at("cancellationReason"), "cliente se fue");

    // A second cancel is refused, and the message quotes the state the first one left.
    EXPECT_EQ(errorOf(custom("cancelComanda", "comanda", QStringLiteral("A"), {{"reason", "x"}})),
              "Exception: No se puede cancelar una comanda en estado cancelado");
    EXPECT_EQ(
        errorOf(custom("cancelComanda", "comanda", QStringLiteral("Z"), {{"reason", "x"}, {"force", true}})),
        "Exception: Comanda no encontrada: Z");
}

TEST_F(ComandaActionsTest, ReleaseBlockedComandasReturnsTheReleasedOnes) {
    // A is created as listo directly, so no status change takes place that would release C and D;
    // they stay blocked until the command below asks for it.
    create("A", "a1", "P", "listo");
    create("C", "a2", "Q", "bloqueado", "P");
    create("D", "a2", "Q", "bloqueado", "P");
    const Json data{{"preSaleId", "ps1"}, {"dependsOnProductId", "P"}};
    const CommandResult result = custom("releaseBlockedComandas", "comanda", std::nullopt, data);
    ASSERT_TRUE(result.success()) << errorOf(result);
    const Json released = result.resultData()->at("released");
    EXPECT_EQ(released.size(), 2u);
    // Only the two released comandas are reported. A, though on the same ticket, is not, unlike
    // after a status change.
    EXPECT_EQ(changes().size(), 2);
    EXPECT_EQ(status("C"), "pendiente");
    EXPECT_EQ(status("D"), "pendiente");

    // Repeating the command finds nothing blocked. That counts as success with an empty list, but
    // it yields no sequence number and no changes.
    const CommandResult nothing = custom("releaseBlockedComandas", "comanda", std::nullopt, data);
    ASSERT_TRUE(nothing.success()) << errorOf(nothing);
    EXPECT_EQ(nothing.resultData(), Json({{"released", Json::array()}}));
    EXPECT_FALSE(nothing.seq().has_value());
    EXPECT_TRUE(changes().isEmpty());
}

TEST_F(ComandaActionsTest, SendStrategyPriorityAndOrderInTheArea) {
    create("A", "a1", "P");
    create("B", "a1", "Q");
    create("C", "a2", "Q");
    // Blocks a comanda after its creation. The changed one is reported first, followed by the
    // others of the ticket, including C in the other area.
    ASSERT_TRUE(custom("updateComandaSendStrategy", "comanda", QStringLiteral("B"),
                       {{"status", "bloqueado"}, {"dependsOnProductId", "P"}})
                    .success());
    EXPECT_EQ(changes(), QStringList({"update comanda B", "update comanda A", "update comanda C"}));
    EXPECT_EQ(changed("comanda", "B").at("dependsOnProductId"), "P");

    // 7.9 is stored as 7. A change of priority reports the comanda itself and not the rest of the
    // ticket.
    ASSERT_TRUE(
        custom("updateComandaPriority", "comanda", QStringLiteral("A"), {{"priority", 7.9}}).success());
    EXPECT_EQ(changes(), QStringList({"update comanda A"}));
    EXPECT_EQ(changed("comanda", "A").at("priority"), 7);
    EXPECT_EQ(errorOf(custom("updateComandaPriority", "comanda", QStringLiteral("Z"), {{"priority", 1}})),
              "Exception: Comanda no encontrada: Z");

    // The listed comandas are numbered from 0 and those of the area left out of the list follow. B
    // gets 0, the unknown X is skipped without using up a number, and A drops from 7 to 1. C is in
    // a2 and stays out of it.
    ASSERT_TRUE(custom("reorderComandasInArea", "comanda", std::nullopt,
                       {{"areaId", "a1"}, {"orderedComandaIds", {"B", "X"}}})
                    .success());
    EXPECT_EQ(m_db.scalar("SELECT priority FROM comandas WHERE id = 'B'"), SqlValue(qint64(0)));
    EXPECT_EQ(m_db.scalar("SELECT priority FROM comandas WHERE id = 'A'"), SqlValue(qint64(1)));
    EXPECT_EQ(changes(), QStringList({"update comanda B", "update comanda A"}));
    // An id that isn't a string makes the whole command fail.
    EXPECT_FALSE(custom("reorderComandasInArea", "comanda", std::nullopt,
                        {{"areaId", "a1"}, {"orderedComandaIds", {"B", 3}}})
                     .success());

    // Once preparation has begun, the send strategy can no longer be changed; B above was still
    // pendiente.
    ASSERT_TRUE(setStatus("A", "enPreparacion").success());
    EXPECT_EQ(errorOf(custom("updateComandaSendStrategy", "comanda", QStringLiteral("A"),
                             {{"status", "pendiente"}})),
              "Exception: No se puede cambiar la marcha de una comanda en estado enPreparacion");
}

TEST_F(ComandaActionsTest, ItemsAreUpsertedByProductAndKeepTheirNotesUnlessGiven) {
    create("A", "a1", "P");
    // Read before Q is added, while A has just this one item; the checks below use the id to tell
    // an update from an insert.
    const QString item = itemOf("A");
    // P is already in the comanda, so its row is updated under the same id, and the quantity is
    // replaced: 1 becomes 4, not 5.
    const CommandResult upserted = custom("upsertComandaItem", "comanda", std::nullopt,
                                          {{"comandaId", "A"}, {"productId", "P"}, {"quantity", 4}});
    ASSERT_TRUE(upserted.success()) << errorOf(upserted);
    EXPECT_EQ(upserted.resultEntityId(), item);
    EXPECT_EQ(changes(), QStringList({"update comanda A", "update comandaItem " + item}));
    EXPECT_EQ(changed("comandaItem", item).at("quantity"), 4);
    EXPECT_EQ(changed("comandaItem", item).at("notes"), "sin hielo");

    // An explicit null erases the note, while the call above, without the key, kept it.
    ASSERT_TRUE(custom("upsertComandaItem", "comanda", std::nullopt,
                       {{"comandaId", "A"}, {"productId", "P"}, {"quantity", 4}, {"notes", nullptr}})
                    .success());
    EXPECT_TRUE(changed("comandaItem", item).at("notes").is_null());

    // Q isn't in the comanda yet, so the same command inserts a second row.
    const CommandResult added = custom("upsertComandaItem", "comanda", std::nullopt,
                                       {{"comandaId", "A"}, {"productId", "Q"}, {"quantity", 1}});
    ASSERT_TRUE(added.success()) << errorOf(added);
    EXPECT_NE(added.resultEntityId(), item);
    EXPECT_EQ(m_db.count("comanda_items"), 2);

    const CommandResult notes = custom("updateComandaItemNotes", "comanda", std::nullopt,
                                       {{"comandaId", "A"}, {"productId", "P"}, {"notes", "doble"}});
    ASSERT_TRUE(notes.success()) << errorOf(notes);
    EXPECT_EQ(notes.resultEntityId(), item);
    EXPECT_EQ(changed("comandaItem", item).at("notes"), "doble");

    // X has no item in A. The command still succeeds and reports the comanda, but no item.
    const CommandResult none = custom("updateComandaItemNotes", "comanda", std::nullopt,
                                      {{"comandaId", "A"}, {"productId", "X"}, {"notes", "y"}});
    ASSERT_TRUE(none.success()) << errorOf(none);
    EXPECT_EQ(changes(), QStringList({"update comanda A"}));
}

} // namespace
} // namespace brixo::test
