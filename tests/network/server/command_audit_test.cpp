/*
 * Runs commands from signed-in test clients against a sync server and checks the audit rows they
 * leave. A mark is taken with lastRow before a command, and auditRows and journalled then return
 * just what was added after it. The tests compare the wording of the rows, the user they are
 * credited to, their place in the sync journal, their delivery to a second device and their
 * absence after a refusal. Users and rows come from the constructor, and the commands of the first
 * test build on one another.
 */
#include "sync_server_fixture.h"

#include <functional>

namespace brixo::test {
namespace {

// A till signed in as the waiter Lola: her open turn t1, her cart c1 with its pre-sale ps1, product p1 and
// the area ar1. The administrator Ana is signed in on a second device.
class CommandAuditTest : public SyncServerTest {
protected:
    // The order follows the references: the turn and the cart name the user w1, and the pre-sale
    // names the cart c1. The waiter gets the default modules of the role.
    CommandAuditTest() {
        const QList<BrixoModules> modules = defaultModules(UserRole::waiter);
        addUser("w1", "Lola", "1234", UserRole::waiter, {modules.begin(), modules.end()});
        addUser("a1", "Ana", "1234", UserRole::admin, {});
        m_db.addProduct("p1", 50);
        m_db.addWorkingTurn("t1", "w1");
        m_db.addCartInstance("c1", "w1");
        m_db.addPreSale("ps1", "c1");
        m_db.addArea("ar1", "Cocina");
    }

