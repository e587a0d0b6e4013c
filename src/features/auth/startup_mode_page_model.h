#pragma once

#include "features/auth/startup_page_model.h"

#include <QCoroTask>

namespace brixo {

// The first page of a start: this PC as the server (which starts here) or as a client (chosen in memory
// only). A failed start, or a failure to store the mode, shows its text and leaves the PC local with the
// stored mode cleared.
class StartupModePageModel : public StartupPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool starting READ starting NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)

public:
    explicit StartupModePageModel(QObject* parent = nullptr);

    [[nodiscard]] bool starting() const { return m_starting; }
    [[nodiscard]] QString errorMessage() const { return m_errorMessage; }

    Q_INVOKABLE void chooseServer();
    Q_INVOKABLE void chooseClient();

signals:
    void changed();

protected:
    void start() override;

private:
    static QCoro::Task<> startServer(QPointer<StartupModePageModel> self, StartupServices& services);
    void set(bool starting, QString errorMessage);

    bool m_starting = false;
    QString m_errorMessage;
};

} // namespace brixo
