// The product editor from its creation to the first frame that shows it, editing a product with a 20-line
// recipe and one without, in the same run. Each iteration builds a fresh dialog in a window that stays.
#include "core/components/inventory_item_view_model.h"
#include "core/notifications/notification_center.h"
#include "data/providers/catalogue_commands.h"
#include "data/providers/catalogue_editing.h"
#include "data/providers/currency_state.h"
#include "data/providers/point_of_sale_ports.h"
#include "support/local_bench_scope.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <chrono>

// Times a QML dialog from creation to first visible frame and reports that as the benchmark's
// manual time. main builds one EditorFixture and publishes it through the file-level pointer, so
// the window, engine and compiled component are shared by the iterations, while firstFrame creates
// and deletes a dialog on each call. firstFrame connects to the window's render signals, opens the
// dialog and spins a local event loop until a frame containing it is swapped. The benchmark
// function passes it a product with 0 or 20 recipe lines and stops with an error if no such frame
// came.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ProductsPlugin)

namespace {

using namespace brixo;

constexpr int recipeLines = 20;

// CatalogueCommands needs a cart port; these coroutines finish at once, so no cart work is
// involved.
class NoCarts : public OpenCartUpdates {
public:
    QCoro::Task<> refreshProductInCart(ProductViewModel) override { co_return; }
    QCoro::Task<> clearAreaForCartItems(QString) override { co_return; }
};

// A server PC's catalogue: the ingredients of the recipe, and the services the editor reaches.
struct EditorFixture : bench::LocalBenchScope {
    EditorFixture() {
        // Same count, price, stock and unit as the recipe lines that product() makes; keep the two
        // in step.
        insertIngredients(recipeLines, 1.25, 100, QStringLiteral("kg"));
        window.resize(1280, 800);
        window.show();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        component.setData("import Brixo.Products\nProductEditorDialog {}",
                          QUrl(QStringLiteral("qrc:/bench.qml")));
    }

    static ProductViewModel product(int lines) {
        ProductViewModel product;
        product.id = QStringLiteral("p1");
        product.name = QStringLiteral("Pastel");
        product.code = QStringLiteral("7501");
        // The cost of the recipe at one unit per line: 20 lines give 1.25 * 20 = 25, and 0 lines
        // give 0 with an empty recipe.
        product.unitaryPriceBuy = 1.25 * lines;
        product.unitaryPriceSell = 40;
        product.stock = 10;
        QList<ProductIngredientsModel> recipe;
        for (int i = 0; i < lines; ++i) {
            IngredientViewModel ingredient;
            ingredient.id = QStringLiteral("i%1").arg(i);
            ingredient.name = QStringLiteral("Ingrediente %1").arg(i);
            ingredient.code = QStringLiteral("ING-%1").arg(i);
            ingredient.unitaryPriceBuy = 1.25;
            ingredient.unit = UnitType::kg;
            ingredient.stock = 100;
            recipe.append({ingredient, 1});
        }
        product.ingredients = recipe;
        return product;
    }

    // Declaration order matters: commands, currencies and editing take references to members above
    // them, and the component must be destroyed before its engine.
    NotificationCenter notifications;
    NoCarts carts;
    CatalogueCommands commands{repositories, database, notifications, carts};
    CurrencyState currencies{repositories};
    CatalogueEditing editing{repositories, commands, currencies};
    QQuickWindow window;
    QQmlEngine engine;
    QQmlComponent component{&engine};
};

// Built in main, after the application and before the benchmarks run, and gone before the application.
EditorFixture* current = nullptr;

// Seconds from the dialog's creation to the swap of the first frame synchronised while it was shown.
double firstFrame(EditorFixture& f, const QVariant& product) {
    const auto start = std::chrono::steady_clock::now();
    auto* dialog = f.component.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue<QObject*>(f.window.contentItem())},
         {QStringLiteral("services"), QVariant::fromValue<QObject*>(&f.editing)}});
    bool shownAtSync = false;
    // Stays at the clock's epoch if the wait times out, so the result is negative and the caller's
    // check for seconds <= 0 catches it.
    std::chrono::steady_clock::time_point shown;
    QEventLoop loop;
    // Visibility is read just before the scene is synchronised, because that state is what the
    // coming frame draws; a swap alone could belong to a frame prepared before the dialog opened.
    const auto sync = QObject::connect(
        &f.window, &QQuickWindow::beforeSynchronizing, &f.window,
        [&] { shownAtSync = dialog->property("visible").toBool(); }, Qt::DirectConnection);
    const auto swap = QObject::connect(&f.window, &QQuickWindow::frameSwapped, &f.window, [&] {
        if (!shownAtSync)
            return;
        shown = std::chrono::steady_clock::now();
        loop.quit();
    });
    // Called only after both handlers are connected, so the first frame with the dialog cannot be
    // missed.
    QMetaObject::invokeMethod(dialog, "openEdit", Q_ARG(QVariant, product));
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // The window outlives this call and the handlers capture locals by reference, so both must go
    // before the settling loop can render again and before the dialog is deleted.
    QObject::disconnect(sync);
    QObject::disconnect(swap);
    // The editor's reads of ingredients and choices end before the dialog goes.
    QEventLoop settle;
    QTimer::singleShot(50, &settle, &QEventLoop::quit);
    settle.exec();
    delete dialog;
    // Uses the moment stored at the swap, so the settling wait and the deletion are not counted.
    return std::chrono::duration<double>(shown - start).count();
}

void BM_ProductEditorFirstFrame(benchmark::State& state) {
    EditorFixture& f = *current;
    const QVariant product = QVariant::fromValue(EditorFixture::product(int(state.range(0))));
    for (auto _ : state) {
        const double seconds = firstFrame(f, product);
        if (seconds <= 0) {
            state.SkipWithError("no frame showed the editor");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ProductEditorFirstFrame)
    ->Arg(0)
    ->Arg(recipeLines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The platform and render loop are read from the environment when Qt starts, so they are set
    // before the application exists; the basic loop renders on the GUI thread.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QSG_RENDER_LOOP", "basic");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    EditorFixture fixture;
    current = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
