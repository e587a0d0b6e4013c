/*
 * Feeds the download strip from the notifier's state. follow() alone stores visibility and whole
 * percent, and signals only when one of them moved; text() is worked out from the live progress on
 * each read. dismiss() and cancel() change nothing here and only pass the request on.
 */
#include "features/shell/update_banner_model.h"

#include "core/l10n/l10n.h"
#include "core/update/update_notifier.h"
#include "features/shell/update_views.h"

namespace brixo {

UpdateBannerModel::UpdateBannerModel(QObject* parent)
    : UpdateFollower(parent) {
    // The text is looked up in the current language on each read, so a language change needs only
    // the signal.
    connect(&currentLanguageSignal(), &CurrentLanguageSignal::languageChanged, this,
            &UpdateBannerModel::viewChanged);
}

bool UpdateBannerModel::determinate() const {
    return m_shownPercent >= 0;
}

double UpdateBannerModel::progress() const {
    return updates() ? updates()->state().progress : 0.0;
}

double UpdateBannerModel::shownProgress() const {
    return m_shownPercent < 0 ? 0.0 : m_shownPercent / 100.0;
}

QString UpdateBannerModel::text() const {
    return bannerProgressText(progress(), currentL10n());
}

void UpdateBannerModel::dismiss() {
    if (updates())
        updates()->dismissBanner();
}

void UpdateBannerModel::cancel() {
    if (updates())
        updates()->cancelDownload();
}

void UpdateBannerModel::follow() {
    const bool shown = updates() && bannerShown(updates()->status(), updates()->bannerDismissed());
    // As in the dialog: the strip moves by whole percents.
    const int percent = updateProgressDeterminate(progress()) ? updatePercent(progress()) : -1;
    // Progress going from 0.421 to 0.428 stays at 42 and ends here without a signal.
    if (shown == m_shown && percent == m_shownPercent)
        return;
    m_shown = shown;
    m_shownPercent = percent;
    emit viewChanged();
}

} // namespace brixo
