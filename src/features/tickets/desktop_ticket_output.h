#pragma once

#include "features/tickets/ticket_output.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

class SaveFileChooser;

// The printer choice the print dialog asks of the user: each request goes to the PrinterChoiceDialog that
// the window hosts, and its answer (a printer name, or "" for a cancel) ends the waiting print.
class PrinterChoiceRequests : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    using QObject::QObject;

    [[nodiscard]] QCoro::Task<std::optional<QString>> choosePrinter(QStringList printers);
    Q_INVOKABLE void answer(int request, const QString& printer);

signals:
    void requested(int request, const QStringList& printers);
    void answered(int request, const QString& printer);

private:
    int m_lastRequest = 0;
};

// Prints on a printer of this PC chosen in the dialog; with no printer there is nothing to choose.
class SystemTicketPrintService : public TicketPrintService {
public:
    explicit SystemTicketPrintService(PrinterChoiceRequests& choices);
    QCoro::Task<PrintOutcome> print(QString jobName, const TicketDocument& document) override;

private:
    PrinterChoiceRequests& m_choices;
};

// This desktop has no share sheet: the save-file dialog offers the file under its name.
class SaveDialogShareService : public TicketShareService {
public:
    explicit SaveDialogShareService(SaveFileChooser& chooser);
    QCoro::Task<bool> shareFile(QByteArray bytes, QString fileName) override;
    QCoro::Task<bool> shareText(QString text, QString subject) override;

private:
    SaveFileChooser& m_chooser;
};

} // namespace brixo
