/*
 * Runs AppTicketPrinter over a test database, with two recording services where the printer dialog
 * and the save dialog would answer. A sale or pre-sale goes to the print service first; if that
 * does not print, the ticket is offered to the share service as a PDF, and what happened ends as a
 * row of audit_logs. The tests set the services' answers, run the task to its end and then compare
 * the recorded names, the last document and the audit rows. The language is shared by the whole
 * process, so the fixture sets Spanish and puts English back.
 */
#include "core/l10n/l10n.h"
#include "data/providers/app_language_state.h"
#include "data/providers/app_settings_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/tickets/ticket_output.h"
#include "features/tickets/ticket_printing.h"
#include "signal_waits.h"

#include <QCoroTimer>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

namespace brixo {
namespace {

// Records the call before it waits or throws, so a test sees the job's name and document however
// the call ends.
class RecordingPrinting : public TicketPrintService {
public:
    QCoro::Task<PrintOutcome> print(QString jobName, const TicketDocument& document) override {
        jobs << jobName;
        // Copied before the first suspension: a coroutine keeps only the reference of a reference
        // parameter, and the caller's document need not outlive the wait.
        last = document;
        if (answersLater)
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (throws)
            throw std::runtime_error("no driver");
        co_return outcome;
    }
    PrintOutcome outcome = PrintOutcome::notPrinted;
    bool throws = false;
    // As the printer dialog does: the answer comes from the event loop.
    bool answersLater = false;
    QStringList jobs;
    TicketDocument last;
};

// A failing share throws before it records anything, while a cancelled one has recorded its name
// and bytes. That lets a test tell "offered and declined" from "not offered".
class RecordingSharing : public TicketShareService {
public:
    QCoro::Task<bool> shareFile(QByteArray bytes, QString fileName) override {
        if (fails)
            throw std::runtime_error("disk full");
        files << fileName;
        last = bytes;
        co_return !cancels;
    }
    QCoro::Task<bool> shareText(QString, QString subject) override {
        files << subject;
        co_return true;
    }
    bool fails = false;
    // As the save dialog's cancel button does.
    bool cancels = false;
    QStringList files;
    QByteArray last;
};

class TicketPrintingTest : public testing::Test {
protected:
    // The members are already built when this body runs. It turns the event loop until the
    // settings have loaded, so tickets are not made from an unread map.
    TicketPrintingTest() {
        setCurrentLanguage(AppLanguage::es);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !settings.loading(); }, test::loadedWaitMs));
    }
    ~TicketPrintingTest() override { setCurrentLanguage(AppLanguage::en); }

    // Reads the rows one at a time because scalar gives a single value, in rowid order so that
    // back() is the newest. A null column would make the whole joined text null, and std::get
    // would throw.
    QStringList audits() {
        QStringList rows;
        const auto count =
            std::get<qint64>(scope.db.scalar(QStringLiteral("SELECT COUNT(*) FROM audit_logs")));
        for (qint64 row = 0; row < count; ++row)
            rows << std::get<QString>(scope.db.scalar(
                QStringLiteral("SELECT action || ' ' || entity_type || ' ' || entity_id || ' ' || details "
                               "FROM audit_logs ORDER BY rowid LIMIT 1 OFFSET ?"),
                {row}));
        return rows;
    }
    // The id is a counted string, as one read from the database is, so that a copy released once too
    // often frees it under the caller.
    Sale sale() const {
        Sale sale{};
        sale.id = saleId;
        sale.total = 10;
        sale.createdAt = QDateTime::currentDateTime();
        return sale;
    }
    void run(QCoro::Task<> task) { test::resultOf(std::move(task)); }
    // True once text is the only owner of its buffer. It waits because another thread may still
    // hold a copy. The text must be built at run time: a bare QStringLiteral never counts as
    // detached, so the wait would run out.
    static bool detaches(const QString& text) {
        return QTest::qWaitFor([&] { return text.isDetached(); }, 2000);
    }

    // The order of these members matters: each one takes references to those above it, and they
    // are destroyed from the bottom up.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    AppSettingsState settings{providers};
    AppLanguageState language{providers};
    RecordingPrinting printing;
    RecordingSharing sharing;
    // The printer's clock. Each reading moves it on by one, so two names made from the time
    // differ: 100, then 101.
    qint64 now = 100;
    // Joined at run time to get a counted buffer, which the detaches checks need.
    const QString saleId = QStringLiteral("S-") + QString::number(9);
    AppTicketPrinter printer{
        {settings, language, scope.audit, printing, sharing, providers, [this] { return now++; }}};
};

