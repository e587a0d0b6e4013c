/*
 * Runs the catalogue's search models, category navigator, exports and ingredient deletion against
 * a database filled by each test. A model gets its chooser and repositories, loads its list on a
 * worker, and the fixture's settle brings that list to the test's thread. Filters then act on the
 * list already held, so names can be compared right after a filter call, while a database write
 * needs a settle first. Lists come with the latest creation time first, so the rows expected run
 * opposite to the order in which a test adds them. The last test covers the pure layout functions
 * and needs no data.
 */
#include "catalogue_search_fixture.h"
#include "core/components/memory_images.h"
#include "core/icons/app_icons.h"
#include "core/icons/icon_search.h"
#include "core/icons/icon_table.h"
#include "core/l10n/l10n.h"
#include "data/database/connection.h"
#include "data/repositories/product_category_repository.h"
#include "data/repositories/product_repository.h"
#include "features/catalogue_search/catalogue_item_actions.h"
#include "features/catalogue_search/catalogue_search_layout.h"
#include "features/catalogue_search/category_navigator_model.h"
#include "features/catalogue_search/ingredient_search_model.h"
#include "features/catalogue_search/product_search_model.h"
#include "signal_waits.h"
#include "xlsx_reader.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace brixo {
namespace {

using test::CatalogueSearchFixture;
using test::ProductSeed;

// Reads through the role interface, as a view would, so the result keeps row order and an empty
// model gives an empty list.
QStringList namesOf(const CatalogueItemsModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.index(row).data(InventoryItemListModel::NameRole).toString());
    return names;
}

QStringList labelsOf(const CategoryNavigatorModel& model) {
    QStringList labels;
    for (int row = 0; row < model.rowCount(); ++row)
        labels.append(model.index(row).data(CategoryNavigatorModel::LabelRole).toString());
    return labels;
}

// Gives back all highlighted rows rather than the first, so a test can tell no selection and a
// double one apart from the single row it expects.
QList<int> selectedRows(const CategoryNavigatorModel& model) {
    QList<int> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row).data(CategoryNavigatorModel::SelectedRole).toBool())
            rows.append(row);
    return rows;
}

// An export may end before the call returns: a signal already caught counts.
bool signalled(QSignalSpy& spy) {
    return test::waitForSignals(spy);
}

// A file that cannot be opened gives the same empty array as an empty file, so it is the callers'
// cell checks that have to notice.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One row of a written workbook, A to the last column given.
QStringList sheetRow(const test::XlsxSheet& sheet, int row, int columns) {
    // Column 0 of row 2 becomes the key "A2". The letters hold for 26 columns, after which 'A' +
    // column leaves the alphabet. A cell that was not written reads as an empty string, which is
    // why the heading checks ask for one column too many and expect "" there.
    QStringList values;
    for (int column = 0; column < columns; ++column)
        values.append(sheet.cells.value(QChar('A' + column) + QString::number(row)).value);
    return values;
}

class CatalogueSearchTest : public testing::Test {
protected:
    // The language is shared by the whole process and the product export test leaves it on German,
    // so it is set again before each test. The navigator's "All" and "No category" depend on it.
    void SetUp() override { setCurrentLanguage(AppLanguage::en); }

    // A search over the fixture's data, once its first list arrived.
    template <class Model> std::unique_ptr<Model> search(bool showInactive = false) {
        // The mode and the chooser are in place before setRepositories starts the loading, so the
        // first list is already made for the right mode. The if constexpr leaves the
        // setShowInactive call out for other models, where the argument has no effect.
        auto model = std::make_unique<Model>();
        if constexpr (std::is_same_v<Model, ProductSearchModel>)
            model->setShowInactive(showInactive);
        model->setChooser(&fixture.chooser);
        model->setRepositories(&fixture.repositories);
        fixture.settle();
        return model;
    }

