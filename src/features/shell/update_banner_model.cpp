#include "features/shell/update_banner_model.h"

#include "core/l10n/l10n.h"
#include "core/update/update_notifier.h"
#include "features/shell/update_views.h"

namespace brixo {

UpdateBannerModel::UpdateBannerModel(QObject* parent)
    : UpdateFollower(parent) {
    connect(&currentLanguageSignal(), &CurrentLanguageSignal::languageChanged, this,
            &UpdateBannerModel::viewChanged);
}

bool UpdateBannerModel::determinate() const {
    return updateProgressDeterminate(progress());
}

double UpdateBannerModel::progress() const {
    return updates() ? updates()->state().progress : 0.0;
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
    m_shown = updates() && bannerShown(updates()->status(), updates()->bannerDismissed());
    emit viewChanged();
}

} // namespace brixo
