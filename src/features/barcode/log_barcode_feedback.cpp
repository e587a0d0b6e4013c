/*
 * Answers a scan with a log line alone: debug level for an accepted one, info for a refused one.
 */
#include "core/logging/app_logger.h"
#include "features/barcode/barcode_ports.h"

namespace brixo {

void LogBarcodeFeedback::playSuccess() {
    AppLogger::debug(QStringLiteral("Scan accepted"), QStringLiteral("barcode"));
}

void LogBarcodeFeedback::playError() {
    AppLogger::info(QStringLiteral("Scan refused"), QStringLiteral("barcode"));
}

} // namespace brixo
