/*
 * Measures packing a two-image list into its stored form and unpacking it again, on the same
 * generated bytes.
 */
#include "data/converters/images_list_converter.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

// A product row with two photos of about 200 KB, the size list screens move on every read.
QList<QByteArray> twoPhotos() {
    QList<QByteArray> images;
    for (int i = 0; i < 2; ++i) {
        QByteArray bytes(200 * 1024, Qt::Uninitialized);
        // Seeds 1 and 2 make the two photos differ from each other yet stay the same on each run.
        QRandomGenerator generator(static_cast<quint32>(i + 1));
        for (char& b : bytes)
            b = static_cast<char>(generator.bounded(256));
        images.append(bytes);
    }
    return images;
}

void encodeTwoPhotos(benchmark::State& state) {
    const QList<QByteArray> images = twoPhotos();
    for (auto _ : state)
        benchmark::DoNotOptimize(brixo::ImagesListConverter::toSql(images));
    // Counts the raw 409,600 bytes per iteration, not the stored size, so that both benchmarks'
    // rates compare.
    state.SetBytesProcessed(state.iterations() * 2 * 200 * 1024);
}
BENCHMARK(encodeTwoPhotos);

void decodeTwoPhotos(benchmark::State& state) {
    // Encoded once before the loop, which leaves only the decoding timed.
    const QByteArray stored = brixo::ImagesListConverter::toSql(twoPhotos());
    for (auto _ : state)
        benchmark::DoNotOptimize(brixo::ImagesListConverter::fromSql(stored));
    state.SetBytesProcessed(state.iterations() * 2 * 200 * 1024);
}
BENCHMARK(decodeTwoPhotos);

} // namespace

BENCHMARK_MAIN();
