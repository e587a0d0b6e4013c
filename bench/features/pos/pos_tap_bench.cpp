// The counter screen (wide layout, 1280 x 800, software renderer) over 5,000 products with 4 recipe lines
// and one 200 KB picture each, on a server PC. One iteration is a tap on the first product of the catalogue:
// it reserves a unit, which changes the products and ingredients tables, so the catalogue is emitted again.
//
// Measured per tap:
// - ui_ms: the UI thread's busy time (the sum of the events it handled) from the tap to the first frame
//   after both the cart and the catalogue showed the change; the database worker's time is not in it;
// - wall_ms: the same span in real time (it includes the worker re-reading the catalogue);
// - kept_delegates: 1 when every cart line other than the tapped one kept its delegate object.
#include "app/cart_pos_port.h"
#include "core/export/save_file_requests.h"
#include "core/notifications/notification_center.h"
#include "core/services/comanda_service.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/app_database/app_database.h"
#include "data/converters/images_list_converter.h"
#include "data/database/connection.h"
#include "data/providers/currency_state.h"
#include "data/providers/repository_providers.h"
#include "data/providers/tax_state.h"
#include "data/repositories/areas_repository.h"
#include "data/repositories/cart_repository.h"
#include "data/repositories/comandas_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/pre_sale_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sales_repository.h"
#include "data/repositories/working_turn_repository.h"
#include "features/barcode/barcode_action_service.h"
#include "features/barcode/barcode_ports.h"
#include "features/cart/active_cart_comandas_model.h"
#include "features/cart/cart_notifier.h"
#include "features/pos/pos_services.h"
#include "features/pos/ticket_printer.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_BarcodePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_CartPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_CatalogueSearchPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_PosPlugin)

namespace {

using namespace brixo;

constexpr int productCount = 5000;
constexpr int ingredientCount = 200;
constexpr int recipeLines = 4;
constexpr int otherLines = 3;
const QString userId = QStringLiteral("bench-user");

// Counts the time the UI thread spends handling events while a measurement runs.
class TimedApplication : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (!m_measuring || m_depth > 0)
            return QGuiApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer timer;
        timer.start();
        const bool handled = QGuiApplication::notify(receiver, event);
        m_busyNs += timer.nsecsElapsed();
        --m_depth;
        return handled;
    }
    void startMeasuring() {
        m_busyNs = 0;
        m_measuring = true;
    }
    qint64 stopMeasuring() {
        m_measuring = false;
        return m_busyNs;
    }

private:
    bool m_measuring = false;
    int m_depth = 0;
    qint64 m_busyNs = 0;
};

TimedApplication& application() {
    static int argc = 1;
    static char name[] = "pos_tap_bench";
    static char* argv[] = {name, nullptr};
    static TimedApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickStyle::setStyle(QStringLiteral("Material"));
        return new TimedApplication(argc, argv);
    }();
    return *app;
}

