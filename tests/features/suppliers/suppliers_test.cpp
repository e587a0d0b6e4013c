/*
 * Tests the suppliers list model, the supplier form and the record-saving helpers without a
 * window, against a test database. The form writes through the repository providers and the model
 * follows the same table, so a save or a direct insert shows up as rows after a wait. The search
 * text is shared with the model, which filters by it. Tests therefore change something, wait for
 * rows or a signal, and then compare the shown names, the stored columns or the message.
 */
#include "core/components/search_query.h"
#include "core/l10n/l10n.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/repository_writes.h"
#include "data/repositories/supplier_repository.h"
#include "data/repositories/sync_test_scope.h"
#include "features/suppliers/supplier_form.h"
#include "features/suppliers/suppliers_list_model.h"
#include "signal_waits.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// A repository whose every write the server refuses.
class RefusingSupplierWrites : public WriteRepository<Supplier> {
public:
    // Returns an error result and does not throw. Each operation has its own message, so a test
    // can tell which of the three was called.
    QCoro::Task<CommandResult> create(Supplier) override {
        co_return CommandResult::error("c1", "Sin permiso");
    }
    QCoro::Task<CommandResult> update(Supplier) override {
        co_return CommandResult::error("c2", "Tiempo agotado");
    }
    QCoro::Task<CommandResult> deleteById(QString) override {
        co_return CommandResult::error("c3", "Rechazado");
    }
};

class SuppliersTest : public testing::Test {
protected:
    SuppliersTest() {
        setCurrentLanguage(AppLanguage::es);
        model.setSearch(&search);
        model.setRepositories(&providers);
        // Set by property name, which the compiler does not check: a renamed property would leave
        // the form without repositories.
        form.setProperty("repositories", QVariant::fromValue(&providers));
        // Lets the first, empty load finish, so that rows seen later come from the test's own
        // inserts.
        waitForRows(0);
    }

    void waitForRows(int count) {
        // Both conditions are needed: a model that is still loading may also hold zero rows, and
        // waitForRows(0) would then return too early.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.loading() && model.count() == count; }, test::loadedWaitMs))
            << model.count();
    }
    // Reads the names through index and role, the way a view does, so order and filtering are
    // included.
    [[nodiscard]] QStringList shownNames() const {
        QStringList names;
        for (int row = 0; row < model.count(); ++row)
            names << model.data(model.index(row), SuppliersListModel::NameRole).toString();
        return names;
    }
    // The failure's message, empty after a save.
    [[nodiscard]] QString save() {
        // The spies are set up before submit because a validation failure may be signalled during
        // the call itself. On a timeout the result is empty too, but the EXPECT has already failed
        // the test.
        QSignalSpy saved(&form, &SupplierForm::saved);
        QSignalSpy failed(&form, &SupplierForm::failed);
        form.submit();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty() || !failed.isEmpty(); }, test::loadedWaitMs));
        return failed.isEmpty() ? QString() : failed.front().front().toString();
    }
    // Suppliers added in this order are listed newest first.
    void addSupplier(const char* id, const char* name, const char* contact = nullptr) {
        // Writes past the repositories, straight to the table. The counter gives each row a later
        // second: the first gets 1700000001, the second 1700000002. A null contact is stored as
        // NULL.
        scope.db.execute(
            QStringLiteral("INSERT INTO suppliers (id, name, contact, created_at) VALUES (?, ?, ?, ?)"),
            {QString::fromLatin1(id), QString::fromUtf8(name),
             contact ? SqlValue(QString::fromUtf8(contact)) : SqlValue(), qint64(1700000000 + ++m_added)});
    }
    [[nodiscard]] QString storedText(const char* column, const QString& id) {
        const SqlValue value = scope.db.scalar(
            QStringLiteral("SELECT %1 FROM suppliers WHERE id = ?").arg(QLatin1String(column)), {id});
        return std::holds_alternative<std::monostate>(value) ? QStringLiteral("<none>")
                                                             : dao::textValue(value);
    }

    // Later members use earlier ones: the providers need the scope, and the model tester needs the
    // model.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    SearchQuery search;
    SuppliersListModel model;
    // Checks the model's signals and indexes as rows change, and aborts the run at the first
    // breach of the item model contract.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    SupplierForm form;
    int m_added = 0;
};

