/*
 * Tests the category rules, list model and form in C++, without any QML. The rules are called
 * directly; the model and form share one set of commands over a test database. A save goes from
 * the form through the commands to the database, and the model then reloads by itself, so tests
 * wait with waitForCategories before reading it. Stored values and audit entries are read back by
 * SQL, independently of the classes under test.
 */
#include "core/icons/icon_search.h"
#include "core/l10n/l10n.h"
#include "data/providers/repository_providers.h"
#include "data/records/product_category.h"
#include "data/repositories/sync_test_scope.h"
#include "features/product_categories/product_categories_list_model.h"
#include "features/product_categories/product_category_commands.h"
#include "features/product_categories/product_category_form.h"
#include "features/product_categories/product_category_rules.h"
#include "signal_waits.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// A name of only spaces, tabs or line breaks counts as blank, while " x " passes with its spaces.
TEST(ProductCategoryRulesTest, NameCheckAndTheIconAndColourARowShows) {
    setCurrentLanguage(AppLanguage::en);
    const struct {
        const char* name;
        const char* error;
    } names[] = {{"", "Name is required"},
                 {"   ", "Name is required"},
                 {"\t\n", "Name is required"},
                 {"Bebidas", ""},
                 {" x ", ""}};
    for (const auto& c : names)
        EXPECT_EQ(categoryNameError(c.name), c.error) << c.name;

    // A null icon or colour is derived from the name, and a name without a match, such as "Zzz",
    // gets the same icon as an empty one. A stored value wins over the name, even 0: the last row
    // must show 0 and 0, so the rule has to test for presence, not for a nonzero value.
    const struct {
        const char* name;
        std::optional<qint64> icon;
        std::optional<qint64> color;
        qint64 shownIcon;
        qint64 shownColor;
    } rows[] = {
        {"Bebidas frías", std::nullopt, std::nullopt, productCategoryIconForName("bebida"), 0xFF0288D1},
        {"Otros", std::nullopt, std::nullopt, productCategoryIconForName("otro"), 0xFF9E9E9E},
        {"Zzz", std::nullopt, std::nullopt, productCategoryIconForName(""), 0xFF1976D2},
        {"Bebidas", 62124, 0xFF388E3C, 62124, 0xFF388E3C},
        {"Bebidas", 0, 0, 0, 0},
    };
    for (const auto& c : rows) {
        ProductCategory category{};
        category.name = c.name;
        category.iconCode = c.icon;
        category.colorValue = c.color;
        EXPECT_EQ(categoryIconCode(category), c.shownIcon) << c.name;
        EXPECT_EQ(categoryColorValue(category), c.shownColor) << c.name;
    }
}

class ProductCategoriesScreenTest : public testing::Test {
protected:
    // Waiting for the empty list here finishes the first load, so later waits see only the changes
    // a test makes. The form gets its commands through the property system, as QML would set them.
    ProductCategoriesScreenTest() {
        setCurrentLanguage(AppLanguage::en);
        model.setCommands(&commands);
        form.setProperty("commands", QVariant::fromValue(&commands));
        waitForCategories(0);
    }

    // A count of 0 is also what a model shows before its first load, so loading has to be over as
    // well. The failure prints the count it stopped at.
    void waitForCategories(int count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.loading() && model.count() == count; }, test::loadedWaitMs))
            << model.count();
    }
    // The failure's message, empty after a save.
    [[nodiscard]] QString save() {
        // Both spies exist before submit, so a signal sent during the call itself is not lost.
        QSignalSpy saved(&form, &ProductCategoryForm::saved);
        QSignalSpy failed(&form, &ProductCategoryForm::failed);
        form.submit();
        // No signal and not busy means the form refused the input at once. Returning a text of its
        // own avoids waiting for the timeout and keeps a refusal apart from a save, which returns
        // an empty string.
        if (saved.isEmpty() && failed.isEmpty() && !form.busy())
            return QStringLiteral("(nothing written)");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty() || !failed.isEmpty(); }, test::loadedWaitMs));
        return failed.isEmpty() ? QString() : failed.front().front().toString();
    }
    // Table and column names cannot be bound as SQL parameters, so they are put into the text and
    // only the id is bound. A null column comes back as std::monostate.
    [[nodiscard]] SqlValue column(const char* table, const char* name, const QString& id) {
        return scope.db.scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(QLatin1String(name), QLatin1String(table)),
            {id});
    }
    // Counts entries of every action on categories, so tests compare totals: a create and then an
    // edit give 1 and 2.
    [[nodiscard]] qint64 audits() {
        return dao::integerValue(scope.db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE entity_type = 'productCategory'")));
    }
    // Writes straight to the table, past the commands, so it leaves no audit entry and the icon
    // and colour stay null.
    void addCategory(const char* id, const char* name) {
        scope.db.execute(QStringLiteral("INSERT INTO product_categories (id, name) VALUES (?, ?)"),
                         {QString::fromLatin1(id), QString::fromUtf8(name)});
    }

    // Order matters: the model and form use commands, so they are declared after it and destroyed
    // before it, and the tester needs the finished model. In Fatal mode the tester aborts the run
    // when the model breaks the item model contract, for instance with wrong row signals.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    ProductCategoryCommands commands{providers};
    ProductCategoriesListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    ProductCategoryForm form;
};