    // The models hold pointers into this fixture. They are locals of the test bodies, so they are
    // gone before the fixture is.
    CatalogueSearchFixture fixture;
};

// Expects a query to match any part of the name or code as typed, spaces included: two spaces find
// "Agua  mineral" alone, one space finds "Té verde" as well. "f-00" lies inside CAF-001, and also
// inside CAF-004, which stays out while inactive products are hidden.
TEST_F(CatalogueSearchTest, ProductQueriesMatchNameOrCodeBlindToCaseAndAccents) {
    fixture.addProducts({{"p1", "Café", "CAF-001"},
                         {"p2", "Agua  mineral", "AG-2"},
                         {"p3", "Té verde", "TV-9"},
                         {"p4", "Cafecito", "CAF-004", false}});
    const std::vector<std::tuple<bool, QString, QStringList>> cases{
        {false, "", {"Té verde", "Agua  mineral", "Café"}},
        {false, "cafe", {"Café"}},
        {false, "CAFE", {"Café"}},
        {false, "café", {"Café"}},
        {false, "f-00", {"Café"}},
        {false, "  ", {"Agua  mineral"}},
        {false, " ", {"Té verde", "Agua  mineral"}},
        {true, "cafe", {"Cafecito", "Café"}},
        {true, "", {"Cafecito", "Té verde", "Agua  mineral", "Café"}},
    };
    // The mode is fixed when a model is made, so each mode gets its own model and runs the cases
    // marked for it.
    for (const bool showInactive : {false, true}) {
        auto model = search<ProductSearchModel>(showInactive);
        // Fatal ends the whole run at the first broken model rule, such as a wrong row range in a
        // change signal, instead of only logging it.
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        for (const auto& [inactive, query, names] : cases) {
            if (inactive != showInactive)
                continue;
            model->setQuery(query);
            EXPECT_EQ(namesOf(*model), names) << query.toStdString() << " inactive " << inactive;
        }
    }
}

// The navigator puts its two fixed rows first and the categories after them by name, so Bebidas is
// row 2 and Comida row 3 although Comida was added first.
TEST_F(CatalogueSearchTest, CategorySelectionAndTheNavigatorFollowTheCategories) {
    fixture.addCategory("c-food", "Comida");
    fixture.addCategory("c-drink", "Bebidas");
    fixture.addProducts({{"p1", "Pan", "P1", true, QString("c-food")},
                         {"p2", "Jugo", "P2", true, QString("c-drink")},
                         {"p3", "Vela", "P3"}});
    auto model = search<ProductSearchModel>();
    CategoryNavigatorModel navigator;
    QAbstractItemModelTester tester(&navigator, QAbstractItemModelTester::FailureReportingMode::Fatal);
    navigator.setSearch(model.get());
    navigator.setRepositories(&fixture.repositories);
    fixture.settle();
    EXPECT_EQ(labelsOf(navigator), QStringList({"All", "No category", "Bebidas", "Comida"}));
    EXPECT_EQ(selectedRows(navigator), QList<int>{0});

    // Starts away from row 0, which is selected already, and ends on it, so the last step shows
    // that "All" lifts a filter again.
    const std::vector<std::pair<int, QStringList>> choices{
        {1, {"Vela"}}, {3, {"Pan"}}, {2, {"Jugo"}}, {0, {"Vela", "Jugo", "Pan"}}};
    for (const auto& [row, names] : choices) {
        // No settle follows: the list and the highlight must both have changed by the time choose
        // returns.
        navigator.choose(row);
        EXPECT_EQ(namesOf(*model), names) << row;
        EXPECT_EQ(selectedRows(navigator), QList<int>{row});
    }

    // Deleting the selected category empties the list and highlights nothing; its products join "No
    // category".
    navigator.choose(3);
    (void)test::resultOf(fixture.repositories.productCategoryRepository()->deleteById("c-food"));
    // The deletion has to reach both models. The search keeps the deleted id as its filter instead
    // of falling back to "All", so nothing matches and no row can be highlighted.
    fixture.settle();
    EXPECT_EQ(labelsOf(navigator), QStringList({"All", "No category", "Bebidas"}));
    EXPECT_TRUE(namesOf(*model).isEmpty());
    EXPECT_TRUE(selectedRows(navigator).isEmpty());
    // Pan lost its category with the deletion, so it now passes this filter beside Vela, which had
    // none from the start.
    navigator.choose(1);
    EXPECT_EQ(namesOf(*model), QStringList({"Vela", "Pan"}));
}

