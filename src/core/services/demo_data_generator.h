#pragma once

#include <QCoroTask>

namespace brixo {

// Fills this PC's database with the demonstration data set; the administrator's tools screen runs it.
class DemoDataGenerator {
public:
    virtual ~DemoDataGenerator() = default;
    // Replaces the business data in one transaction, keeping the users; fails with the general-failure
    // AppException carrying the run's error, and then nothing has changed.
    [[nodiscard]] virtual QCoro::Task<> generateMockData() = 0;
};

// Until the generator exists every run fails with "Demo data generator not available", so that the tool
// never reports a generation that did not happen.
class UnavailableDemoDataGenerator : public DemoDataGenerator {
public:
    QCoro::Task<> generateMockData() override;
};

} // namespace brixo