TEST_F(SuppliersTest, TheSearchLooksAtTheNameOnlyBlindToCaseAndAccents) {
    addSupplier("s1", "jose");
    // Only the contact holds José and Ruiz here, so a search that looked at contacts would wrongly
    // list this row.
    addSupplier("s2", "Bodega Central", "José Ruiz");
    addSupplier("s3", "José Pérez");
    addSupplier("s4", "Ana");
    waitForRows(4);
    // A single space is a real query, not a blank one: it keeps the two names that contain a space
    // and drops jose and Ana. The word ruiz finds nothing, as it occurs only in a contact.
    const struct {
        const char* query;
        QStringList names;
    } cases[] = {
        {"", {"Ana", "José Pérez", "Bodega Central", "jose"}},
        {"jose", {"José Pérez", "jose"}},
        {"JOSÉ", {"José Pérez", "jose"}},
        {" ", {"José Pérez", "Bodega Central"}},
        {"ruiz", {}},
        {"zzz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        search.setText(QString::fromUtf8(c.query));
        // Compared without waiting: a change of the search text must filter the rows at once.
        EXPECT_EQ(shownNames(), c.names);
        EXPECT_EQ(model.count(), c.names.size());
    }
    // A delivery while a text is typed comes filtered by it.
    search.setText("jose");
    addSupplier("s5", "Josefa");
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.count() == 3; }, test::loadedWaitMs));
    // Josefa was added last, so it comes first among the three matches.
    EXPECT_EQ(shownNames(), (QStringList{"Josefa", "José Pérez", "jose"}));
}

TEST_F(SuppliersTest, ARefusedSaveSaysWhyAndWritesNothing) {
    // The third case breaks both rules and expects the name's message, so the name is checked
    // before the email. The last address has no dot after the at sign.
    const struct {
        const char* name;
        const char* email;
        const char* message;
    } cases[] = {
        {"", "", "El nombre es obligatorio"},
        {"   ", "", "El nombre es obligatorio"},
        {"  ", "no es un correo", "El nombre es obligatorio"},
        {"Ana", "a@bcom", "Email inválido"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string("/") + c.email);
        form.startNew();
        form.setName(QString::fromUtf8(c.name));
        form.setEmail(QString::fromUtf8(c.email));
        EXPECT_EQ(save(), QString::fromUtf8(c.message));
        // A refusal leaves the fields untouched: a name of three spaces is still three spaces and
        // is not trimmed in the form.
        EXPECT_EQ(form.name(), QString::fromUtf8(c.name));
        EXPECT_EQ(form.email(), QString::fromUtf8(c.email));
    }
    EXPECT_EQ(scope.db.count("suppliers"), 0);
}

TEST_F(SuppliersTest, ANewSupplierIsStoredTrimmedWithItsTextsAsTyped) {
    form.startNew();
    form.setName("  Ana  ");
    form.setContact(" Luis ");
    // Two dots in a row are accepted; the email check is not a strict one.
    form.setEmail("a..b@c.com");
    form.setNotes("Entrega los lunes");
    ASSERT_EQ(save(), QString());
    waitForRows(1);
    // The test does not choose the id, so it is read back from the listed row.
    const QString id = model.supplierAt(0).value("id").toString();
    EXPECT_EQ(storedText("name", id), "Ana");
    // Only the name is trimmed; the contact keeps its outer spaces.
    EXPECT_EQ(storedText("contact", id), " Luis ");
    EXPECT_EQ(storedText("email", id), "a..b@c.com");
    // A field that was not filled in is stored as NULL, not as an empty text.
    EXPECT_EQ(storedText("phone", id), "<none>");
    EXPECT_EQ(storedText("notes", id), "Entrega los lunes");
    EXPECT_FALSE(form.dirty());
}

TEST_F(SuppliersTest, AnEditKeepsThePlaceAndTheCreationDateAndReplacesTheNotes) {
    addSupplier("s1", "Primero");
    addSupplier("s2", "Segundo");
    addSupplier("s3", "Tercero");
    waitForRows(3);
    // Newest first, the rows are Tercero, Segundo, Primero, so row 1 is s2.
    form.startEdit(model.supplierAt(1));
    EXPECT_TRUE(form.editing());
    EXPECT_FALSE(form.dirty());
    form.setName("Segundo editado");
    form.setNotes("Nuevas notas");
    EXPECT_TRUE(form.dirty());
    ASSERT_EQ(save(), QString());
    // The number of rows stays at three through an edit, so the wait looks for the new name
    // instead.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames().contains("Segundo editado"); }, test::loadedWaitMs));
    EXPECT_EQ(shownNames(), (QStringList{"Tercero", "Segundo editado", "Primero"}));
    // The second insert got 1700000000 + 2. The list is ordered by this date, so an edit that
    // rewrote it would also move the row.
    EXPECT_EQ(dao::integerValue(scope.db.scalar("SELECT created_at FROM suppliers WHERE id = 's2'")),
              1700000002);
    EXPECT_EQ(storedText("notes", "s2"), "Nuevas notas");
    EXPECT_EQ(scope.db.count("suppliers"), 3);
}