    // "<action> <entity type> <entity id> <details> by <user name> (<role>)" of the rows after `since`.
    QStringList auditRows(qint64 since = 0) {
        QStringList rows;
        m_db.run([&](Connection& c) {
            // In SQLite, joining text with NULL gives NULL, so the columns that may be empty are
            // replaced by "-"; otherwise the whole row would be NULL and std::get<QString> would
            // throw. A pre-sale without details thus ends in " - by Lola (waiter)".
            for (const SqlRow& row :
                 c.select("SELECT action || ' ' || entity_type || ' ' || COALESCE(entity_id, '-') || ' ' || "
                          "COALESCE(details, '-') || ' by ' || user_name || ' (' || user_role || ')' FROM "
                          "audit_logs "
                          "WHERE rowid > ? ORDER BY rowid",
                          {since}))
                rows << std::get<QString>(row.value(0));
        });
        return rows;
    }
    qint64 lastRow(const char* table) {
        // MAX over an empty table is NULL, hence the 0, which as a mark lets every later row
        // through.
        return std::get<qint64>(
            m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM %1").arg(table)));
    }
    // The entity types the journal took after `since`, in sequence order.
    QStringList journalled(qint64 since) {
        QStringList types;
        m_db.run([&](Connection& c) {
            // The mark passed in is a rowid from lastRow and is compared with id here, so the two
            // must agree for this table.
            for (const SqlRow& row :
                 c.select("SELECT entity_type FROM sync_logs WHERE id > ? ORDER BY id", {since}))
                types << std::get<QString>(row.value(0));
        });
        return types;
    }

    static Command checkout() {
        // One p1 at 2.50, paid with 5.00 in cash, leaves 2.50 change. The sale also names the
        // pre-sale and cart of the fixture, which is why it leaves three audit rows: the sale, the
        // paid pre-sale and the new one.
        return Command::custom(
            "checkout", "sale", std::nullopt,
            Json{{"items", {{{"productId", "p1"}, {"quantity", 1}, {"price", 2.5}, {"total", 2.5}}}},
                 {"total", 2.5},
                 {"paymentMethod", "cash"},
                 {"amountPaid", 5.0},
                 {"change", 2.5},
                 {"workingTurnId", "t1"},
                 {"servedByUserId", "w1"},
                 {"preSaleId", "ps1"},
                 {"cartInstanceId", "c1"}});
    }
};

TEST_F(CommandAuditTest, ATillsCartComandaAndSaleAreAuditedForTheUserOfItsConnection) {
    std::unique_ptr<TestClient> till = signedIn("Lola", "1234");
    const QString by = QStringLiteral(" by Lola (waiter)");
    const auto made = [](const CommandResult& result) { return result.resultEntityId().value_or(QString()); };
    // Filled by the rows function of the comanda case and read by the cancellation's command, so
    // those two cases must stay in this order.
    QString comanda;
    // Both members are functions because neither value is known when the table is built: a command
    // may need an id from an earlier case, and the expected rows need the ids in the result.
    const struct {
        const char* name;
        std::function<Command()> command;
        std::function<QStringList(const CommandResult&)> rows;
    } cases[] = {
        {"a new tab",
         [] {
             return Command::custom("createCartInstance", "cart", std::nullopt,
                                    Json{{"userId", "w1"}, {"name", "Mesa 2"}});
         },
         [&](const CommandResult& r) {
             return QStringList{"cartAction cartInstance " + made(r) + " Instancia creada: Mesa 2" + by};
         }},
        {"a cart line",
         [] {
             return Command::custom("addItem", "cart", QStringLiteral("c1"),
                                    Json{{"productId", "p1"}, {"quantity", 1}});
         },
         [&](const CommandResult&) { return QStringList{"cartAction cartItem c1_p1 Cantidad: 1" + by}; }},
        {"a comanda",
         [] {
             return Command::custom("createComanda", "comanda", std::nullopt,
                                    Json{{"areaId", "ar1"},
                                         {"preSaleId", "ps1"},
                                         {"workingTurnId", "t1"},
                                         {"status", "pendiente"},
                                         {"items", {{{"productId", "p1"}, {"quantity", 1}}}}});
         },
         [&](const CommandResult& r) {
             comanda = made(r);
             return QStringList{"comandaCreate comanda " + comanda + " Área: ar1 - Estado: pendiente" + by};
         }},
        {"its cancellation",
         [&] {
             return Command::custom("cancelComanda", "comanda", comanda, Json{{"reason", "se fue"}});
         },
         [&](const CommandResult&) {
             return QStringList{"comandaCancel comanda " + comanda + " se fue" + by};
         }},
        {"the sale", [] { return checkout(); },
         [&](const CommandResult& r) {
             // The id of the pre-sale that follows the paid one is known only from the result's
             // data.
             const QString next = QString::fromStdString(r.resultData()->value("newPreSaleId", ""));
             return QStringList{"sale sale " + made(r) + " Total: 2.50 - Método: cash" + by,
                                "preSalePay preSale ps1 Venta: " + made(r) + by,
                                "preSaleCreate preSale " + next + " -" + by};
         }},
        // Who acted is the connection's to say, whatever the device claims.
        {"an entry of its own",
         [] {
             return Command::custom("createLog", "auditLog", std::nullopt,
                                    Json{{"action", "printTicket"},
                                         {"entityType", "sale"},
                                         {"entityId", "s9"},
                                         {"details", "Imprimir ticket de venta"},
                                         {"userId", "a1"},
                                         {"userName", "Ana"}});
         },
         [&](const CommandResult&) {
             return QStringList{"printTicket sale s9 Imprimir ticket de venta" + by};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The marks are taken per case, since the rows of earlier cases stay in the database.
        const qint64 before = lastRow("audit_logs");
        const qint64 journalBefore = lastRow("sync_logs");
        const CommandResult result = till->run(c.command());
        // A failed command ends the whole test, because later cases depend on what earlier ones
        // created.
        ASSERT_TRUE(result.success()) << result.errorMessage().value_or(QString()).toStdString();
        const QStringList expected = c.rows(result);
        EXPECT_EQ(auditRows(before), expected);
        // Journalled first, with the command's changes: every replica lists them.
        const QStringList journal = journalled(journalBefore);
        // The first entries must be the audit rows, as many as expected. The count below then
        // rules out a further one later in the journal: for the sale, three in front and three in
        // total.
        EXPECT_EQ(journal.mid(0, expected.size()), QStringList(expected.size(), QStringLiteral("auditLog")))
            << journal.join(' ').toStdString();
        EXPECT_EQ(journal.count(QStringLiteral("auditLog")), expected.size());
    }
}

TEST_F(CommandAuditTest, EveryDeviceHearsOfTheRowsAndARefusedCommandLeavesNone) {
    // The office is connected before the sale, so it is there to receive the change events.
    std::unique_ptr<TestClient> office = signedIn("Ana", "1234");
    std::unique_ptr<TestClient> till = signedIn("Lola", "1234");
    ASSERT_TRUE(till->run(checkout()).success());
    int audited = 0;
    // Other frames may arrive in between and are skipped. The loop ends at the third audit event,
    // or when next returns no frame.
    while (const std::optional<SyncMessageV2> frame = office->next(1000)) {
        if (frame->type() == SyncMessageV2Type::changeEvent &&
            frame->entityType() == QLatin1String("auditLog"))
            ++audited;
        if (audited == 3)
            break;
    }
    EXPECT_EQ(audited, 3);

    // A waiter may not change the settings: the refusal rolls the audit row back with the write.
    const qint64 before = lastRow("audit_logs");
    // The command is well formed, as the same one succeeds for the administrator below; what
    // differs is the user of the connection.
    const CommandResult refused = till->run(Command::custom(
        "setSetting", "appSetting", std::nullopt, Json{{"key", "businessName"}, {"value", "Otro"}}));
    EXPECT_FALSE(refused.success());
    EXPECT_EQ(auditRows(before), QStringList());
    // The same from an administrator is audited as hers.
    ASSERT_TRUE(office
                    ->run(Command::custom("setSetting", "appSetting", std::nullopt,
                                          Json{{"key", "businessName"}, {"value", "Otro"}}))
                    .success());
    // The mark from before the refusal still serves, because that attempt left no row; the
    // administrator's entry is the only one after it.
    EXPECT_EQ(auditRows(before), QStringList{"settingsChange appSetting businessName Otro by Ana (admin)"});
}

} // namespace
} // namespace brixo::test
