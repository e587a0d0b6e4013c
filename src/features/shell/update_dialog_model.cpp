/*
 * Builds the update dialog's content from the notifier's state and runs its buttons. follow()
 * computes a complete view and compares it with the stored one, then does the same for the whole
 * percent, so the two signals fire independently. The view's actions go out as maps, and the
 * number in a map comes back through activate(), which calls the matching notifier operation.
 */
#include "features/shell/update_dialog_model.h"

#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"
#include "core/update/update_notifier.h"

#include <QVariantMap>
#include <utility>

namespace brixo {

namespace {

QString actionText(UpdateDialogAction action, const AppLocalizations& t) {
    switch (action) {
    case UpdateDialogAction::close:
        return t.commonClose();
    case UpdateDialogAction::minimize:
        return t.commonMinimize();
    case UpdateDialogAction::cancel:
        return t.commonCancel();
    case UpdateDialogAction::later:
        return t.commonLater();
    case UpdateDialogAction::install:
        return t.commonInstall();
    case UpdateDialogAction::restartNow:
        return t.commonRestartNow();
    case UpdateDialogAction::downloadNow:
        return t.commonDownloadNow();
    }
    return {};
}

// For the tests and the logs.
QString actionName(UpdateDialogAction action) {
    // Indexed by the enum's value, so the order must match UpdateDialogAction: restartNow is 5 and
    // takes the sixth name. An action added or moved there needs the same change here.
    static const char* const names[] = {"close",   "minimize",   "cancel",     "later",
                                        "install", "restartNow", "downloadNow"};
    return QString::fromLatin1(names[int(action)]);
}

bool primary(UpdateDialogAction action) {
    return action == UpdateDialogAction::install || action == UpdateDialogAction::restartNow ||
           action == UpdateDialogAction::downloadNow;
}

} // namespace

UpdateDialogModel::UpdateDialogModel(QObject* parent)
    : UpdateFollower(parent) {
    connect(&currentLanguageSignal(), &CurrentLanguageSignal::languageChanged, this,
            &UpdateDialogModel::follow);
    // Fills the view before a notifier is set, from a default UpdateState. Called in this
    // constructor, the virtual function resolves to this class's own follow().
    follow();
}

double UpdateDialogModel::progress() const {
    return updates() ? updates()->state().progress : 0.0;
}

double UpdateDialogModel::shownProgress() const {
    return m_shownPercent < 0 ? 0.0 : m_shownPercent / 100.0;
}

QVariantList UpdateDialogModel::actions() const {
    const AppLocalizations& t = currentL10n();
    QVariantList list;
    for (const UpdateDialogAction action : m_view.actions) {
        list.append(QVariantMap{
            {QStringLiteral("action"), int(action)},
            {QStringLiteral("name"), actionName(action)},
            {QStringLiteral("text"), actionText(action, t)},
            {QStringLiteral("primary"), primary(action)},
            {QStringLiteral("iconName"),
             action == UpdateDialogAction::restartNow ? QStringLiteral("refresh") : QString()},
        });
    }
    return list;
}

bool UpdateDialogModel::activate(int action) {
    // Without a notifier there is nothing to run, so the button just closes the dialog.
    if (!updates())
        return true;
    switch (UpdateDialogAction(action)) {
    case UpdateDialogAction::close:
    case UpdateDialogAction::later:
        updates()->dismiss();
        return true;
    case UpdateDialogAction::minimize:
        updates()->dismissBanner();
        return true;
    case UpdateDialogAction::cancel:
        updates()->cancelDownload();
        return true;
    case UpdateDialogAction::install:
        // The operations behind install, restart and download are handed to spawn() and not
        // awaited; false keeps the dialog open meanwhile.
        spawn(updates()->installUpdate());
        return false;
    case UpdateDialogAction::restartNow:
        spawn(updates()->relaunch());
        return false;
    case UpdateDialogAction::downloadNow:
        spawn(updates()->downloadUpdate());
        return false;
    }
    // A number outside the enum matches no case, runs nothing and leaves the dialog open.
    return false;
}

void UpdateDialogModel::retry() {
    if (updates())
        spawn(updates()->checkForUpdates());
}

void UpdateDialogModel::follow() {
    UpdateDialogView view =
        updateDialogView(updates() ? updates()->state() : UpdateState{}, currentL10n().localeName());
    if (view != m_view) {
        m_view = std::move(view);
        emit viewChanged();
    }
    // The bar and its text move by whole percents: a chunk that changes neither redraws nothing.
    const int shown = updateProgressDeterminate(progress()) ? updatePercent(progress()) : -1;
    // std::exchange stores the new percent and returns the old one for the comparison. The first
    // progress above 0 moves it from -1 to at least 0, so the change to a determinate bar is
    // signalled even below one percent.
    if (std::exchange(m_shownPercent, shown) != shown)
        emit progressChanged();
}

} // namespace brixo
