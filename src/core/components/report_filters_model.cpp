/*
 * Answers what a date filter bar asks from two held moments and a held clock, working each answer
 * out on request through the date preset functions. The setters and a language switch raise one
 * shared signal, so bound values are read again together. The clock stands still between calls of
 * setNow, so presets resolve against the moment last set.
 */
#include "core/components/report_filters_model.h"

#include "core/l10n/l10n.h"

namespace brixo {
namespace {

std::optional<QDateTime> present(const QDateTime& moment) {
    return moment.isValid() ? std::optional<QDateTime>(moment) : std::nullopt;
}

// Numbers outside 0 to custom become custom: -1 gives custom, 0 passes through. A preset placed
// after custom in DatePreset would be taken for custom too.
DatePreset toPreset(int preset) {
    return preset >= 0 && preset <= int(DatePreset::custom) ? DatePreset(preset) : DatePreset::custom;
}

} // namespace

ReportFiltersModel::ReportFiltersModel(QObject* parent)
    : QObject(parent)
    , m_now(QDateTime::currentDateTime()) {
    // A language switch alters no date, yet the labels are built from the current language and
    // must be read again.
    connect(&currentLanguageSignal(), &CurrentLanguageSignal::languageChanged, this,
            &ReportFiltersModel::changed);
}

void ReportFiltersModel::setStart(const QDateTime& start) {
    if (m_start == start)
        return;
    m_start = start;
    emit changed();
}

void ReportFiltersModel::setEnd(const QDateTime& end) {
    if (m_end == end)
        return;
    m_end = end;
    emit changed();
}

void ReportFiltersModel::setNow(const QDateTime& now) {
    if (m_now == now)
        return;
    m_now = now;
    emit changed();
}

DateRange ReportFiltersModel::range() const {
    return {present(m_start), present(m_end)};
}

int ReportFiltersModel::resolvedPreset() const {
    return int(resolvePreset(range(), m_now));
}

QString ReportFiltersModel::chipLabel() const {
    return dateChipLabel(range(), currentL10n());
}

QString ReportFiltersModel::presetLabel(int preset) const {
    return brixo::presetLabel(toPreset(preset), currentL10n());
}

QString ReportFiltersModel::presetDetail(int preset) const {
    return brixo::presetDetail(toPreset(preset), range(), m_now, currentL10n());
}

QDateTime ReportFiltersModel::presetStart(int preset) const {
    // A preset without a start gives an invalid date-time, which range() reads back as a missing
    // end.
    return presetRange(toPreset(preset), m_now).start.value_or(QDateTime());
}

QDateTime ReportFiltersModel::presetEnd(int preset) const {
    return presetRange(toPreset(preset), m_now).end.value_or(QDateTime());
}

} // namespace brixo
