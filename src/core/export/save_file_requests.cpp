/*
 * Turns a save dialog's signal-based answer into a value that an exporter can await. A request
 * gets a number and goes out as a signal with a suggested file; the coroutine then sleeps until an
 * answer with the same number arrives. The dialog side replies through the answer methods and uses
 * the static helpers to split the suggestion and join what was typed.
 */
#include "core/export/save_file_requests.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <qcoro/qcorosignal.h>

namespace brixo {

QString proposedSaveFolder(const QString& documents, const QString& home) {
    // The checks run left to right: mkpath also succeeds for a folder that already exists, and
    // only then does the writable test mean something.
    if (!documents.isEmpty() && QDir().mkpath(documents) && QFileInfo(documents).isWritable())
        return documents;
    return home;
}

QString chosenSavePath(const QString& folder, const QString& name) {
    const QString typed = name.trimmed();
    if (typed.isEmpty())
        return {};
    if (QDir::isAbsolutePath(typed))
        return QDir::cleanPath(typed);
    // Cleaning resolves dot segments: folder "/home/u/docs" with the name "../a.pdf" gives
    // "/home/u/a.pdf".
    return QDir::cleanPath(QDir(folder.trimmed()).filePath(typed));
}

SaveFileRequests::SaveFileRequests(QObject* parent)
    : QObject(parent) {}

QCoro::Task<std::optional<QString>> SaveFileRequests::chooseSaveLocation(QString title,
                                                                         QString suggestedName) {
    // Kept in a local because the member moves on if another request starts while this one is
    // suspended.
    const int request = ++m_lastRequest;
    const QString folder = proposedSaveFolder(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath());
    // Connected before the request goes out, so a dialog that answers at once is still heard.
    auto answers = qCoroSignalListener(this, &SaveFileRequests::answered);
    emit requested(request, title, QUrl::fromLocalFile(folder + QLatin1Char('/') + suggestedName));
    for (auto next = co_await answers.begin(); next != answers.end(); co_await ++next) {
        const auto& [answeredRequest, file] = *next;
        // Every waiting request hears every answer: with 1 and 2 open, answer 2 is passed over by
        // the first and ends the second.
        if (answeredRequest != request)
            continue;
        if (file.isEmpty())
            co_return std::nullopt;
        co_return file.isLocalFile() ? file.toLocalFile() : file.toString();
    }
    // A signal stream that ends without a matching answer counts as a cancel.
    co_return std::nullopt;
}

void SaveFileRequests::answer(int request, const QUrl& file) {
    emit answered(request, file);
}

void SaveFileRequests::answerPath(int request, const QString& path) {
    emit answered(request, path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
}

QString SaveFileRequests::folderOf(const QUrl& file) {
    return QFileInfo(file.toLocalFile()).absolutePath();
}

QString SaveFileRequests::nameOf(const QUrl& file) {
    return QFileInfo(file.toLocalFile()).fileName();
}

QString SaveFileRequests::pathFor(const QString& folder, const QString& name) {
    return chosenSavePath(folder, name);
}

bool SaveFileRequests::exists(const QString& path) {
    return QFileInfo::exists(path);
}

} // namespace brixo
