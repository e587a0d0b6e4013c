#pragma once

#include "data/repositories/local_writer.h"
#include "data/repositories/merma_repository.h"

namespace brixo {

// Waste records on this PC's database. A new record is reported by the caller's report (the waste form's),
// made from the new id inside the record's transaction. An edit is written through the DAO (the old
// quantity back, the new one out, the movement replaced) and reported with the record as stored before and
// after it; answering success without writing would lose the edit.
class LocalMermaRepository : public MermaRepository {
public:
    LocalMermaRepository(AppDatabase& database, SyncInterceptor& interceptor);

    QCoro::Task<std::vector<Merma>> getAll() override;
    QCoro::Task<QString> createMerma(NewMerma merma, ResultReport<QString> report) override;
    // The record's user, turn and time stay.
    QCoro::Task<CommandResult> update(Merma merma) override;
    QCoro::Task<CommandResult> deleteById(QString id) override;
    WatchStream<std::vector<Merma>> watchAllMermas(MermaFilters filters) override;

private:
    [[nodiscard]] const MermasDao& dao() const { return m_writer.database().mermasDao(); }

    LocalWriter m_writer;
};

} // namespace brixo
