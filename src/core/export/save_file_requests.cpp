#include "core/export/save_file_requests.h"

#include <QStandardPaths>
#include <qcoro/qcorosignal.h>

namespace brixo {

SaveFileRequests::SaveFileRequests(QObject* parent)
    : QObject(parent) {}

QCoro::Task<std::optional<QString>> SaveFileRequests::chooseSaveLocation(QString title,
                                                                         QString suggestedName) {
    const int request = ++m_lastRequest;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Connected before the request goes out, so a dialog that answers at once is still heard.
    auto answers = qCoroSignalListener(this, &SaveFileRequests::answered);
    emit requested(request, title, QUrl::fromLocalFile(folder + QLatin1Char('/') + suggestedName));
    for (auto next = co_await answers.begin(); next != answers.end(); co_await ++next) {
        const auto& [answeredRequest, file] = *next;
        if (answeredRequest != request)
            continue;
        if (file.isEmpty())
            co_return std::nullopt;
        co_return file.isLocalFile() ? file.toLocalFile() : file.toString();
    }
    co_return std::nullopt;
}

void SaveFileRequests::answer(int request, const QUrl& file) {
    emit answered(request, file);
}

} // namespace brixo
