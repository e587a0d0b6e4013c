/*
 * Checks how expense categories get their look, how they are stored and how they are shown,
 * running the real form, commands, state and list model over a test database. A save goes from the
 * form through the commands into the table, and the state then brings the new rows to the model.
 * Since that refresh is asynchronous, tests wait for the expected count before they read rows.
 * Stored values and audit rows are read back by SQL, so the checks do not depend on the model. The
 * first tests need no database, and the last one loads the QML selector in a window.
 */
#include "core/forms/form_control.h"
#include "core/icons/icon_table.h"
#include "core/l10n/l10n.h"
#include "data/providers/expense_category_state.h"
#include "data/providers/repository_providers.h"
#include "data/records/expense_category.h"
#include "data/repositories/sync_test_scope.h"
#include "features/expense_categories/expense_categories_model.h"
#include "features/expense_categories/expense_category_commands.h"
#include "features/expense_categories/expense_category_form.h"
#include "features/expense_categories/expense_category_icon.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// A statically linked QML plugin has to be imported by name, or the selector test's "import
// Brixo.ExpenseCategories" would find no module.
Q_IMPORT_QML_PLUGIN(Brixo_ExpenseCategoriesPlugin)

namespace brixo {
namespace {

// Groups are tried in table order and the first match wins: "Servicio de transporte" holds
// keywords of two groups and gets 2. Matching ignores case and finds parts of words, which is why
// "Taxi" lands in 9 and "Nosotros" in 16. Group 0 means that no keyword matched.
TEST(ExpenseCategoryIconTest, KeywordGroupsInTableOrderAndTheDefault) {
    const struct {
        const char* name;
        int group;
    } cases[] = {
        {"ALQUILER local", 1}, {"Servicio de transporte", 2}, // "servicio" comes before "transport"
        {"Sueldos", 3},        {"Taxi", 9},                   // "tax"
        {"Nosotros", 16},                                     // "otro"
        {"Viaticos", 14},      {"Viáticos", 0},               // accents are not folded
        {"Varios", 0},         {"", 0},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(ExpenseCategoryIcon::groupForName(name), c.group) << c.name;
    }
    EXPECT_EQ(ExpenseCategoryIcon::forName("ALQUILER local"), 0xF109);
    EXPECT_EQ(ExpenseCategoryIcon::colorForName("Servicio de transporte"), 0xFFF9A825u);
    EXPECT_EQ(ExpenseCategoryIcon::forName("Taxi"), 0xF2EF);
    EXPECT_EQ(ExpenseCategoryIcon::colorForName("Nosotros"), 0xFF9E9E9Eu);
    // Names in group 0, the empty one included, share the "sell" icon and one blue.
    for (const char* name : {"Viáticos", "Varios", ""}) {
        EXPECT_EQ(ExpenseCategoryIcon::forName(QString::fromUtf8(name)), *iconCodeForName(u"sell")) << name;
        EXPECT_EQ(ExpenseCategoryIcon::colorForName(QString::fromUtf8(name)), 0xFF1976D2u) << name;
    }
}

// A code in the keyword table that the icon table does not know would fail here, printed in
// hexadecimal.
TEST(ExpenseCategoryIconTest, EveryCodeOfTheTableDrawsAGlyph) {
    for (const qint64 code : ExpenseCategoryIcon::tableCodes())
        EXPECT_TRUE(iconGlyph(code).has_value()) << std::hex << code;
}

// Members are built in the order they are declared and destroyed in reverse. The scope must
// therefore stay first, the providers before the state and commands that take them, and the state
// before the model that reads it.
class ExpenseCategoriesTest : public testing::Test {
protected:
    // Spanish is set first because the tests compare Spanish texts. The table is emptied before
    // the model gets its state, so each test starts from a loaded list of zero rows and adds its
    // own.
    ExpenseCategoriesTest() {
        setCurrentLanguage(AppLanguage::es);
        // A new file comes with the default categories.
        scope.db.execute(QStringLiteral("DELETE FROM expense_categories"));
        model.setState(&state);
        model.setProperty("commands", QVariant::fromValue(&commands));
        form.setProperty("commands", QVariant::fromValue(&commands));
        waitForCategories(0);
    }

