/*
 * Chooses the label's source by whether a turn number is present, not by its value.
 */
#include "data/models/comanda_display_id.h"

namespace brixo {

QString formatComandaDisplayId(const QString& id, std::optional<qint64> turnNumber) {
    if (turnNumber)
        return u'#' + QString::number(*turnNumber);
    return u'#' + id.left(6).toUpper();
}

} // namespace brixo
