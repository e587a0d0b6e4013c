#pragma once

#include "core/list_filters/list_filter_records.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <utility>

namespace brixo {

// The face of a list screen's filter that its bar sees. Every setter replaces the whole record and stores
// what it is given as it is (no trimming, no check of the range's order). The bar names its drop-downs by
// field; a choice is the stored name or id, "" for none.
class ListFilter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each list screen has its own filter")
    Q_PROPERTY(QDateTime startDate READ startDateValue NOTIFY changed)
    Q_PROPERTY(QDateTime endDate READ endDateValue NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY changed)
    Q_PROPERTY(int extraFilterCount READ extraFilterCount NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] virtual QDateTime startDateValue() const = 0;
    [[nodiscard]] virtual QDateTime endDateValue() const = 0;
    [[nodiscard]] virtual QString searchQuery() const = 0;
    [[nodiscard]] virtual int extraFilterCount() const = 0;

    Q_INVOKABLE [[nodiscard]] virtual QString choice(const QString& field) const = 0;
    Q_INVOKABLE virtual void setChoice(const QString& field, const QString& value) = 0;
    // Invalid dates are none.
    Q_INVOKABLE virtual void setRange(const QDateTime& start, const QDateTime& end) = 0;
    Q_INVOKABLE virtual void setSearchQuery(const QString& text) = 0;
    // Back to the first record, dates included.
    Q_INVOKABLE virtual void clearAll() = 0;

signals:
    // Any field changed; then one of the two below.
    void changed();
    // Only the search text changed, or what else the record's sameQuery says this PC applies.
    void searchChanged();
    // Something the query asks changed.
    void queryChanged();
};

namespace filter_detail {
template <class Record>
concept Dated = requires(Record r) {
    r.startDate;
};

std::optional<QDateTime> optionalDate(const QDateTime& date);
std::optional<QString> optionalText(const QString& text);

// Unqualified, so that a record declared after this header finds its own functions by its namespace.
template <class Record> auto queryFiltersOf(const Record& record) {
    return queryFilters(record);
}
template <class Record> int extraFilterCountOf(const Record& record) {
    return extraFilterCount(record);
}
// Whether two records ask the same query: they differ at most in the search text, unless the record has
// its own sameQuery (its screen applies more than the search on this PC).
template <class Record> bool sameQueryOf(const Record& a, const Record& b) {
    if constexpr (requires { sameQuery(a, b); }) {
        return sameQuery(a, b);
    } else {
        Record sameSearch = a;
        sameSearch.searchQuery = b.searchQuery;
        return sameSearch == b;
    }
}
} // namespace filter_detail

template <class Record> class ListFilterOf : public ListFilter {
public:
    using ListFilter::ListFilter;

    [[nodiscard]] const Record& record() const { return m_record; }
    [[nodiscard]] auto queryFilters() const { return filter_detail::queryFiltersOf(m_record); }

    [[nodiscard]] QDateTime startDateValue() const override {
        if constexpr (filter_detail::Dated<Record>)
            return m_record.startDate.value_or(QDateTime());
        return {};
    }
    [[nodiscard]] QDateTime endDateValue() const override {
        if constexpr (filter_detail::Dated<Record>)
            return m_record.endDate.value_or(QDateTime());
        return {};
    }
    [[nodiscard]] QString searchQuery() const override { return m_record.searchQuery; }
    [[nodiscard]] int extraFilterCount() const override {
        return filter_detail::extraFilterCountOf(m_record);
    }

    void setRange(const QDateTime& start, const QDateTime& end) override {
        setRange(filter_detail::optionalDate(start), filter_detail::optionalDate(end));
    }
    void setRange(std::optional<QDateTime> start, std::optional<QDateTime> end) {
        if constexpr (filter_detail::Dated<Record>) {
            change([&](Record& r) {
                r.startDate = std::move(start);
                r.endDate = std::move(end);
            });
        } else {
            (void)start;
            (void)end;
        }
    }
    void setSearchQuery(const QString& text) override {
        change([&](Record& r) { r.searchQuery = text; });
    }
    void clearAll() override { replace(Record{}); }

protected:
    template <class Edit> void change(Edit edit) {
        Record next = m_record;
        edit(next);
        replace(std::move(next));
    }

private:
    void replace(Record next) {
        if (next == m_record)
            return;
        const bool searchOnly = filter_detail::sameQueryOf(next, m_record);
        m_record = std::move(next);
        emit changed();
        if (searchOnly)
            emit searchChanged();
        else
            emit queryChanged();
    }

    Record m_record;
};

} // namespace brixo