    // Both conditions are needed: the count alone could be met by a model that is still loading,
    // above all when zero rows are expected. A timeout records a failure but does not stop the
    // calling test.
    void waitForCategories(int count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.loading() && model.count() == count; }, test::loadedWaitMs))
            << model.count();
    }
    // The failure's message, empty after a save.
    [[nodiscard]] QString save() {
        // The spies must exist before submit(), or a signal sent during that call would be missed.
        QSignalSpy saved(&form, &ExpenseCategoryForm::saved);
        QSignalSpy failed(&form, &ExpenseCategoryForm::failed);
        form.submit();
        // With no signal and no write under way, the form itself turned the input down. Waiting
        // would only run into the timeout, so a marker text is returned instead.
        if (saved.isEmpty() && failed.isEmpty() && !form.busy())
            return QStringLiteral("(nothing written)");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty() || !failed.isEmpty(); }, test::loadedWaitMs));
        return failed.isEmpty() ? QString() : failed.front().front().toString();
    }
    // A column name cannot be a bound parameter, so it is put into the SQL text, while the id is
    // bound.
    [[nodiscard]] SqlValue column(const char* name, const QString& id) {
        return scope.db.scalar(
            QStringLiteral("SELECT %1 FROM expense_categories WHERE id = ?").arg(QLatin1String(name)), {id});
    }
    // "<action> <entity id> <details>" of the category audit rows, oldest first.
    [[nodiscard]] QStringList audits() {
        // The inner query sorts by rowid, so the joined text follows the order of insertion. With
        // no audit rows the list must be empty, whereas splitting an empty text would give one
        // empty entry. A name containing '|' would be split in two.
        const QString rows = dao::textValue(scope.db.scalar(
            QStringLiteral("SELECT group_concat(line, '|') FROM (SELECT action || ' ' || entity_id || ' ' || "
                           "details AS line "
                           "FROM audit_logs WHERE entity_type = 'expenseCategory' ORDER BY rowid)")));
        return rows.isEmpty() ? QStringList{} : rows.split('|');
    }
    // Writes straight to the table, so no audit row appears. The icon and colour are left out,
    // which gives the edit test a row without a look of its own.
    void addCategory(const char* id, const char* name, const char* createdAt = "2024-01-01 10:00:00") {
        scope.db.execute(QStringLiteral("INSERT INTO expense_categories (id, name, created_at) VALUES (?, ?, "
                                        "CAST(strftime('%s', ?) AS INTEGER))"),
                         {QString::fromLatin1(id), QString::fromUtf8(name), QString::fromLatin1(createdAt)});
    }

    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    ExpenseCategoryState state{providers};
    ExpenseCategoryCommands commands{providers};
    ExpenseCategoriesModel model;
    // Watches the model's signals and structure during each test and aborts the run at the first
    // inconsistency.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    ExpenseCategoryForm form;
};

// "Alquiler" has a keyword group, yet a new category stores the default look while its pickers are
// untouched. The spaces around the first name must be gone both from savedName() and from the row.
TEST_F(ExpenseCategoriesTest, ANewCategoryStoresTheDefaultPickersTrimmedAndAuditedOnce) {
    for (const char* name : {"  Alquiler  ", "Viáticos"}) {
        form.startNew();
        form.setName(QString::fromUtf8(name));
        ASSERT_EQ(save(), "") << name;
        EXPECT_EQ(form.savedName(), QString::fromUtf8(name).trimmed());
    }
    waitForCategories(2);
    for (const ExpenseCategory& category : model.rows()) {
        SCOPED_TRACE(category.name.toStdString());
        EXPECT_EQ(category.iconCode, *iconCodeForName(u"sell")) << "the pickers were left alone";
        EXPECT_EQ(category.colorValue, 0xFF1976D2);
    }
    // Rows come sorted by name, here the same order as the saves, so front and back also match the
    // oldest and newest audit rows.
    EXPECT_EQ(model.rows().front().name, "Alquiler");
    const QString id = model.rows().front().id;
    EXPECT_EQ(audits(),
              (QStringList{"create " + id + " Alquiler", "create " + model.rows().back().id + " Viáticos"}));
    EXPECT_EQ(model.countText(), "2 categorías");
}