TEST_F(ProductCategoriesScreenTest, ListIsByNameWithItsCount) {
    // Neither the insert order nor the id order matches the name order, so a list that is not
    // sorted by name fails.
    for (const auto& [id, name] : {std::pair{"c1", "Postres"}, {"c2", "Bebidas"}, {"c3", "Comidas"}})
        addCategory(id, name);
    waitForCategories(3);
    EXPECT_EQ(model.countText(), "3 categories");
    QStringList names;
    for (const auto& category : model.categories())
        names << category.name;
    EXPECT_EQ(names, (QStringList{"Bebidas", "Comidas", "Postres"}));
}

TEST_F(ProductCategoriesScreenTest, ANewCategoryKeepsThePickersOfTheEmptyNameAndOneAuditEntry) {
    form.startNew();
    // The outer spaces are trimmed on the way to the database, where "Bebidas" is expected.
    form.setName("  Bebidas  ");
    EXPECT_FALSE(form.editing());
    ASSERT_EQ(save(), "");
    waitForCategories(1);
    // The id is made during the save, so it is taken from the reloaded model.
    const QString id = model.categories().front().id;
    EXPECT_EQ(dao::textValue(column("product_categories", "name", id)), "Bebidas");
    // The pickers were left alone: the defaults of the empty name, not the ones "Bebidas" suggests.
    EXPECT_EQ(dao::integerValue(column("product_categories", "icon_code", id)),
              productCategoryIconForName(""));
    // The rule for "Bebidas" would give 0xFF0288D1 instead, so this value shows that typing a name
    // does not move the pickers.
    EXPECT_EQ(dao::integerValue(column("product_categories", "color_value", id)), 0xFF1976D2);
    EXPECT_EQ(audits(), 1) << "the repository's report audits the create; the dialog adds none";
    EXPECT_FALSE(form.dirty());

    // The second save runs on the same form and must add exactly one more audit entry.
    form.startEdit(model.categoryAt(0));
    form.setName("Bebidas calientes");
    ASSERT_EQ(save(), "");
    EXPECT_EQ(audits(), 2);
}

TEST_F(ProductCategoriesScreenTest, ABlankNameShowsItsMessageAndWritesNothing) {
    form.startNew();
    form.setName("   ");
    EXPECT_EQ(save(), "(nothing written)");
    EXPECT_EQ(form.nameError(), "Name is required");
    EXPECT_EQ(scope.db.count("product_categories"), 0);
}

// The form takes the derived icon and colour as its starting values, so they do not count as
// changes. Saving still writes them, and from then on the row has its own values, which no longer
// follow the name.
TEST_F(ProductCategoriesScreenTest, ARowWithoutIconAndColourIsShownAndSavedWithTheDerivedOnes) {
    addCategory("c1", "Postres");
    waitForCategories(1);
    const QModelIndex row = model.index(0);
    EXPECT_EQ(row.data(ProductCategoriesListModel::IconCodeRole).toLongLong(),
              productCategoryIconForName("Postres"));
    EXPECT_EQ(row.data(ProductCategoriesListModel::ColorValueRole).toLongLong(), 0xFFC2185B);

    form.startEdit(model.categoryAt(0));
    EXPECT_EQ(form.iconCode(), productCategoryIconForName("Postres"));
    EXPECT_EQ(form.colorValue(), 0xFFC2185B);
    EXPECT_FALSE(form.dirty()) << "closing an unchanged edit asks nothing";
    ASSERT_EQ(save(), "");
    EXPECT_EQ(dao::integerValue(column("product_categories", "icon_code", "c1")),
              productCategoryIconForName("Postres"));
    EXPECT_EQ(dao::integerValue(column("product_categories", "color_value", "c1")), 0xFFC2185B);
    // The insert gave no created_at, yet the row must have one after the save.
    EXPECT_FALSE(std::holds_alternative<std::monostate>(column("product_categories", "created_at", "c1")));
}