// Covers the three sources of an icon: c1 has no stored code and goes by its name, c2 has a code
// outside the icon table and gets the first app icon, c3 keeps its stored code. Colours follow the
// stored value when there is one and the name otherwise.
TEST_F(CatalogueSearchTest, NavigatorIconsComeFromTheStoredCodeOrTheName) {
    // The result is dereferenced at once, so the name has to exist in the icon table.
    const qint64 coffee = *iconCodeForName(u"coffee");
    fixture.addCategory("c1", "Bebidas frías");
    fixture.addCategory("c2", "Marca", -5, 0xFF112233);
    fixture.addCategory("c3", "Postres", coffee);
    CategoryNavigatorModel navigator;
    navigator.setRepositories(&fixture.repositories);
    fixture.settle();
    // Two fixed rows and three categories. The cases below index rows 2 to 4, so a wrong count
    // ends the test here.
    ASSERT_EQ(navigator.rowCount(), 5);
    // Row 2 is stored as "Bebidas frías" but expected under the lower-case name, so the choice of
    // icon must not depend on case. The colour 0xFF112233 is read as ARGB: opaque, red 0x11, green
    // 0x22, blue 0x33.
    const std::vector<std::tuple<int, qint64, QColor>> cases{
        {2, productCategoryIconForName("bebidas frías"),
         QColor::fromRgba(productCategoryColorForName("Bebidas frías"))},
        {3, appIcons().first().icon, QColor::fromRgba(0xFF112233)},
        {4, coffee, QColor::fromRgba(productCategoryColorForName("Postres"))},
    };
    for (const auto& [row, icon, color] : cases) {
        EXPECT_EQ(navigator.index(row).data(CategoryNavigatorModel::IconCodeRole).toLongLong(), icon) << row;
        EXPECT_EQ(navigator.index(row).data(CategoryNavigatorModel::ColorRole).value<QColor>(), color) << row;
    }
    // Ties the name lookup to a definite icon. Without this line, row 2 would only show that the
    // navigator and the lookup agree with each other.
    EXPECT_EQ(productCategoryIconForName("bebidas frías"), *iconCodeForName(u"local_drink"));
    EXPECT_EQ(navigator.index(0).data(CategoryNavigatorModel::IconNameRole).toString(), "apps");
    EXPECT_EQ(navigator.index(1).data(CategoryNavigatorModel::IconNameRole).toString(), "label_off");
}

TEST_F(CatalogueSearchTest, AFailingCategoryListLeavesAnEmptyNavigatorAndAWorkingSearch) {
    fixture.addProducts({{"p1", "Pan", "P1"}});
    // Done before a model loads, so the first read of the categories fails while the products
    // table stays whole.
    fixture.scope.db.execute("ALTER TABLE product_categories RENAME TO gone");
    auto model = search<ProductSearchModel>();
    CategoryNavigatorModel navigator;
    navigator.setSearch(model.get());
    navigator.setRepositories(&fixture.repositories);
    fixture.settle();
    EXPECT_TRUE(navigator.failed());
    // After a failure even the two fixed rows are absent; the search beside it must still list its
    // products.
    EXPECT_EQ(navigator.rowCount(), 0);
    EXPECT_EQ(namesOf(*model), QStringList({"Pan"}));
}

