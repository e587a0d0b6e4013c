#include "data/models/working_turn_with_user.h"

#include "core/l10n/l10n.h"
#include "data/records/field_compare.h"

namespace brixo {

QString formatTurnDuration(qint64 milliseconds) {
    // A clock change or bad data can put the end before the start; that is no length at all.
    if (milliseconds < 0)
        return QStringLiteral("0 min");
    const qint64 hours = milliseconds / 3'600'000;
    const qint64 minutes = milliseconds / 60'000 % 60;
    if (hours == 0)
        return QStringLiteral("%1 min").arg(minutes);
    return QStringLiteral("%1 h %2 m").arg(hours).arg(minutes);
}

QString WorkingTurnWithUser::duration() const {
    if (!workingTurn.endTime)
        return currentL10n().sEnCurso();
    return formatTurnDuration(workingTurn.startTime.msecsTo(*workingTurn.endTime));
}

QString WorkingTurnWithUser::toString() const {
    return QStringLiteral("WorkingTurnWithUser(workingTurn: ") + workingTurn.toString() +
           QStringLiteral(", user: ") + user.toString() + u')';
}

size_t qHash(const WorkingTurnWithUser& value, size_t seed) {
    return hashFields(seed, QStringLiteral("WorkingTurnWithUser"), value.workingTurn, value.user);
}

} // namespace brixo