// A picture of noise, so that it stays about 200 KB once compressed.
QByteArray noisePicture() {
    QImage image(260, 260, QImage::Format_RGB888);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < image.width() * 3; ++x)
            line[x] = uchar(random.bounded(256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void seed(Connection& c) {
    const QByteArray images = ImagesListConverter::toSql({noisePicture()});
    c.transaction([&] {
        c.execute(QStringLiteral("INSERT INTO users (id, name, password) VALUES (?, 'Bench', 'x')"),
                  {userId});
        for (int i = 0; i < ingredientCount; ++i)
            c.execute(QStringLiteral("INSERT INTO ingredients (id, name, code, unitary_price_buy, stock, "
                                     "stock_min, unit) VALUES (?, ?, ?, 1, 1e12, 0, 'g')"),
                      {QStringLiteral("i%1").arg(i), QStringLiteral("Ingrediente %1").arg(i),
                       QStringLiteral("ING-%1").arg(i)});
        for (int p = 0; p < productCount; ++p) {
            c.execute(QStringLiteral("INSERT INTO products (id, name, code, stock, unitary_price_buy, "
                                     "unitary_price_sell, images, created_at) "
                                     "VALUES (?, ?, ?, 1000000000, 1, 2.5, ?, ?)"),
                      {QStringLiteral("p%1").arg(p), QStringLiteral("Producto %1").arg(p),
                       QStringLiteral("PRD-%1").arg(p, 5, 10, QLatin1Char('0')), images,
                       qint64(1700000000 + p)});
            for (int l = 0; l < recipeLines; ++l)
                c.execute(QStringLiteral("INSERT INTO product_ingredients (product_id, ingredient_id, "
                                         "quantity) VALUES (?, ?, 0.25)"),
                          {QStringLiteral("p%1").arg(p),
                           QStringLiteral("i%1").arg((p + l * 51) % ingredientCount)});
        }
    });
}

// A server PC's services with a signed-in cashier's cart and the counter screen over them.
struct Counter {
    QTemporaryDir directory;
    AppDatabase database{directory.path()};
    OperationModeHolder mode;
    SignedInUserHolder users;
    AuditService audit{database, users};
    SyncInterceptor interceptor{database, audit, mode};
    RepositoryProviders repositories{database, interceptor, mode};
    SyncModeNotifier syncMode;
    MemorySyncSettings settings;
    MemoryAuthSession auth{syncMode, settings};
    MemoryWorkingTurnSource turns;
    TaxState taxes{repositories};
    CurrencyState currencies{repositories};
    NotificationCenter notifications;
    SaveFileRequests saveFiles;
    ComandaService comandas{[this] { return repositories.comandasRepository(); }, auth, mode, interceptor,
                            audit};
    CartNotifier cart{CartServices{[this] { return cartRepositories(); }, auth, turns, taxes, mode,
                                   interceptor, audit, comandas, notifications}};
    ActiveCartComandasModel cartComandas{cart, [this] { return repositories.comandasRepository(); }};
    LogBarcodeFeedback feedback;
    RecordingTicketPrinter printer;
    CartPosPort port{cart};
    BarcodeActionService barcodes{database, port, feedback};
    PosServices pos{port, repositories, auth, printer};
    QQmlPropertyMap scope;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QAbstractItemModel* search = nullptr;
    QQuickItem* products = nullptr;
    QQuickItem* panel = nullptr;

    Counter() {
        mode.setMode(SyncOperationMode::server);
        database.database().runSync(seed);
        users.signIn({userId, QStringLiteral("Bench"), UserRole::cashier});
        auth.signIn(UserViewModel{userId, QStringLiteral("Bench"), UserRole::cashier, {}, {}, {}});
        const std::pair<const char*, QObject*> entries[] = {{"cart", &cart},
                                                            {"activeCartComandas", &cartComandas},
                                                            {"signIn", &auth},
                                                            {"currencies", &currencies},
                                                            {"repositories", &repositories},
                                                            {"saveFiles", &saveFiles},
                                                            {"barcodeActions", &barcodes},
                                                            {"pos", &pos}};
        for (const auto& [name, object] : entries)
            scope.insert(QLatin1String(name), QVariant::fromValue(object));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.rootContext()->setContextProperty(QStringLiteral("benchScope"), &scope);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Brixo.Pos\n"
                          "ApplicationWindow { visible: true; width: 1280; height: 800\n"
                          "  PosView { anchors.fill: parent; scope: benchScope } }",
                          QUrl(QStringLiteral("qrc:/pos_tap_bench.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!window)
            qFatal("%s", qPrintable(component.errorString()));
        products = window->findChild<QQuickItem*>(QStringLiteral("posProducts"));
        panel = window->findChild<QQuickItem*>(QStringLiteral("posCartPanel"));
        search = products ? products->property("search").value<QAbstractItemModel*>() : nullptr;
        waitUntil([&] { return cart.hasData() && search && search->rowCount() == productCount; }, 120000);
        for (int p = 1; p <= otherLines; ++p)
            tap(p);
        waitUntil([&] { return cart.queue().pending() == 0; }, 60000);
    }

    CartRepositories cartRepositories() {
        return CartRepositories{repositories.cartRepository(),       repositories.preSaleRepository(),
                                repositories.productRepository(),    repositories.comandasRepository(),
                                repositories.customerRepository(),   repositories.areasRepository(),
                                repositories.ingredientRepository(), repositories.salesRepository(),
                                repositories.workingTurnRepository()};
    }

    static void waitUntil(const std::function<bool()>& done, int timeoutMs) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // What the catalogue's tap handler does with the row.
    void tap(int row) { QMetaObject::invokeMethod(products, "productTapped", Q_ARG(int, row)); }

    [[nodiscard]] qint64 quantityOfFirst() const {
        const CartInstanceViewModel shown = cart.data()->activeInstance();
        const CartItemViewModel* line = shown.lineOf(QStringLiteral("p%1").arg(productCount - 1));
        return line ? line->quantity : 0;
    }

    // The panel's line delegates by product id.
    [[nodiscard]] QHash<QString, QQuickItem*> lineDelegates() const {
        QHash<QString, QQuickItem*> delegates;
        auto* lines = panel ? panel->findChild<QQuickItem*>(QStringLiteral("cartLines")) : nullptr;
        auto* content = lines ? lines->property("contentItem").value<QQuickItem*>() : nullptr;
        if (!content)
            return delegates;
        for (QQuickItem* item : content->childItems()) {
            const QVariant id = item->property("productId");
            if (id.isValid())
                delegates.insert(id.toString(), item);
        }
        return delegates;
    }
};

void BM_TapAddsAProductOverTheCatalogue(benchmark::State& state) {
    TimedApplication& app = application();
    Counter counter;
    if (!counter.search || counter.search->rowCount() != productCount) {
        state.SkipWithError("the catalogue did not load");
        return;
    }
    double uiMs = 0;
    double wallMs = 0;
    bool keptDelegates = true;
    for (auto _ : state) {
        const qint64 before = counter.quantityOfFirst();
        const QHash<QString, QQuickItem*> delegates = counter.lineDelegates();
        bool catalogueEmitted = false;
        bool framed = false;
        const QMetaObject::Connection reset = QObject::connect(
            counter.search, &QAbstractItemModel::modelReset, [&] { catalogueEmitted = true; });
        const QMetaObject::Connection changed = QObject::connect(
            counter.search, &QAbstractItemModel::dataChanged, [&] { catalogueEmitted = true; });
        const QMetaObject::Connection frame =
            QObject::connect(counter.window.get(), &QQuickWindow::frameSwapped, [&] {
                if (catalogueEmitted && counter.quantityOfFirst() > before)
                    framed = true;
            });
        QElapsedTimer wall;
        wall.start();
        app.startMeasuring();
        counter.tap(0);
        Counter::waitUntil([&] { return framed; }, 60000);
        const qint64 busy = app.stopMeasuring();
        wallMs += double(wall.nsecsElapsed()) / 1e6;
        uiMs += double(busy) / 1e6;
        QObject::disconnect(reset);
        QObject::disconnect(changed);
        QObject::disconnect(frame);
        if (!framed) {
            state.SkipWithError("no frame showed the tap");
            return;
        }
        const QHash<QString, QQuickItem*> after = counter.lineDelegates();
        for (auto entry = delegates.cbegin(); entry != delegates.cend(); ++entry)
            if (entry.key() != QStringLiteral("p%1").arg(productCount - 1) &&
                after.value(entry.key()) != entry.value())
                keptDelegates = false;
        if (delegates.size() < otherLines)
            keptDelegates = false;
    }
    const double taps = double(state.iterations());
    state.counters["ui_ms"] = uiMs / taps;
    state.counters["wall_ms"] = wallMs / taps;
    state.counters["kept_delegates"] = keptDelegates ? 1 : 0;
}
BENCHMARK(BM_TapAddsAProductOverTheCatalogue)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
