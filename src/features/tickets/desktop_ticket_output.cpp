/*
 * Prints tickets on a printer the user picks and saves shared files through a save dialog. print
 * asks PrinterChoiceRequests for a printer, which emits a numbered request and waits until answer
 * brings back the same number. The share methods wait in the same way for a path and then write
 * the file. Services hold references to their helpers, which must outlive them.
 */
#include "features/tickets/desktop_ticket_output.h"

#include "core/export/save_file_chooser.h"
#include "core/l10n/l10n.h"
#include "features/tickets/ticket_generator.h"

#include <QCoroSignal>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace brixo {

QCoro::Task<std::optional<QString>> PrinterChoiceRequests::choosePrinter(QStringList printers) {
    // The number ties an answer to its request, so that two prints can wait at the same time.
    const int request = ++m_lastRequest;
    // Connected before the request goes out, so a dialog that answers at once is still heard.
    auto answers = qCoroSignalListener(this, &PrinterChoiceRequests::answered);
    emit requested(request, printers);
    for (auto next = co_await answers.begin(); next != answers.end(); co_await ++next) {
        const auto& [answeredRequest, printer] = *next;
        // Every waiting request hears every answer: with 1 and 2 open, an answer to 2 leaves 1
        // waiting.
        if (answeredRequest != request)
            continue;
        if (printer.isEmpty())
            co_return std::nullopt;
        co_return printer;
    }
    // Reached when the listener ends without an answer to this request, which counts as a cancel.
    co_return std::nullopt;
}

void PrinterChoiceRequests::answer(int request, const QString& printer) {
    emit answered(request, printer);
}

SystemTicketPrintService::SystemTicketPrintService(PrinterChoiceRequests& choices)
    : m_choices(choices) {}

QCoro::Task<PrintOutcome> SystemTicketPrintService::print(QString jobName, const TicketDocument& document) {
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // notPrinted means that no job was begun, for want of a printer or of a choice; failed is kept
    // for trouble after a printer was chosen.
    if (printers.isEmpty())
        co_return PrintOutcome::notPrinted;
    // The document is copied before the wait: the caller's may be gone when the answer comes.
    const TicketDocument ticket = document;
    QCoro::Task<std::optional<QString>> choosing = m_choices.choosePrinter(printers);
    const std::optional<QString> chosen = co_await std::move(choosing);
    if (!chosen)
        co_return PrintOutcome::notPrinted;
    QPrinter printer(QPrinterInfo::printerInfo(*chosen));
    if (!printer.isValid())
        co_return PrintOutcome::failed;
    printer.setDocName(jobName);
    // Points as the ticket's layout measures them.
    printer.setResolution(72);
    // The page must be set before painter.begin, which starts the job with the settings in place
    // by then.
    printer.setPageLayout(TicketGenerator::pageLayout(ticket));
    QPainter painter;
    if (!painter.begin(&printer))
        co_return PrintOutcome::failed;
    TicketGenerator::draw(ticket, painter);
    // The outcome is known only after end closes the job, so drawing alone does not count as
    // printed.
    co_return painter.end() ? PrintOutcome::printed : PrintOutcome::failed;
}

SaveDialogShareService::SaveDialogShareService(SaveFileChooser& chooser)
    : m_chooser(chooser) {}

QCoro::Task<bool> SaveDialogShareService::shareFile(QByteArray bytes, QString fileName) {
    // The call is made before its co_await: GCC 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<std::optional<QString>> choosing =
        m_chooser.chooseSaveLocation(currentL10n().sGuardarArchivoPdf(), fileName);
    const std::optional<QString> path = co_await std::move(choosing);
    if (!path)
        co_return false;
    writeExportFile(*path, bytes);
    co_return true;
}

QCoro::Task<bool> SaveDialogShareService::shareText(QString text, QString subject) {
    // The subject serves as the suggested file name. The task is a named local here for the reason
    // given in shareFile.
    QCoro::Task<std::optional<QString>> choosing =
        m_chooser.chooseSaveLocation(currentL10n().commonSave(), subject);
    const std::optional<QString> path = co_await std::move(choosing);
    if (!path)
        co_return false;
    writeExportFile(*path, text.toUtf8());
    co_return true;
}

} // namespace brixo