TEST_F(ProductCategoriesScreenTest, PickingAColourOrIconMakesTheEditDirty) {
    addCategory("c1", "Postres");
    waitForCategories(1);
    // The plus turns each lambda into a plain function pointer; lambdas have distinct types and
    // could not share one initializer list. startEdit resets the form on each pass, so every kind
    // of change is judged alone.
    for (const auto pick : {+[](ProductCategoryForm& f) { f.setColorValue(0xFF388E3C); },
                            +[](ProductCategoryForm& f) { f.setIconCode(62124); },
                            +[](ProductCategoryForm& f) { f.setName("Postres!"); }}) {
        form.startEdit(model.categoryAt(0));
        EXPECT_FALSE(form.dirty());
        pick(form);
        EXPECT_TRUE(form.dirty());
    }
}

TEST_F(ProductCategoriesScreenTest, ADuplicateOrTooLongNameFailsWithTheErrorMessageAndKeepsTheValues) {
    addCategory("c1", "Bebidas");
    waitForCategories(1);
    // " Bebidas " equals the existing name once trimmed, and 101 characters is too long. Neither
    // is blank, so both get past the form's own check and fail in the save, which reports through
    // the failed signal.
    for (const QString& name : {QStringLiteral(" Bebidas "), QString(101, QLatin1Char('x'))}) {
        form.startNew();
        form.setName(name);
        form.setColorValue(0xFF388E3C);
        const QString message = save();
        EXPECT_TRUE(message.startsWith("Error: ")) << message.toStdString();
        // The name is compared untrimmed: a failed save must leave the typed text as it was.
        EXPECT_EQ(form.name(), name);
        EXPECT_TRUE(form.dirty()) << "the dialog stays open with its changes";
    }
    EXPECT_EQ(scope.db.count("product_categories"), 1);
    EXPECT_EQ(audits(), 0);
}

TEST_F(ProductCategoriesScreenTest, DeletingLeavesItsProductsWithoutCategoryAndOthersUntouched) {
    addCategory("c1", "Bebidas");
    addCategory("c2", "Postres");
    for (const char* id : {"p1", "p2", "p3"})
        scope.db.addProduct(id, 1);
    // A fixed updated_at makes it visible if the delete touches the products it detaches.
    scope.db.execute(
        "UPDATE products SET category_id = 'c1', updated_at = 1700000000 WHERE id IN ('p1', 'p2')");
    scope.db.execute("UPDATE products SET category_id = 'c2' WHERE id = 'p3'");
    waitForCategories(2);

    QSignalSpy deleted(&model, &ProductCategoriesListModel::deleted);
    model.deleteCategory("c1");
    // The signal reports the delete, but the list reloads separately, so its count is awaited on
    // its own.
    ASSERT_TRUE(test::waitForSignals(deleted));
    waitForCategories(1);
    for (const char* id : {"p1", "p2"}) {
        // The products stay and only lose their category: p1 and p2 become null, p3 keeps c2, and
        // the count remains 3.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(column("products", "category_id", id))) << id;
        EXPECT_EQ(dao::integerValue(column("products", "updated_at", id)), 1700000000) << id;
    }
    EXPECT_EQ(dao::textValue(column("products", "category_id", "p3")), "c2");
    EXPECT_EQ(scope.db.count("products"), 3);
}

TEST_F(ProductCategoriesScreenTest, AFailedDeleteOrSaveReportsTheErrorMessage) {
    addCategory("c1", "Bebidas");
    waitForCategories(1);
    // A client PC without its server connection cannot reach the categories.
    scope.mode.setMode(SyncOperationMode::client);
    // The mode changes only after the list has loaded, so the model still holds c1 when the delete
    // fails. Both spies are set up first to show that failed comes and deleted does not.
    QSignalSpy failed(&model, &ProductCategoriesListModel::failed);
    QSignalSpy deleted(&model, &ProductCategoriesListModel::deleted);
    model.deleteCategory("c1");
    ASSERT_TRUE(test::waitForSignals(failed));
    EXPECT_TRUE(failed.front().front().toString().startsWith("Error: "));
    EXPECT_TRUE(deleted.isEmpty());

    // The save takes the same commands and has to fail in the same way, leaving the one seeded
    // row.
    form.startNew();
    form.setName("Postres");
    EXPECT_TRUE(save().startsWith("Error: "));
    EXPECT_EQ(scope.db.count("product_categories"), 1);
    EXPECT_EQ(audits(), 0) << "nothing was written, so nothing is audited";
}

} // namespace
} // namespace brixo
