// The counter screen (wide layout, 1280 x 800, software renderer) over 5,000 products with 4 recipe lines
// and one 200 KB picture each, on a server PC. One iteration is a tap on the first product of the catalogue:
// it reserves a unit, which changes the products and ingredients tables, so the catalogue is emitted again.
//
// Measured per tap, as the median over the taps with their least and greatest:
// - ui_ms: the UI thread's busy time (the tap's own handling and the sum of the events it handled) from the
//   tap to the first frame after both the cart and the catalogue showed the change; the database worker's
//   time is not in it, but every frame rendered meanwhile is;
// - wall_ms: the same span in real time (it includes the worker re-reading the catalogue);
// - tap_ui_ms: the UI thread's busy time from the tap to the very next frame;
// - longest_block_ms: the longest single event (or the tap itself) in the span of ui_ms: a block over 16 ms
//   drops frames; the label names the receiver of the longest of all;
// - emission_ui_ms: the UI time of the catalogue's re-emission: its delivery, the events that changed its
//   rows and the frame after them;
// - line_delegates_found: the fewest cart line delegates found before a tap (the tapped line's included;
//   the list builds only the lines in view);
// - kept_delegates: 1 when every line delegate found, other than the tapped line's, kept its object (and
//   more than one was found);
// - kept_cards: 1 when every catalogue card shown kept its delegate object, the tapped one's included.
#include "app/cart_pos_port.h"
#include "core/components/inventory_item_list_model.h"
#include "core/components/memory_images.h"
#include "core/export/save_file_requests.h"
#include "data/converters/images_list_converter.h"
#include "data/database/connection.h"
#include "data/database/heap_tuning.h"
#include "data/providers/currency_state.h"
#include "features/barcode/barcode_action_service.h"
#include "features/barcode/barcode_ports.h"
#include "features/cart/active_cart_comandas_model.h"
#include "features/pos/pos_services.h"
#include "features/pos/ticket_printer.h"
#include "quick_item_lookup.h"
#include "support/cart_bench_services.h"
#include "support/smoke_run.h"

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
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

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

// Fifty on a smoke run.
const int productCount = bench::fixtureSize(5000, 50);
constexpr int ingredientCount = 200;
constexpr int recipeLines = 4;
constexpr int otherLines = 3;
const QString userId = QStringLiteral("bench-user");

// Records each event the UI thread handles while a measurement runs: its time, its receiver's class and
// what happened inside it (a frame, the catalogue's delivery or change).
class TimedApplication : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;

    enum Mark { frameMark = 1, shownMark = 2, deliveryMark = 4, changeMark = 8 };
    struct Event {
        qint64 ns = 0;
        int marks = 0;
        const char* receiver = "";
    };

    bool notify(QObject* receiver, QEvent* event) override {
        if (!m_measuring || m_depth > 0)
            return QGuiApplication::notify(receiver, event);
        ++m_depth;
        m_marks = receiver == m_catalogue ? deliveryMark : 0;
        const char* receiverClass = receiver->metaObject()->className();
        QElapsedTimer timer;
        timer.start();
        const bool handled = QGuiApplication::notify(receiver, event);
        m_events.push_back({timer.nsecsElapsed(), m_marks, receiverClass});
        --m_depth;
        return handled;
    }
    // The catalogue's model: events sent to it are its deliveries.
    void watchCatalogue(QObject* catalogue) { m_catalogue = catalogue; }
    void mark(int marks) {
        if (m_measuring && m_depth > 0)
            m_marks |= marks;
    }
    void startMeasuring(qint64 tapNs) {
        m_events.assign(1, Event{tapNs, 0, "tap"});
        m_measuring = true;
    }
    std::vector<Event> stopMeasuring() {
        m_measuring = false;
        return std::move(m_events);
    }

private:
    bool m_measuring = false;
    int m_depth = 0;
    int m_marks = 0;
    QObject* m_catalogue = nullptr;
    std::vector<Event> m_events;
};