TEST_F(ExpenseCategoriesTest, AnEditKeepsTheCreationTimeAndStoresTheKeywordLookOfARowWithoutOne) {
    addCategory("c1", "Alquiler");
    waitForCategories(1);
    EXPECT_EQ(model.countText(), "1 categorías");
    const SqlValue createdAt = column("created_at", "c1");
    form.startEdit(model.categoryAt(0));
    // The form shows a keyword look for this row, but filling that in does not count as a change
    // by the user.
    EXPECT_FALSE(form.dirty());
    // The added space makes a change to save, and trimming gives "Alquiler" again. The row's own
    // name must not be refused as a duplicate.
    form.setName("Alquiler ");
    ASSERT_EQ(save(), "");
    EXPECT_EQ(dao::integerValue(column("icon_code", "c1")), 0xF109);
    // This is also the default colour, so it cannot show by itself that the keywords were used;
    // the icon check above does that.
    EXPECT_EQ(dao::integerValue(column("color_value", "c1")), 0xFF1976D2);
    EXPECT_EQ(dao::textValue(column("name", "c1")), "Alquiler");
    EXPECT_EQ(column("created_at", "c1"), createdAt);
    EXPECT_EQ(audits(), QStringList{"update c1 Alquiler"});
}

TEST_F(ExpenseCategoriesTest, RefusedSavesKeepTheirValuesAndWriteNothing) {
    addCategory("c1", "Alquiler");
    waitForCategories(1);
    const struct {
        QString name;
        // False for the blank name, which the form stops before any write; true for the duplicate
        // and the 101-character name, which come back through failed().
        bool refusedByTheStore;
    } cases[] = {{"   ", false}, {"Alquiler", true}, {QString(101, QChar('x')), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        form.startNew();
        form.setName(c.name);
        const QString failure = save();
        if (c.refusedByTheStore) {
            EXPECT_FALSE(failure.isEmpty());
            EXPECT_NE(failure, "(nothing written)");
        } else {
            EXPECT_EQ(failure, "(nothing written)");
            EXPECT_EQ(form.nameError(), "El nombre es obligatorio");
        }
        EXPECT_EQ(form.name(), c.name);
        EXPECT_TRUE(form.dirty());
    }
    // The one row is the one inserted by SQL at the start, which left no audit row either.
    EXPECT_EQ(scope.db.count("expense_categories"), 1);
    EXPECT_TRUE(audits().isEmpty());
    form.startNew();
    form.setName("alquiler");
    EXPECT_EQ(save(), "") << "names differ by case";
}

TEST_F(ExpenseCategoriesTest, ADeleteIsAuditedWithTheNameAndNobodySignedInLeavesNoAuditRow) {
    addCategory("c1", "Luz");
    addCategory("c2", "Agua");
    waitForCategories(2);
    // One spy counts both deletions, so the second wait below asks for two signals in total.
    QSignalSpy deleted(&model, &ExpenseCategoriesModel::deleted);
    model.deleteCategory("c1");
    ASSERT_TRUE(test::waitForSignals(deleted));
    waitForCategories(1);
    EXPECT_EQ(audits(), QStringList{"delete c1 Luz"});
    EXPECT_EQ(scope.journal("expenseCategory").size(), 1u) << "a server PC's clients hear of it";

    // Without a signed-in user the delete and the save still succeed, and the audit list stays as
    // it was.
    scope.users.signOut();
    model.deleteCategory("c2");
    ASSERT_TRUE(test::waitForSignals(deleted, 2));
    form.startNew();
    form.setName("Gas");
    ASSERT_EQ(save(), "");
    EXPECT_EQ(audits(), QStringList{"delete c1 Luz"});
}

TEST_F(ExpenseCategoriesTest, AFailedDeleteIsReportedAndKeepsTheRow) {
    addCategory("c1", "Luz");
    waitForCategories(1);
    // The trigger makes SQLite abort each delete on this table, so the failure comes from the
    // database itself.
    scope.db.execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON expense_categories "
                                    "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    QSignalSpy failed(&model, &ExpenseCategoriesModel::failed);
    model.deleteCategory("c1");
    ASSERT_TRUE(test::waitForSignals(failed));
    EXPECT_FALSE(model.deleting());
    EXPECT_EQ(model.count(), 1);
    EXPECT_TRUE(audits().isEmpty());
}

TEST_F(ExpenseCategoriesTest, TheSearchFoldsAccentsInMemory) {
    for (const auto& [id, name] : {std::pair{"c1", "Viáticos"}, {"c2", "Alquiler"}, {"c3", "Luz"}})
        addCategory(id, name);
    waitForCategories(3);
    const struct {
        const char* query;
        QStringList names;
    } cases[] = {{"viaticos", {"Viáticos"}},
                 {"L", {"Alquiler", "Luz"}},
                 {"", {"Alquiler", "Luz", "Viáticos"}},
                 {"zz", {}}};
    for (const auto& c : cases) {
        // The rows are read right after the query is set, with no wait, so the filter has to work
        // at once on rows already loaded. "L" finds "Alquiler" by a letter inside the word,
        // whatever its case.
        model.setQuery(QString::fromUtf8(c.query));
        QStringList names;
        for (const ExpenseCategory& category : model.rows())
            names << category.name;
        EXPECT_EQ(names, c.names) << c.query;
    }
}

TEST_F(ExpenseCategoriesTest, TheBadgeLooksUpTheExactNameElseItsKeywords) {
    // Without a state there is nothing to look up, and the result is marked plain.
    EXPECT_TRUE(ExpenseCategoryLooks::of(nullptr, "Alquiler").value("plain").toBool());
    // The stored look differs from the keyword one on purpose: 61239 is 0xEF37 and 4281558681 is
    // 0xFF336699. The exact name must return these, while "alquiler" in lower case falls back to
    // 0xF109.
    scope.db.execute(QStringLiteral("INSERT INTO expense_categories (id, name, icon_code, color_value) "
                                    "VALUES ('c1', 'Alquiler', 61239, 4281558681)"));
    waitForCategories(1);
    const QVariantMap stored = ExpenseCategoryLooks::of(&state, "Alquiler");
    EXPECT_FALSE(stored.value("plain").toBool());
    EXPECT_EQ(stored.value("iconCode").toLongLong(), 61239);
    EXPECT_EQ(stored.value("color").value<QColor>().rgba(), 4281558681u);
    const QVariantMap other = ExpenseCategoryLooks::of(&state, "alquiler");
    EXPECT_EQ(other.value("iconCode").toLongLong(), 0xF109);
    EXPECT_EQ(other.value("color").value<QColor>().rgba(), 0xFF1976D2u)
        << "the keyword colour, not the stored one";
}

TEST_F(ExpenseCategoriesTest, TheSelectorShowsNoErrorUntilTouched) {
    // Declared before the harness and the window, so it outlives the QML that is bound to it.
    FormControl control(QString(), {validators::required()});
    test::ScreenHarness harness;
    // The warnings are shared by all harnesses, so they are cleared to let the last check speak
    // for this test alone.
    test::ScreenHarness::warnings().clear();
    const auto window = harness.show(
        "import Brixo.ExpenseCategories",
        "ExpenseCategorySelector { objectName: 'selector'; width: 400; control: selectorControl; "
        "state: selectorState; commands: selectorCommands }",
        {{QStringLiteral("selectorControl"), QVariant::fromValue<QObject*>(&control)},
         {QStringLiteral("selectorState"), QVariant::fromValue<QObject*>(&state)},
         {QStringLiteral("selectorCommands"), QVariant::fromValue<QObject*>(&commands)}},
        {420, 200});
    ASSERT_TRUE(window);
    QQuickItem* error = test::ScreenHarness::findNamed(window->contentItem(), "expenseCategorySelectorError");
    QQuickItem* selector = test::ScreenHarness::findNamed(window->contentItem(), "selector");
    ASSERT_TRUE(error && selector);
    EXPECT_FALSE(control.valid()) << "empty, so the rule is broken from the start";
    EXPECT_FALSE(error->isVisible()) << "an untouched field shows no message";
    EXPECT_FALSE(selector->property("showsError").toBool());

    control.setTouched(true);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("La categoría es obligatoria"));

    // An untyped parameter of a QML function is a QVariant, so the argument must be passed as one
    // for the call to be found.
    QMetaObject::invokeMethod(selector, "take", Q_ARG(QVariant, QStringLiteral("Luz")));
    EXPECT_EQ(control.value().toString(), QStringLiteral("Luz"));
    EXPECT_FALSE(error->isVisible()) << "a picked category clears it";
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
        << test::ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo
