#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace brixo {

struct TicketDocument;

enum class PrintOutcome { printed, notPrinted, failed };

// Puts a ticket on paper: the printer the user chooses, or nothing when there is none or the choice is
// cancelled.
class TicketPrintService {
public:
    virtual ~TicketPrintService() = default;
    [[nodiscard]] virtual QCoro::Task<PrintOutcome> print(QString jobName, const TicketDocument& document) = 0;
};

// Hands a file or a text to the user; whether it was handed over (false for a cancel). A failure throws.
class TicketShareService {
public:
    virtual ~TicketShareService() = default;
    [[nodiscard]] virtual QCoro::Task<bool> shareFile(QByteArray bytes, QString fileName) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> shareText(QString text, QString subject) = 0;
};

} // namespace brixo
