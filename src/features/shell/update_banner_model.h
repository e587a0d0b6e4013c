#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class UpdateNotifier;

// The download banner: shown while an installer downloads and the user has not closed it. It follows the
// state only, so closing it takes effect with the next state change (during a download, the next progress
// report).
class UpdateBannerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("core/update/update_notifier.h")
    Q_PROPERTY(brixo::UpdateNotifier* updates READ updates WRITE setUpdates NOTIFY updatesChanged REQUIRED)
    Q_PROPERTY(bool shown READ shown NOTIFY viewChanged)
    Q_PROPERTY(bool determinate READ determinate NOTIFY viewChanged)
    Q_PROPERTY(double progress READ progress NOTIFY viewChanged)
    Q_PROPERTY(QString text READ text NOTIFY viewChanged)

public:
    explicit UpdateBannerModel(QObject* parent = nullptr);

    [[nodiscard]] UpdateNotifier* updates() const { return m_updates; }
    void setUpdates(UpdateNotifier* updates);

    [[nodiscard]] bool shown() const { return m_shown; }
    [[nodiscard]] bool determinate() const;
    [[nodiscard]] double progress() const;
    [[nodiscard]] QString text() const;

    // The close button.
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void cancel();

signals:
    void updatesChanged();
    void viewChanged();

private:
    void follow();

    QPointer<UpdateNotifier> m_updates;
    QMetaObject::Connection m_connection;
    bool m_shown = false;
};

} // namespace brixo
