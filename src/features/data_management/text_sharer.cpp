/*
 * Asks the chooser for a path and writes the text there; a dismissed dialog ends before anything
 * is written, and true is answered only after the write has returned.
 */
#include "features/data_management/text_sharer.h"

#include "core/export/save_file_chooser.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"

#include <QByteArray>

namespace brixo {

QCoro::Task<bool> SaveDialogTextSharer::shareText(QString text, QString subject) {
    const std::optional<QString> path =
        co_await m_chooser.chooseSaveLocation(currentL10n().saveCsvDialogTitle(), subject);
    if (!path)
        co_return false;
    writeExportFile(*path, text.toUtf8());
    co_return true;
}

} // namespace brixo
