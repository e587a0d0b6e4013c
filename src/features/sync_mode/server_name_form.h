#pragma once

#include "core/forms/saving_form.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class SyncSettingsControl;

// The edit-server-name dialog's save: the text trimmed and stored as the local server name, an empty one
// as an empty name. The running server keeps its name until it starts again.
class ServerNameForm : public SavingForm {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("core/session/session_services.h")
    Q_PROPERTY(brixo::SyncSettingsControl* settings MEMBER m_settings NOTIFY settingsChanged)

public:
    explicit ServerNameForm(QObject* parent = nullptr);

    Q_INVOKABLE void submit(const QString& name);

signals:
    void settingsChanged();

private:
    void takeSavedValues() override {}
    [[nodiscard]] QString savedMessage() const override;

    QPointer<SyncSettingsControl> m_settings;
};

} // namespace brixo