// With no query there is no offer, even though the catalogue is empty. "X-1" then finds nothing
// and brings the offer, and a product added with that code takes it away again while the query
// stands.
TEST_F(CatalogueSearchTest, TheCreateOfferNeedsATypedQueryThatFindsNothing) {
    auto model = search<ProductSearchModel>();
    EXPECT_FALSE(model->offersCreate());
    model->setQuery("X-1");
    EXPECT_TRUE(model->offersCreate());
    fixture.addProducts({{"p1", "Pan", "X-1"}});
    fixture.settle();
    EXPECT_FALSE(model->offersCreate());
}

// What the views of a search were told of the lists that came since it started.
struct Heard {
    // Resets and moves count signals, inserted and removed count rows, and a row reported as
    // changed twice is listed twice.
    int resets = 0;
    int inserted = 0;
    int removed = 0;
    int moved = 0;
    QList<int> changedRows;
    // Compares all the fields, so an expected value that names just one of them also demands that
    // nothing else was reported.
    bool operator==(const Heard&) const = default;
};

// GoogleTest finds this through the namespace of Heard, so it has to stay beside the type.
// Failures then show the counts in words instead of raw bytes.
void PrintTo(const Heard& heard, std::ostream* out) {
    *out << "resets " << heard.resets << ", inserted " << heard.inserted << ", removed " << heard.removed
         << ", moved " << heard.moved << ", changed rows";
    for (const int row : heard.changedRows)
        *out << ' ' << row;
}

// The connections capture this and are not cut by the listener, so it must stay where it was made
// and outlast the model's last signal.
class Listener {
public:
    explicit Listener(QAbstractItemModel& model) {
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++heard.resets; });
        // Both ends of the range count: first 2 and last 2 is one row, hence the + 1.
        QObject::connect(
            &model, &QAbstractItemModel::rowsInserted,
            [this](const QModelIndex&, int first, int last) { heard.inserted += last - first + 1; });
        QObject::connect(
            &model, &QAbstractItemModel::rowsRemoved,
            [this](const QModelIndex&, int first, int last) { heard.removed += last - first + 1; });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, [this] { ++heard.moved; });
        // One signal may cover several rows, so the range is spread into single row numbers that a
        // test can compare.
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& first, const QModelIndex& last) {
                             for (int row = first.row(); row <= last.row(); ++row)
                                 heard.changedRows.append(row);
                         });
    }
    // Hands over what was heard and starts from nothing, so the next call covers only the changes
    // made in between.
    Heard take() { return std::exchange(heard, {}); }

private:
    Heard heard;
};

