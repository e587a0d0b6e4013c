#pragma once

#include "features/shell/update_follower.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The download banner: shown while an installer downloads and the user has not closed it. It follows the
// state only, so closing it takes effect with the next state change (during a download, the next progress
// report).
class UpdateBannerModel : public UpdateFollower {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY viewChanged)
    Q_PROPERTY(bool determinate READ determinate NOTIFY viewChanged)
    Q_PROPERTY(double progress READ shownProgress NOTIFY viewChanged)
    Q_PROPERTY(QString text READ text NOTIFY viewChanged)

public:
    explicit UpdateBannerModel(QObject* parent = nullptr);

    [[nodiscard]] bool shown() const { return m_shown; }
    [[nodiscard]] bool determinate() const;
    [[nodiscard]] double progress() const;
    // The progress the bar shows: whole percents.
    [[nodiscard]] double shownProgress() const;
    [[nodiscard]] QString text() const;

    // The close button.
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void cancel();

signals:
    void viewChanged();

protected:
    void follow() override;

private:
    bool m_shown = false;
    // -1 before the first bytes.
    int m_shownPercent = -1;
};

} // namespace brixo
