#pragma once

#include "data/daos/dao_support.h"
#include "data/records/merma.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

struct NewMerma {
    StockEntityType entityType = StockEntityType::product;
    QString entityId;
    MermaReason reason = MermaReason::other;
    double quantity = 0.0;
    std::optional<QString> description;
    QString userId;
    std::optional<QString> workingTurnId;
};

// The new values of a waste record; its user, turn and time stay.
struct MermaUpdate {
    QString id;
    StockEntityType entityType = StockEntityType::product;
    QString entityId;
    MermaReason reason = MermaReason::other;
    double quantity = 0.0;
    std::optional<QString> description;
};

// Filters of the waste list, combined with AND; dates are inclusive, an empty search text filters nothing.
struct MermaFilters {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<MermaReason> reason;
    std::optional<StockEntityType> entityType;
    std::optional<QString> searchQuery;
};

struct MermaReasonTotal {
    qint64 count = 0;
    MermaReason reason = MermaReason::other;
    double total = 0.0;

    friend bool operator==(const MermaReasonTotal&, const MermaReasonTotal&) = default;
};

struct MermaDayTotal {
    QDateTime date; // local midnight of the UTC calendar day
    double total = 0.0;

    friend bool operator==(const MermaDayTotal&, const MermaDayTotal&) = default;
};

// The whole record as a companion, its creation time included.
[[nodiscard]] MermasCompanion mermaCompanion(const Merma& merma);

// Waste records (table mermas), each with its stock taken out and one "out" movement in stock_movements.
// Runs on the database worker.
class MermasDao {
public:
    // Refuses a quantity of zero or less, and stock that would fall below zero.
    QString createMerma(Connection& connection, const NewMerma& merma) const;
    // Gives the old quantity back, takes the new one and replaces the record's movement.
    void updateMerma(Connection& connection, const MermaUpdate& update) const;
    // Gives the quantity back and removes the record's movement; 0 when no record has the id.
    int deleteMerma(Connection& connection, const QString& id) const;
    // The row alone: no stock change and no movement (the callers move them). No transaction of its own.
    void upsertMerma(Connection& connection, const MermasCompanion& companion) const;
    [[nodiscard]] std::optional<Merma> getMermaById(Connection& connection, const QString& id) const;
    // Newest first, then by id descending.
    [[nodiscard]] std::vector<Merma> getAllMermas(Connection& connection) const;
    [[nodiscard]] std::vector<Merma> getMermas(Connection& connection, const MermaFilters& filters) const;
    [[nodiscard]] WatchQuery<std::vector<Merma>> watchAllMermas(const MermaFilters& filters) const;
    // Largest total first.
    [[nodiscard]] std::vector<MermaReasonTotal> getMermasByReason(Connection& connection,
                                                                  const std::optional<QDateTime>& start,
                                                                  const std::optional<QDateTime>& end) const;
    [[nodiscard]] WatchQuery<std::vector<MermaReasonTotal>>
    watchMermasByReason(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) const;
    [[nodiscard]] std::vector<MermaDayTotal> getMermasByDay(Connection& connection,
                                                            const std::optional<QDateTime>& start,
                                                            const std::optional<QDateTime>& end) const;
    [[nodiscard]] WatchQuery<std::vector<MermaDayTotal>>
    watchMermasByDay(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) const;

    // The one movement that belongs to the record: same entity, "out", a reason beginning "Merma: ", the
    // record's quantity and a time within one second of the record's; the nearest in time (the newest of
    // equals). Needs no interface language, so a change of language never orphans a movement.
    [[nodiscard]] std::optional<QString> findMovementId(Connection& connection, const Merma& merma) const;
    // The movement a record writes: the record's entity, quantity, user, turn and time.
    void insertMovement(Connection& connection, const Merma& merma) const;
};

} // namespace brixo