TEST_F(CatalogueSearchTest, ANewListTellsTheViewsOnlyOfTheRowsItChanged) {
    fixture.addIngredient("i1", "Harina", "H1");
    fixture.addProducts({{"p1", "Pan", "P1"}, {"p2", "Vela", "V2"}, {"p3", "Torta", "T3"}});
    fixture.scope.db.addRecipeLine("p1", "i1", 0.5);
    fixture.scope.db.addRecipeLine("p3", "i1", 0.25);
    auto model = search<ProductSearchModel>();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    Listener listener(*model);
    // Goes through the repository, since the reservation has to take from the product and from its
    // recipe's ingredients; the other changes are plain SQL.
    const std::function<void()> reservePan = [this] {
        EXPECT_TRUE(test::resultOf(fixture.repositories.productRepository()->reserveStock("p1", 2)));
    };
    // Only builds the write; the SQL runs when the loop calls it. The pointer is kept, not the
    // text, so it must be given string literals.
    const auto run = [this](const char* sql) { return [this, sql] { fixture.scope.db.execute(sql); }; };
    // The cases build on one another and cannot be reordered. They start from Torta, Vela, Pan in
    // rows 0 to 2; once Vela is gone and Sal has come in on top, Torta stands in row 1, and its
    // early creation time moves it to the end.
    const struct {
        const char* change;
        std::function<void()> write;
        Heard heard;
        QStringList names;
    } cases[] = {
        // Torta's recipe holds the flour Pan took, but no row shows a recipe.
        {"a reservation", reservePan, {.changedRows = {2}}, {"Torta", "Vela", "Pan"}},
        {"a rename",
         run("UPDATE products SET name = 'Pan integral' WHERE id = 'p1'"),
         {.changedRows = {2}},
         {"Torta", "Vela", "Pan integral"}},
        {"a product made inactive",
         run("UPDATE products SET active = 0 WHERE id = 'p2'"),
         {.removed = 1},
         {"Torta", "Pan integral"}},
        {"a new product",
         [this] {
             fixture.addProducts({{"p4", "Sal", "S4"}});
         },
         {.inserted = 1},
         {"Sal", "Torta", "Pan integral"}},
        {"an older creation time",
         run("UPDATE products SET created_at = 1 WHERE id = 'p3'"),
         {.moved = 1},
         {"Sal", "Pan integral", "Torta"}},
    };
    for (const auto& each : cases) {
        each.write();
        fixture.settle();
        EXPECT_EQ(listener.take(), each.heard) << each.change;
        EXPECT_EQ(namesOf(*model), each.names) << each.change;
    }
    // The held products are the new ones, recipes included.
    EXPECT_EQ(model->productAt(1).stock, 8);
    ASSERT_TRUE(model->productAt(2).ingredients);
    // The flour starts at 2.5 and two Pan take 0.5 each, leaving 1.5. Torta's copy must show it
    // too, although its row was not reported as changed. Pan's own stock went from 10 to 8.
    EXPECT_EQ(model->productAt(2).ingredients->first().ingredient.stock, 1.5);

    // A filter change shows its list anew.
    model->setQuery("pan");
    // The reset is heard without a settle, so it has to happen inside setQuery.
    EXPECT_EQ(listener.take(), Heard{.resets = 1});
    EXPECT_EQ(namesOf(*model), QStringList({"Pan integral"}));
}

TEST_F(CatalogueSearchTest, ListsMadeMeanwhileShowTheLatestUnderTheFiltersAsTheyStand) {
    fixture.addProducts({{"p1", "Pan", "P1"}, {"p2", "Vela", "V2"}, {"p3", "Torta", "T3"}});
    auto model = search<ProductSearchModel>();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    Listener listener(*model);
    // Leaves the new list waiting in this thread's event queue. The test then decides when the
    // model gets it, which settle would not allow.
    const auto write = [this](const char* sql) {
        fixture.scope.db.execute(sql);
        // The worker has re-read the list and posted it, nothing more.
        fixture.scope.db.run([](Connection&) {});
    };
    // The first list is being made when the next two come; the last one is shown.
    write("UPDATE products SET name = 'Pan 1' WHERE id = 'p1'");
    // Delivers the queued calls of this model alone. It takes the posted list and begins its work
    // on it, but the outcome is not handled yet, so the writes below come in between.
    QCoreApplication::sendPostedEvents(model.get(), QEvent::MetaCall);
    write("UPDATE products SET name = 'Pan 2' WHERE id = 'p1'");
    write("UPDATE products SET active = 0 WHERE id = 'p2'");
    fixture.settle();
    EXPECT_EQ(namesOf(*model), QStringList({"Torta", "Pan 2"}));
    // Overtaken lists must not cost the views their state, so even here the changes arrive as row
    // signals.
    EXPECT_EQ(listener.take().resets, 0);
    EXPECT_EQ(model->productAt(1).name, "Pan 2");

    // A query typed while a list is being made: the list shown is the new one under the query.
    write("UPDATE products SET name = 'Pan tostado' WHERE id = 'p1'");
    QCoreApplication::sendPostedEvents(model.get(), QEvent::MetaCall);
    // The list under way was begun without this query, so showing it as it was begun would bring
    // Torta back.
    model->setQuery("pan");
    fixture.settle();
    EXPECT_EQ(namesOf(*model), QStringList({"Pan tostado"}));
    model->setQuery("");
    EXPECT_EQ(namesOf(*model), QStringList({"Torta", "Pan tostado"}));

    // A list coming while loading again after a mode change is the new mode's.
    write("UPDATE products SET active = 1 WHERE id = 'p2'");
    QCoreApplication::sendPostedEvents(model.get(), QEvent::MetaCall);
    // Starts the loading again while the list from the write above is still on its way. Afterwards
    // the model must have left its loading state and show Vela again.
    emit fixture.repositories.repositoriesChanged();
    fixture.settle();
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(namesOf(*model), QStringList({"Torta", "Vela", "Pan tostado"}));
}

