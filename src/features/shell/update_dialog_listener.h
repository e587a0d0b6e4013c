#pragma once

#include "core/session/update_status.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

enum class UpdateDialogStep { none, markShownAndShow, show };

// What a change of the update status from `previous` (none before the first one) to `next` asks of the
// root view: an available update opens the dialog once per check, a download that became ready once per
// change into ready.
[[nodiscard]] UpdateDialogStep updateDialogStep(std::optional<UpdateStatus> previous, UpdateStatus next,
                                                bool dialogShown);

// Follows the update status for the root view and asks it to open the update dialog.
class UpdateDialogListener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    explicit UpdateDialogListener(UpdateStatusSource& updates, QObject* parent = nullptr);

signals:
    void showDialog();

private:
    void follow();

    UpdateStatusSource& m_updates;
    std::optional<UpdateStatus> m_previous;
};

} // namespace brixo
