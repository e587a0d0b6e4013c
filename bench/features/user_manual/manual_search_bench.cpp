#include "core/l10n/l10n.h"
#include "features/user_manual/manual_search.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

// One keystroke's search over the Spanish manual against a bare loop of QString::contains over the same
// raw texts: the manual's search normalises only the query and the chip labels, its texts were normalised
// once for the language.
namespace brixo {
namespace {

const QString query = QStringLiteral("turno");

void BM_ManualSearchKeystroke(benchmark::State& state) {
    setCurrentLanguage(AppLanguage::es);
    const ManualSearchIndex index(userManualSections(AppLanguage::es));
    for (auto _ : state)
        benchmark::DoNotOptimize(ManualSearch::run(index, query));
}
BENCHMARK(BM_ManualSearchKeystroke);

void BM_BareContainsOverTheRawTexts(benchmark::State& state) {
    QStringList texts;
    for (const ManualSection& section : userManualSections(AppLanguage::es)) {
        texts << section.title << section.summary;
        for (const ManualTopic& topic : section.topics)
            texts << topic.title << topic.description << topic.steps << topic.tips << topic.limitations;
    }
    for (auto _ : state) {
        int hits = 0;
        for (const QString& text : texts)
            hits += text.contains(query) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_BareContainsOverTheRawTexts);

} // namespace
} // namespace brixo

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