TEST_F(CatalogueSearchTest, APictureIsReadByIdOnceItsRowIsShownAndAgainWhenItChanges) {
    fixture.addProducts({{"p1", "Pan", "P1"}, {"p2", "Vela", "V2"}});
    const QByteArray red = test::pictureOf(Qt::red);
    const QByteArray blue = test::pictureOf(Qt::blue);
    fixture.setPicture("p1", red);
    auto model = search<ProductSearchModel>();
    const auto source = [&model](int row) {
        return model->index(row).data(InventoryItemListModel::ImageSourceRole).toUrl();
    };
    // Pictures that were not read and a product without pictures both give an empty list here, so
    // HasImagesRole is needed to tell them apart.
    const auto pictures = [&model](int row) {
        QList<QByteArray> bytes;
        for (const PlatformImage& image : model->productAt(row).images.value_or(QList<PlatformImage>()))
            bytes.append(image.bytes);
        return bytes;
    };
    // The list itself carries no picture; the row knows it has one.
    EXPECT_TRUE(pictures(1).isEmpty());
    EXPECT_TRUE(model->index(1).data(InventoryItemListModel::HasImagesRole).toBool());
    EXPECT_FALSE(model->index(0).data(InventoryItemListModel::HasImagesRole).toBool());
    EXPECT_EQ(source(0), QUrl());

    // Connected before row 1 is first asked for its source. That request finds nothing yet and
    // sets off the reading, whose end is then heard as one change of row 1.
    Listener listener(*model);
    EXPECT_EQ(source(1), QUrl());
    fixture.settle();
    EXPECT_EQ(listener.take(), Heard{.changedRows = {1}});
    EXPECT_EQ(source(1), MemoryImages::sourceFor(red));
    EXPECT_EQ(pictures(1), QList<QByteArray>{red});

    // A new picture: the row shows the one before until the new one is read.
    fixture.setPicture("p1", blue);
    // Two settles are needed for a new picture: after the first the list is new but the old source
    // still stands, after the second the new bytes are there.
    fixture.settle();
    EXPECT_EQ(source(1), MemoryImages::sourceFor(red));
    EXPECT_TRUE(pictures(1).isEmpty());
    fixture.settle();
    EXPECT_EQ(source(1), MemoryImages::sourceFor(blue));
    EXPECT_EQ(pictures(1), QList<QByteArray>{blue});

    // Without its pictures, the row has none to show.
    fixture.scope.db.execute("UPDATE products SET images = '[]' WHERE id = 'p1'");
    // One settle is enough this time, as there is no picture left to read.
    fixture.settle();
    EXPECT_EQ(source(1), QUrl());
    EXPECT_FALSE(model->index(1).data(InventoryItemListModel::HasImagesRole).toBool());
}