// What one tap cost the UI thread, from its events.
struct TapCost {
    double uiMs = 0;
    double tapUiMs = 0;
    double longestBlockMs = 0;
    const char* longestReceiver = "";
    double emissionUiMs = 0;

    explicit TapCost(const std::vector<TimedApplication::Event>& events) {
        qint64 total = 0;
        qint64 toFirstFrame = 0;
        bool framed = false;
        qint64 longest = 0;
        qint64 emission = 0;
        bool emissionFramed = true;
        for (const auto& event : events) {
            total += event.ns;
            if (!framed)
                toFirstFrame += event.ns;
            framed = framed || (event.marks & TimedApplication::frameMark);
            if (event.ns > longest) {
                longest = event.ns;
                longestReceiver = event.receiver;
            }
            if (event.marks & (TimedApplication::deliveryMark | TimedApplication::changeMark)) {
                emission += event.ns;
                emissionFramed = !(event.marks & TimedApplication::changeMark);
            } else if (!emissionFramed && (event.marks & TimedApplication::frameMark)) {
                emission += event.ns;
                emissionFramed = true;
            }
            if (event.marks & TimedApplication::shownMark)
                break;
        }
        uiMs = double(total) / 1e6;
        tapUiMs = double(toFirstFrame) / 1e6;
        longestBlockMs = double(longest) / 1e6;
        emissionUiMs = double(emission) / 1e6;
    }
};

