#pragma once

#include <QObject>
#include <QString>

namespace brixo {

enum class SyncOperationMode { local, server, client };

[[nodiscard]] QString syncOperationModeName(SyncOperationMode mode);
// The log lines' form: "SyncOperationMode." and the name.
[[nodiscard]] QString syncOperationModeText(SyncOperationMode mode);

// The PC's operation mode, held in memory; it starts as local (no mode chosen yet).
class OperationModeHolder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] SyncOperationMode mode() const { return m_mode; }
    [[nodiscard]] bool isServerMode() const { return m_mode == SyncOperationMode::server; }
    [[nodiscard]] bool isClientMode() const { return m_mode == SyncOperationMode::client; }
    void setMode(SyncOperationMode mode);

signals:
    void modeChanged(brixo::SyncOperationMode mode);

private:
    SyncOperationMode m_mode = SyncOperationMode::local;
};

} // namespace brixo
