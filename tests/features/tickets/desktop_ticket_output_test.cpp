#include "core/export/save_file_requests.h"
#include "core/l10n/l10n.h"
#include "features/tickets/desktop_ticket_output.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Whether the share ended in a failure.
QCoro::Task<bool> fails(QCoro::Task<bool> share) {
    try {
        co_await std::move(share);
    } catch (...) {
        co_return true;
    }
    co_return false;
}

// The save dialog as the user answers it: each request is recorded and answered with the next path, none
// meaning a cancel.
class SaveDialogShareTest : public testing::Test {
protected:
    SaveDialogShareTest() {
        setCurrentLanguage(AppLanguage::es);
        QObject::connect(&requests, &SaveFileRequests::requested, &requests,
                         [this](int request, const QString& title, const QUrl& file) {
                             offered.append(title + u'|' + file.fileName());
                             // Answered from the event loop, after the signal has returned, as a
                             // real dialog would. `answer` is read when the timer fires, and an
                             // unset one becomes an empty URL.
                             QTimer::singleShot(0, &requests, [this, request] {
                                 requests.answer(request, answer ? QUrl::fromLocalFile(*answer) : QUrl());
                             });
                         });
    }
    ~SaveDialogShareTest() override { setCurrentLanguage(AppLanguage::en); }

    [[nodiscard]] QString read(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir folder;
    // Must stay above `sharing`, which is built from it.
    SaveFileRequests requests;
    SaveDialogShareService sharing{requests};
    QStringList offered;
    std::optional<QString> answer;
};

TEST_F(SaveDialogShareTest, TheFileIsOfferedUnderItsNameAndWrittenWhereTheUserSaysSo) {
    answer = folder.filePath(QStringLiteral("elegido.pdf"));
    EXPECT_TRUE(QCoro::waitFor(sharing.shareFile("%PDF-ticket", QStringLiteral("ticket_S-1.pdf"))));
    EXPECT_EQ(offered, QStringList{"Guardar archivo PDF|ticket_S-1.pdf"});
    EXPECT_EQ(read(*answer), "%PDF-ticket");

    answer = folder.filePath(QStringLiteral("datos.csv"));
    EXPECT_TRUE(QCoro::waitFor(sharing.shareText(QStringLiteral("a,ñ"), QStringLiteral("productos_1.csv"))));
    EXPECT_EQ(offered.last(), currentL10n().commonSave() + "|productos_1.csv");
    EXPECT_EQ(read(*answer), "a,ñ");
}

TEST_F(SaveDialogShareTest, ACancelHandsNothingOverAndAMissingFolderFails) {
    answer.reset();
    // A cancel ends in false and not in an exception, for bytes and for text alike.
    EXPECT_FALSE(QCoro::waitFor(sharing.shareFile("%PDF", QStringLiteral("ticket_S-2.pdf"))));
    EXPECT_FALSE(QCoro::waitFor(sharing.shareText(QStringLiteral("x"), QStringLiteral("x.csv"))));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    // Nobody creates the folder "missing", so the file cannot be opened there and the share has to
    // throw.
    answer = folder.filePath(QStringLiteral("missing/ticket.pdf"));
    EXPECT_TRUE(QCoro::waitFor(fails(sharing.shareFile("%PDF", QStringLiteral("ticket_S-3.pdf")))));
}

} // namespace
} // namespace brixo