// Each product tests one reason to be left out: p3 matches the query but has no category, p4 has
// the category but not the name. p2 is inactive and is written because this search shows inactive
// products.
TEST_F(CatalogueSearchTest, ProductExportWritesTheShownRowsInOrder) {
    fixture.addCategory("c1", "Comida");
    fixture.addProducts({{"p1", "Pan blanco", "P1", true, QString("c1")},
                         {"p2", "Pan dulce", "P2", false, QString("c1")},
                         {"p3", "Pan sin categoría", "P3"},
                         {"p4", "Vela", "V4", true, QString("c1")}});
    fixture.chooser.path = fixture.folder.filePath("products.xlsx");
    auto model = search<ProductSearchModel>(true);
    model->select(ProductCategorySelection::byCategory("c1"));
    model->setQuery("pan");
    // The export writes what is shown, so the search must have answered first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 2; }, test::loadedWaitMs));
    // Only the headings follow the language. The decimal point, the "Sí" and "No" and the start of
    // the file name are the same in German.
    for (const auto language : {AppLanguage::en, AppLanguage::de}) {
        setCurrentLanguage(language);
        // A new spy for each pass, so that the end of the export before is not taken for this one.
        QSignalSpy finished(model.get(), &CatalogueItemsModel::exportFinished);
        model->exportAs(CatalogueItemsModel::Xls);
        ASSERT_TRUE(signalled(finished));
        const auto sheet = test::readFirstSheet(fileBytes(*fixture.chooser.path));
        const auto& texts = l10nForLanguage(language);
        EXPECT_EQ(sheetRow(sheet, 1, 10),
                  QStringList({texts.sId(), texts.sNombre2(), texts.productCodeLabel(), texts.sPrecioCompra(),
                               texts.sPrecioVenta(), texts.sStock(), texts.sStockMin(),
                               texts.productDescriptionLabel(), texts.sActivo(), ""}));
        EXPECT_EQ(sheetRow(sheet, 2, 9),
                  QStringList({"p2", "Pan dulce", "P2", "1.5", "3.25", "10", "2", "", "No"}));
        EXPECT_EQ(sheetRow(sheet, 3, 9),
                  QStringList({"p1", "Pan blanco", "P1", "1.5", "3.25", "10", "2", "", "Sí"}));
        // Row 1 holds the headings and two products follow, so a filled A4 would mean that a row
        // outside the filters was written.
        EXPECT_FALSE(sheet.cells.contains("A4"));
        EXPECT_TRUE(fixture.chooser.lastName.startsWith("productos_"));
    }

    QSignalSpy pdfDone(model.get(), &CatalogueItemsModel::exportFinished);
    model->exportAs(CatalogueItemsModel::Pdf);
    ASSERT_TRUE(signalled(pdfDone));
    EXPECT_TRUE(fixture.chooser.lastName.startsWith("productos_"));
    EXPECT_TRUE(fixture.chooser.lastName.endsWith(".pdf"));
}

TEST_F(CatalogueSearchTest, AFailedExportIsReportedWithTheErrorText) {
    // The folder "missing" does not exist, so the chooser's answer is accepted and the writing is
    // what fails.
    fixture.chooser.path = fixture.folder.filePath("missing/products.xlsx");
    auto model = search<IngredientSearchModel>();
    QSignalSpy failed(model.get(), &CatalogueItemsModel::exportFailed);
    model->exportAs(CatalogueItemsModel::Xls);
    ASSERT_TRUE(signalled(failed));
    EXPECT_TRUE(failed.first().first().toString().startsWith("Error: cannot write"))
        << failed.first().first().toString().toStdString();
    // A failure has to end the exporting state as well.
    EXPECT_FALSE(model->exporting());
}