TimedApplication& application() {
    static int argc = 1;
    static char name[] = "pos_tap_bench";
    static char* argv[] = {name, nullptr};
    static TimedApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // As the application's main does, before any thread starts.
        keepFreedHeapForReuse();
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
struct Counter : bench::ServerBenchScope {
    TaxState taxes{repositories};
    CurrencyState currencies{repositories};
    SaveFileRequests saveFiles;
    CartNotifier cart{bench::cartServicesOf(*this, taxes)};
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
        database.database().runSync(seed);
        signIn(UserViewModel{userId, QStringLiteral("Bench"), UserRole::cashier, {}, {}, {}});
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
        MemoryImages::install(engine);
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
        // The shown cards read their pictures.
        waitUntil([] { return false; }, 2000);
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
        // Through the visual tree: the list sits in a component of its own file.
        QQuickItem* lines = test::findNamedItem(panel, QStringLiteral("cartLines"));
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

    // The catalogue's card delegates by product name.
    [[nodiscard]] QHash<QString, QQuickItem*> cardDelegates() const {
        QHash<QString, QQuickItem*> cards;
        collectCards(products, cards);
        return cards;
    }
    static void collectCards(QQuickItem* item, QHash<QString, QQuickItem*>& cards) {
        if (!item)
            return;
        if (item->property("isProduct").isValid() && item->property("index").isValid())
            cards.insert(item->property("name").toString(), item);
        for (QQuickItem* child : item->childItems())
            collectCards(child, cards);
    }

    [[nodiscard]] QString stockShownFirst() const {
        return search->index(0, 0).data(InventoryItemListModel::StockChipRole).toString();
    }
};

struct Spread {
    double median = 0;
    double least = 0;
    double greatest = 0;
};

Spread spreadOf(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

void BM_TapAddsAProductOverTheCatalogue(benchmark::State& state) {
    TimedApplication& app = application();
    Counter counter;
    if (!counter.search || counter.search->rowCount() != productCount) {
        state.SkipWithError("the catalogue did not load");
        return;
    }
    app.watchCatalogue(counter.search);
    // The catalogue's changes mark the event they happen in (outside a measurement, nothing).
    const auto markChange = [&app] { app.mark(TimedApplication::changeMark); };
    QObject::connect(counter.search, &QAbstractItemModel::dataChanged, markChange);
    QObject::connect(counter.search, &QAbstractItemModel::rowsInserted, markChange);
    QObject::connect(counter.search, &QAbstractItemModel::rowsRemoved, markChange);
    QObject::connect(counter.search, &QAbstractItemModel::rowsMoved, markChange);
    QObject::connect(counter.search, &QAbstractItemModel::modelReset, markChange);
    std::vector<double> uiMs;
    std::vector<double> wallMs;
    std::vector<double> tapUiMs;
    std::vector<double> longestMs;
    std::vector<double> emissionMs;
    const char* longestReceiver = "";
    double longestOfAll = 0;
    int linesFound = otherLines + 1;
    bool keptDelegates = true;
    bool keptCards = true;
    for (auto _ : state) {
        const qint64 before = counter.quantityOfFirst();
        const QString stockBefore = counter.stockShownFirst();
        const QHash<QString, QQuickItem*> delegates = counter.lineDelegates();
        const QHash<QString, QQuickItem*> cards = counter.cardDelegates();
        bool framed = false;
        const QMetaObject::Connection frame =
            QObject::connect(counter.window.get(), &QQuickWindow::frameSwapped, [&] {
                app.mark(TimedApplication::frameMark);
                if (!framed && counter.stockShownFirst() != stockBefore &&
                    counter.quantityOfFirst() > before) {
                    framed = true;
                    app.mark(TimedApplication::shownMark);
                }
            });
        QElapsedTimer wall;
        wall.start();
        // The tap is a direct call, outside the events the application counts.
        QElapsedTimer tapping;
        tapping.start();
        counter.tap(0);
        app.startMeasuring(tapping.nsecsElapsed());
        Counter::waitUntil([&] { return framed; }, 60000);
        const TapCost cost(app.stopMeasuring());
        wallMs.push_back(double(wall.nsecsElapsed()) / 1e6);
        QObject::disconnect(frame);
        if (!framed) {
            state.SkipWithError("no frame showed the tap");
            return;
        }
        uiMs.push_back(cost.uiMs);
        tapUiMs.push_back(cost.tapUiMs);
        longestMs.push_back(cost.longestBlockMs);
        emissionMs.push_back(cost.emissionUiMs);
        if (cost.longestBlockMs > longestOfAll) {
            longestOfAll = cost.longestBlockMs;
            longestReceiver = cost.longestReceiver;
        }
        const QHash<QString, QQuickItem*> after = counter.lineDelegates();
        linesFound = std::min(linesFound, int(delegates.size()));
        for (auto entry = delegates.cbegin(); entry != delegates.cend(); ++entry)
            if (entry.key() != QStringLiteral("p%1").arg(productCount - 1) &&
                after.value(entry.key()) != entry.value())
                keptDelegates = false;
        const QHash<QString, QQuickItem*> cardsAfter = counter.cardDelegates();
        if (cards.isEmpty() || cardsAfter != cards)
            keptCards = false;
        // The tapped card's pictures are read again (its update time changed) before the next tap.
        Counter::waitUntil([] { return false; }, 200);
    }
    const std::pair<const char*, const std::vector<double>*> figures[] = {{"ui_ms", &uiMs},
                                                                          {"wall_ms", &wallMs},
                                                                          {"tap_ui_ms", &tapUiMs},
                                                                          {"longest_block_ms", &longestMs},
                                                                          {"emission_ui_ms", &emissionMs}};
    for (const auto& [name, values] : figures) {
        const Spread spread = spreadOf(*values);
        state.counters[name] = spread.median;
        state.counters[std::string(name) + "_min"] = spread.least;
        state.counters[std::string(name) + "_max"] = spread.greatest;
    }
    // The list builds only the lines in view: the check holds for those found before each tap.
    state.counters["line_delegates_found"] = linesFound;
    state.counters["kept_delegates"] = keptDelegates && linesFound > 1 ? 1 : 0;
    state.counters["kept_cards"] = keptCards ? 1 : 0;
    // Where the longest block of all the taps went.
    state.SetLabel(std::string("longest block in ") + longestReceiver);
}
BENCHMARK(BM_TapAddsAProductOverTheCatalogue)
    ->Iterations(bench::iterations(15))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
