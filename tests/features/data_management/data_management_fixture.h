#pragma once

#include "core/export/save_file_chooser.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/data_management/export_data_set.h"
#include "features/data_management/text_sharer.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

namespace brixo::test {

// 5 March 2026, 14:30 local time: the moment every dated row of the filled file carries.
[[nodiscard]] QDateTime storedMoment();

// Answers every save request with one location (none: the user cancels) and remembers the names proposed.
class FixedChooser : public SaveFileChooser {
public:
    explicit FixedChooser(std::optional<QString> answer = std::nullopt)
        : answer(std::move(answer)) {}
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString title, QString suggestedName) override;

    std::optional<QString> answer;
    QStringList suggestedNames;
};

// Takes every shared text, or refuses as a cancelled share sheet does.
class RecordingSharer : public TextSharer {
public:
    QCoro::Task<bool> shareText(QString text, QString subject) override;

    bool accepts = true;
    QStringList texts;
    QStringList subjects;
};

// A server PC's database with a signed-in administrator; fillEveryTable() stores one or two rows in each
// table a data set reads.
struct DataManagementFixture {
    DataManagementFixture();
    void fillEveryTable();
    [[nodiscard]] DataExportServices services() { return {chooser, sharer, scope.audit}; }
    // The details of the audit entries of exports, oldest first.
    [[nodiscard]] QStringList exportEntries();

    SyncTestScope scope;
    RepositoryProviders repositories{scope.db.app(), scope.interceptor, scope.mode};
    FixedChooser chooser;
    RecordingSharer sharer;
};

} // namespace brixo::test
