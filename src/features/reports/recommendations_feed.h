#pragma once

#include "features/reports/recommendation_rules.h"
#include "features/reports/report_feed.h"

#include <QMetaObject>
#include <vector>

namespace brixo {

class AppLanguageState;
class ReportProviders;

// The advice cards of the range, made anew from its inputs on every change of one of them or of the
// language. Loading while an input loads or has never had a value; it has no error of its own.
class RecommendationsFeed : public ReportFeed {
public:
    RecommendationsFeed(ReportProviders& reports, AppLanguageState& language, QObject* parent = nullptr);

    [[nodiscard]] const std::vector<Recommendation>& value() const { return m_value; }
    [[nodiscard]] bool loading() const override;
    [[nodiscard]] bool hasValue() const override { return m_evaluated && !loading(); }
    [[nodiscard]] QString error() const override { return {}; }
    // Its inputs start again on their own.
    void restart() override {}
    // How many lists it made, for the benchmarks.
    [[nodiscard]] int evaluations() const { return m_evaluations; }
    // Their total time, including the read of the inputs.
    [[nodiscard]] qint64 evaluationNanos() const { return m_evaluationNanos; }

protected:
    void start() override;
    void stop() override;

private:
    [[nodiscard]] std::vector<ReportFeed*> inputs() const;
    [[nodiscard]] RecommendationInputs collect() const;
    void evaluate();

    ReportProviders& m_reports;
    AppLanguageState& m_language;
    std::vector<QMetaObject::Connection> m_connections;
    std::vector<Recommendation> m_value;
    bool m_evaluated = false;
    int m_evaluations = 0;
    qint64 m_evaluationNanos = 0;
};

} // namespace brixo
