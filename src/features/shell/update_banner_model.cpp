#include "features/shell/update_banner_model.h"

#include "core/l10n/l10n.h"
#include "core/update/update_notifier.h"
#include "features/shell/update_views.h"

namespace brixo {

UpdateBannerModel::UpdateBannerModel(QObject* parent)
    : QObject(parent) {
    connect(&currentLanguageSignal(), &CurrentLanguageSignal::languageChanged, this,
            &UpdateBannerModel::viewChanged);
}

void UpdateBannerModel::setUpdates(UpdateNotifier* updates) {
    if (m_updates == updates)
        return;
    disconnect(m_connection);
    m_updates = updates;
    if (m_updates)
        m_connection = connect(m_updates, &UpdateNotifier::stateChanged, this, &UpdateBannerModel::follow);
    emit updatesChanged();
    follow();
}

bool UpdateBannerModel::determinate() const {
    return updateProgressDeterminate(progress());
}

double UpdateBannerModel::progress() const {
    return m_updates ? m_updates->state().progress : 0.0;
}

QString UpdateBannerModel::text() const {
    return bannerProgressText(progress(), currentL10n());
}

void UpdateBannerModel::dismiss() {
    if (m_updates)
        m_updates->dismissBanner();
}

void UpdateBannerModel::cancel() {
    if (m_updates)
        m_updates->cancelDownload();
}

void UpdateBannerModel::follow() {
    m_shown = m_updates && bannerShown(m_updates->status(), m_updates->bannerDismissed());
    emit viewChanged();
}

} // namespace brixo
