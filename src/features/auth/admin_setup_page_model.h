#pragma once

#include "features/auth/admin_setup_form.h"
#include "features/auth/startup_page_model.h"

#include <QCoroTask>

namespace brixo {

// Creates the first administrator of a server PC: the name as typed, role admin, every module and no
// areas. The outcome goes to the route (onSetup) and a failure also to the user (notice); nobody is
// signed in.
class AdminSetupPageModel : public StartupPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::AdminSetupForm* form READ form CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed)

public:
    explicit AdminSetupPageModel(QObject* parent = nullptr);

    [[nodiscard]] AdminSetupForm* form() { return &m_form; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool canCreate() const { return services() && m_form.valid() && !m_loading; }

    Q_INVOKABLE void createAdmin();
    Q_INVOKABLE void back();

signals:
    void changed();
    void notice(const QString& message);

private:
    static QCoro::Task<> create(QPointer<AdminSetupPageModel> self, StartupServices& services,
                                AdminSetupFormModel values);

    AdminSetupForm m_form;
    bool m_loading = false;
};

} // namespace brixo