TEST_F(TicketPrintingTest, WhatDidNotPrintIsSharedAndAuditedAsWhatHappened) {
    const QString printed = QStringLiteral("printTicket sale S-9 Imprimir ticket de venta");
    const QString shared = QStringLiteral("printTicket sale S-9 Compartir ticket de venta");
    const struct {
        const char* name;
        PrintOutcome outcome;
        bool throws;
        bool later;
        bool shareCancelled;
        // Kept apart from the audited text: a cancelled share was offered but leaves no audit row.
        bool offeredShare;
        QString audited;
    } cases[] = {
        {"not printed", PrintOutcome::notPrinted, false, false, false, true, shared},
        {"failed", PrintOutcome::failed, false, false, false, true, shared},
        {"throws", PrintOutcome::printed, true, false, false, true, shared},
        {"printed", PrintOutcome::printed, false, false, false, false, printed},
        {"not printed, answered later", PrintOutcome::notPrinted, false, true, false, true, shared},
        {"printed, answered later", PrintOutcome::printed, false, true, false, false, printed},
        {"print and share cancelled", PrintOutcome::notPrinted, false, false, true, true, QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture serves every case, so the audit rows and shared files of the case before are
        // cleared here; takeLast below does the same for the job.
        scope.db.execute(QStringLiteral("DELETE FROM audit_logs"));
        printing.outcome = c.outcome;
        printing.throws = c.throws;
        printing.answersLater = c.later;
        sharing.cancels = c.shareCancelled;
        sharing.files.clear();
        // An exception from the print service counts as not printed: the "throws" case would
        // answer printed, but never gets to return it, so the share is offered.
        run(printer.printSaleTicket({}, {}, sale()));
        EXPECT_EQ(printing.jobs.takeLast(), QStringLiteral("ticket_S-9"));
        EXPECT_EQ(sharing.files,
                  c.offeredShare ? QStringList{QStringLiteral("ticket_S-9.pdf")} : QStringList{});
        EXPECT_EQ(audits(), c.audited.isEmpty() ? QStringList{} : QStringList{c.audited});
        // Every copy of the id the call made goes, and none too many: the fixture's is left intact and alone
        // once the database thread has dropped the audit job's.
        EXPECT_EQ(saleId, QStringLiteral("S-9"));
        EXPECT_TRUE(detaches(saleId));
    }
    // These bytes come from the last case, whose share was cancelled after it had recorded them.
    EXPECT_TRUE(sharing.last.startsWith("%PDF"));
}

// A pre-sale has no id, so its names come from the clock: the print job reads 100 and the shared
// file 101. Its audit row carries the cart's name, and keeps the print wording even though the
// ticket was shared.
TEST_F(TicketPrintingTest, PreSalesAndSharesHaveTheirNamesAndAuditDetails) {
    const QString cartName = QStringLiteral("Mesa ") + QString::number(4);
    PreSaleTicket ticket;
    ticket.cartName = cartName;
    // Moved, because a copy left in ticket would keep cartName shared and the check below would
    // time out.
    run(printer.printPreSaleTicket(std::move(ticket)));
    EXPECT_TRUE(detaches(cartName));
    EXPECT_EQ(printing.jobs, QStringList{QStringLiteral("pre_venta_100")});
    EXPECT_EQ(sharing.files, QStringList{QStringLiteral("pre_venta_101.pdf")});
    EXPECT_EQ(audits().back(), QStringLiteral("printTicket pre_sale Mesa 4 Imprimir ticket de pre-venta"));

    // Sharing directly does not go through the print service, so the number of jobs stays at one.
    run(printer.shareSaleTicket({}, {}, sale()));
    EXPECT_EQ(printing.jobs.size(), 1);
    EXPECT_EQ(sharing.files.back(), QStringLiteral("ticket_S-9.pdf"));
    EXPECT_EQ(audits().back(), QStringLiteral("printTicket sale S-9 Compartir ticket de venta"));
    EXPECT_TRUE(detaches(saleId));

    // What nobody printed or saved is not audited.
    sharing.cancels = true;
    run(printer.shareSaleTicket({}, {}, sale()));
    // The print service still answers notPrinted, so this call reaches the cancelled share as
    // well.
    run(printer.printPreSaleTicket(PreSaleTicket{}));
    EXPECT_EQ(audits().size(), 2);
    sharing.cancels = false;

    sharing.fails = true;
    // A failed share reaches the caller, both when asked for directly and when it follows a print
    // that did not happen. Neither leaves an audit row.
    EXPECT_EQ(test::failureOf(printer.shareSaleTicket({}, {}, sale())), QStringLiteral("disk full"));
    EXPECT_EQ(test::failureOf(printer.printSaleTicket({}, {}, sale())), QStringLiteral("disk full"));
    EXPECT_EQ(audits().size(), 2);
}

// The sale stores its method's id: the ticket prints the method's name, or the stored text of a method
// that is gone.
TEST_F(TicketPrintingTest, TheTicketNamesThePaymentMethod) {
    scope.db.execute(
        QStringLiteral("INSERT INTO payment_methods (id, label) VALUES ('9a2f668e-cash', 'Efectivo')"));
    const std::pair<const char*, const char*> cases[] = {{"9a2f668e-cash", "Pago: Efectivo"},
                                                         {"gone-method", "Pago: gone-method"}};
    for (const auto& [method, line] : cases) {
        Sale paid = sale();
        paid.paymentMethod = QString::fromLatin1(method);
        run(printer.printSaleTicket({}, {}, paid));
        // The document as the print service received it, so the method's name must have been
        // looked up before print was called.
        const auto& blocks = printing.last.blocks;
        EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(), [&](const TicketBlock& block) {
            return block.text == QLatin1String(line);
        })) << line;
    }
}

TEST_F(TicketPrintingTest, BusinessLinesComeOnlyFromALoadedMap) {
    // The logo's text cannot be decoded and the phone has no row; both must come out as no value,
    // not as empty ones.
    scope.db.execute(QStringLiteral("INSERT INTO app_settings (key, value) VALUES ('businessName', 'Sol'), "
                                    "('businessLogo', '@@not base64@@')"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return settings.value(QStringLiteral("businessName")).has_value(); }, test::loadedWaitMs));
    const TicketBusiness business = ticketBusiness(settings);
    EXPECT_EQ(business.name, QStringLiteral("Sol"));
    EXPECT_EQ(business.logo, std::nullopt);
    EXPECT_EQ(business.phone, std::nullopt);

    // The event loop has not run since this state was made, so its map is still unread and the
    // name is missing although its row exists.
    AppSettingsState unread(providers);
    EXPECT_EQ(ticketBusiness(unread).name, std::nullopt);
}

} // namespace
} // namespace brixo
