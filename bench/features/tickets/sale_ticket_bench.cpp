// A 30-line sale ticket with a 500 KB logo: the generator's PDF against the same lines drawn with bare
// QPdfWriter and QPainter::drawText calls, in the same run.
#include "core/l10n/l10n.h"
#include "features/tickets/ticket_generator.h"
#include "support/smoke_run.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

using namespace brixo;

// The fixture's figures hang together. Quantities cycle 1, 2, 3, so 30 lines hold 10 * 6 = 60
// units, and 60 * 12.5 = 750, the sale's total. Changing this count means changing the total, the
// change and the texts typed into the bare benchmark.
constexpr int lineCount = 30;

// A noisy picture compresses badly, so its PNG weighs about 500 KB.
QByteArray logoBytes() {
    // 408 * 408 pixels at three random bytes each come to 499,392 bytes, which PNG can hardly
    // shrink.
    QImage picture(408, 408, QImage::Format_RGB32);
    // The fixed seed gives the same picture in every run, so results stay comparable.
    QRandomGenerator noise(7);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, noise.generate() | 0xFF000000u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

struct SaleFixture {
    SaleFixture() {
        for (int i = 0; i < lineCount; ++i) {
            Product product{};
            product.id = QStringLiteral("p%1").arg(i);
            product.name = QStringLiteral("Producto de prueba %1").arg(i);
            products.push_back(product);
            SaleItem item{};
            // Item i belongs to product i. The bare benchmark relies on this and reads both
            // vectors with one index instead of searching by id.
            item.productId = product.id;
            item.quantity = i % 3 + 1;
            item.total = 12.5 * item.quantity;
            items.push_back(item);
        }
        sale.id = QStringLiteral("S-30");
        sale.total = 750;
        sale.paymentMethod = QStringLiteral("Efectivo");
        sale.amountPaid = 800;
        sale.change = 50;
        sale.createdAt = QDateTime(QDate(2026, 3, 5), QTime(9, 7));
        business = {QStringLiteral("Café Sol"), QStringLiteral("Av. Central 12"), QStringLiteral("555-0101"),
                    QStringLiteral("RUC-9"), logoBytes()};
    }

    std::vector<Product> products;
    std::vector<SaleItem> items;
    Sale sale{};
    TicketBusiness business;
};

// Built on the first call and then shared. Both benchmarks call it before their loop, so making
// the logo is not timed.
const SaleFixture& fixture() {
    static const SaleFixture f;
    return f;
}

void BM_SaleTicket_Generator(benchmark::State& state) {
    const SaleFixture& f = fixture();
    const AppLocalizations& texts = l10nForLanguage(AppLanguage::es);
    for (auto _ : state) {
        const QByteArray pdf = TicketGenerator::generateSaleTicket(
            f.business, TicketConfig(), f.items, f.products, f.sale, QStringLiteral("Efectivo"), texts);
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["logoBytes"] = double(f.business.logo->size());
}

// The same texts and the logo on one page of the same size, one drawText per line and amount.
void BM_SaleTicket_BareQPainter(benchmark::State& state) {
    const SaleFixture& f = fixture();
    // These strings are joined before the loop, so the bare side is timed for drawing only. They
    // repeat the fixture's id, date and payment method by hand and must change with them.
    const QStringList header{*f.business.name,
                             *f.business.address,
                             "Tel: " + *f.business.phone,
                             "RUC: " + *f.business.taxId,
                             "Ticket #S-30",
                             "Fecha: 05/03/2026 09:07",
                             "Pago: Efectivo"};
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            // The inner scope matters: the painter is destroyed first, then the writer, which
            // completes the PDF before the bytes are used below.
            QPdfWriter writer(&buffer);
            // At 72 dpi one unit is one point, so the coordinates below are points. The page is
            // 226.77 points wide, which is 80 mm.
            writer.setResolution(72);
            writer.setPageSize(QPageSize(QSizeF(226.77, 700), QPageSize::Point));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
            // The PNG is decoded again in each iteration, so decoding counts towards the bare
            // time.
            painter.drawImage(QRectF(73, 14, 80, 80), QImage::fromData(*f.business.logo));
            // The 7 header lines, 30 items and 4 totals step down by 12, so the last baseline is
            // 110 + 40 * 12 = 590, within the 700-point page.
            double y = 110;
            for (const QString& line : header) {
                painter.drawText(QPointF(14, y), line);
                y += 12;
            }
            for (int i = 0; i < lineCount; ++i) {
                painter.drawText(QPointF(14, y),
                                 ticketItemLabel(f.items[size_t(i)].quantity, f.products[size_t(i)].name));
                painter.drawText(QPointF(170, y), QStringLiteral("$37.50"));
                y += 12;
            }
            for (const char* total : {"Total: $750.00", "Recibido: $800.00", "Cambio: $50.00", "¡Gracias!"}) {
                painter.drawText(QPointF(14, y), QString::fromUtf8(total));
                y += 12;
            }
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}

BENCHMARK(BM_SaleTicket_Generator)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));
BENCHMARK(BM_SaleTicket_BareQPainter)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

} // namespace

int main(int argc, char** argv) {
    // Must be set before the application object exists, because Qt picks its platform plugin
    // there. With "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