TEST_F(CatalogueSearchTest, IngredientSearchesByNameOnlyWithSeparateQueries) {
    fixture.addIngredient("i1", "Azúcar", "AZ-1");
    fixture.addIngredient("i2", "Harina", "HAR-2");
    auto first = search<IngredientSearchModel>();
    auto second = search<IngredientSearchModel>();
    QAbstractItemModelTester tester(first.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // "rin" shows that the middle of a name matches. "har-2" is Harina's code and still finds
    // nothing, unlike in the product search.
    const std::vector<std::pair<QString, QStringList>> cases{
        {"", {"Harina", "Azúcar"}}, {"AZUCAR", {"Azúcar"}}, {"rin", {"Harina"}}, {"har-2", {}}};
    for (const auto& [query, names] : cases) {
        first->setQuery(query);
        EXPECT_EQ(namesOf(*first), names) << query.toStdString();
    }
    // The last case left "har-2" standing without a hit, hence the offer. The second model has its
    // own query and still lists everything.
    EXPECT_TRUE(first->offersCreate());
    EXPECT_EQ(namesOf(*second), QStringList({"Harina", "Azúcar"}));
    EXPECT_TRUE(second->query().isEmpty());

    fixture.chooser.path = fixture.folder.filePath("ingredients.xlsx");
    // Both names contain an "a", so the sheet holds two rows, Harina first.
    first->setQuery("a");
    QSignalSpy finished(first.get(), &CatalogueItemsModel::exportFinished);
    first->exportAs(CatalogueItemsModel::Xls);
    ASSERT_TRUE(signalled(finished));
    const auto sheet = test::readFirstSheet(fileBytes(*fixture.chooser.path));
    const auto& texts = currentL10n();
    EXPECT_EQ(sheetRow(sheet, 1, 9), QStringList({texts.sId(), texts.sNombre2(), texts.productCodeLabel(),
                                                  texts.sPrecioCompra(), texts.sStock(), texts.sStockMin(),
                                                  texts.sUnidad(), texts.productDescriptionLabel(), ""}));
    EXPECT_EQ(sheetRow(sheet, 2, 8),
              QStringList({"i2", "Harina", "HAR-2", "0.5", "2.5", "1", "kilogram (kg)", ""}));
    EXPECT_EQ(sheetRow(sheet, 3, 1), QStringList({"i1"}));
    EXPECT_TRUE(fixture.chooser.lastName.startsWith("ingredientes_"));
}

TEST_F(CatalogueSearchTest, AnIngredientInARecipeIsNotDeleted) {
    fixture.addIngredient("i1", "Harina", "H1");
    fixture.addIngredient("i2", "Sal", "S2");
    fixture.addProducts({{"p1", "Pan", "P1"}});
    fixture.scope.db.addRecipeLine("p1", "i1", 0.2);
    auto model = search<IngredientSearchModel>();
    CatalogueItemActions actions(fixture.commands);
    QSignalSpy finished(&actions, &CatalogueItemActions::deleteFinished);
    actions.deleteIngredient("i1");
    ASSERT_TRUE(signalled(finished));
    EXPECT_FALSE(finished.last().at(1).toBool());
    // Compares the whole list, so one notice and no other may have been given.
    EXPECT_EQ(fixture.notices, QStringList({currentL10n().sNoSePuedeEliminarElIngredientePorqueEsta()}));
    actions.deleteIngredient("i2");
    // The spy has counted since before the first deletion, so the second one is complete at two
    // signals.
    ASSERT_TRUE(test::waitForSignals(finished, 2));
    EXPECT_TRUE(finished.last().at(1).toBool());
    fixture.settle();
    EXPECT_EQ(namesOf(*model), QStringList({"Harina"}));
}

// 600 itself belongs to the side panel, and 599.5 must not be rounded up to it. The flag of
// categoryPanelWidth means collapsed: 72 pixels instead of 220.
TEST(CatalogueSearchLayout, TheSidePanelNeedsSixHundredPixels) {
    const std::vector<std::pair<double, bool>> cases{{599, false}, {599.5, false}, {600, true}, {1280, true}};
    for (const auto& [width, side] : cases)
        EXPECT_EQ(usesCategorySidePanel(width), side) << width;
    EXPECT_EQ(categoryPanelWidth(false), 220);
    EXPECT_EQ(categoryPanelWidth(true), 72);
}

} // namespace
} // namespace brixo