TEST_F(SuppliersTest, ADoublePressOnSaveStoresOneSupplier) {
    form.startNew();
    form.setName("Ana");
    QSignalSpy saved(&form, &SupplierForm::saved);
    form.submit();
    // The event loop has not run since the first call, so that save is still under way and this
    // one must be ignored.
    form.submit();
    ASSERT_TRUE(test::waitForSignals(saved));
    // Gives a second save time to show itself; checking at once could miss it.
    QTest::qWait(100);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(scope.db.count("suppliers"), 1);
}

TEST_F(SuppliersTest, TheDetailsListOnlyThePresentFieldsInTheirOrder) {
    Supplier bare{};
    bare.name = "Ana";
    // Built in local time, so the expected day does not depend on the time zone of the machine.
    bare.createdAt = QDateTime(QDate(2024, 3, 5), QTime(10, 30));
    QVariantList rows = supplierDetailRows(bare);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toMap().value("label"), "Proveedor desde");
    EXPECT_EQ(rows[0].toMap().value("value"), "05/03/2024");

    Supplier full = bare;
    full.contact = "Luis";
    full.phone = "555";
    full.email = "a@b.com";
    full.address = "Calle 1";
    full.notes = "Notas";
    QStringList labels;
    for (const QVariant& row : supplierDetailRows(full))
        labels << row.toMap().value("label").toString();
    EXPECT_EQ(labels,
              (QStringList{"Contacto", "Teléfono", "Email", "Dirección", "Notas", "Proveedor desde"}));
    full.phone.reset();
    labels.clear();
    // Takes the map form of the supplier, as QML would pass it. The phone that was reset must stay
    // absent on the way through the map and not come back as an empty row.
    for (const QVariant& row : SuppliersListModel::detailRows(supplierMap(full)))
        labels << row.toMap().value("label").toString();
    EXPECT_EQ(labels, (QStringList{"Contacto", "Email", "Dirección", "Notas", "Proveedor desde"}));
}

TEST_F(SuppliersTest, DeletingAsksByNameAndRemovesTheSupplier) {
    EXPECT_EQ(currentL10n().sEliminarAName("Ana"), "¿Eliminar a \"Ana\"?");
    addSupplier("s1", "Ana");
    waitForRows(1);
    QSignalSpy deleted(&model, &SuppliersListModel::deleted);
    model.deleteSupplier("s1");
    ASSERT_TRUE(test::waitForSignals(deleted));
    // The signal reports the finished delete; the row leaves the list through its own update, so
    // that is awaited separately.
    waitForRows(0);
    EXPECT_EQ(scope.db.count("suppliers"), 0);
}

TEST_F(SuppliersTest, AFailedWriteShowsItsErrorAndKeepsWhatWasTyped) {
    form.startNew();
    // Not blank, so it passes the form's own check and fails only in the write. That is why the
    // message starts with Error:, which the validation messages do not.
    form.setName(QString(256, QLatin1Char('a')));
    form.setPhone("555");
    const QString failure = save();
    EXPECT_TRUE(failure.startsWith("Error: ")) << failure.toStdString();
    EXPECT_EQ(form.phone(), "555");
    EXPECT_TRUE(form.dirty());
    EXPECT_EQ(scope.db.count("suppliers"), 0);

    // An unsuccessful command result fails like a thrown error, with the server's message.
    auto refusing = std::make_shared<RefusingSupplierWrites>();
    // The last argument chooses the operation: false goes to create, which answers Sin permiso,
    // and true goes to update.
    EXPECT_EQ(test::failureOf(saveRecord<Supplier>(refusing, Supplier{}, false)), "Sin permiso");
    EXPECT_EQ(test::failureOf(saveRecord<Supplier>(refusing, Supplier{}, true)), "Tiempo agotado");
    EXPECT_EQ(test::failureOf(deleteRecord<Supplier>(refusing, "s1")), "Rechazado");
}

TEST_F(SuppliersTest, AChangeOfModeRestartsTheList) {
    addSupplier("s1", "Ana");
    waitForRows(1);
    // A client PC without its server connection cannot reach the suppliers.
    scope.mode.setMode(SyncOperationMode::client);
    // The change of mode alone makes the model start again; its rows go and an error takes their
    // place.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.error().isEmpty(); }, test::loadedWaitMs));
    EXPECT_EQ(model.count(), 0);
    QSignalSpy failed(&model, &SuppliersListModel::failed);
    model.deleteSupplier("s1");
    ASSERT_TRUE(test::waitForSignals(failed));
    EXPECT_TRUE(failed.front().front().toString().startsWith("Error: "));
    form.startNew();
    form.setName("Luis");
    EXPECT_TRUE(save().startsWith("Error: "));

    scope.mode.setMode(SyncOperationMode::server);
    waitForRows(1);
    EXPECT_TRUE(model.error().isEmpty());
    // Still the one row: neither the delete nor the save made in client mode reached the table.
    EXPECT_EQ(scope.db.count("suppliers"), 1);
}

} // namespace
} // namespace brixo
