// Cost of reading texts: a plain text, a message, a plural message with a compact count, and the ICU
// formatter that such a message would build if the formats were not kept per language.
#include "core/l10n/l10n.h"
#include "core/l10n/l10n_format.h"

#include <benchmark/benchmark.h>
#include <unicode/numberformatter.h>

namespace brixo {
namespace {

void plainText(benchmark::State& state) {
    const AppLocalizations& texts = l10nForLanguage(AppLanguage::es);
    for (auto _ : state)
        benchmark::DoNotOptimize(texts.commonAccept());
}
BENCHMARK(plainText);

void messageWithWholeNumber(benchmark::State& state) {
    const AppLocalizations& texts = l10nForLanguage(AppLanguage::es);
    for (auto _ : state)
        benchmark::DoNotOptimize(texts.sVendidosMaxqty(1500));
}
BENCHMARK(messageWithWholeNumber);

void pluralMessageWithCompactCount(benchmark::State& state) {
    const AppLocalizations& texts = l10nForLanguage(AppLanguage::en);
    for (auto _ : state)
        benchmark::DoNotOptimize(texts.imagesCountReorder(1500));
}
BENCHMARK(pluralMessageWithCompactCount);

void pluralCategoryOfRussian(benchmark::State& state) {
    const QString russian = QStringLiteral("ru");
    qint64 count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pluralCategory(russian, ++count));
}
BENCHMARK(pluralCategoryOfRussian);

void compactFormatterBuiltPerCall(benchmark::State& state) {
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale("en"))
                                   .notation(icu::number::Notation::compactShort());
        benchmark::DoNotOptimize(formatter.formatInt(1500, status).toString(status));
    }
}
BENCHMARK(compactFormatterBuiltPerCall);

void currentTexts(benchmark::State& state) {
    setCurrentLanguage(AppLanguage::es);
    for (auto _ : state)
        benchmark::DoNotOptimize(&currentL10n());
}
BENCHMARK(currentTexts);

} // namespace
} // namespace brixo

BENCHMARK_MAIN();
