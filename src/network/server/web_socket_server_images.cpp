/*
 * Answers HTTP requests for stored row images. The path is parsed at once, and one that does not
 * parse gets 404; otherwise a spawned coroutine reads the row's images from the database and
 * writes the answer once the read is done.
 */
#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "data/app_database/app_database.h"
#include "network/commands/mutation_service.h"
#include "network/server/image_route.h"
#include "network/server/web_socket_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

namespace brixo {

void WebSocketServer::serveImage(const QHttpServerRequest& request, QTcpSocket* socket) {
    const std::optional<ImagePath> path = parseImagePath(request.url().path(QUrl::FullyEncoded).toUtf8());
    if (!path) {
        socket->write(imageResponse(404));
        return;
    }
    spawn(sendImage(socket, path->entity, path->id, path->index));
}

QCoro::Task<> WebSocketServer::sendImage(QPointer<QTcpSocket> socket, QString entity, QString id, int index) {
    const std::weak_ptr<bool> alive = m_alive;
    QByteArray answer;
    qint64 imageBytes = 0;
    try {
        // Thrown into the handler below, so a negative index is answered 500, while one past the
        // end is 404: with three images, index 3 gives 404.
        if (index < 0)
            throw std::out_of_range("negative image index");
        AppDatabase& database = m_database;
        const std::optional<QList<QByteArray>> images = co_await m_database.database().run(
            [&](Connection& connection) { return getEntityImages(database, connection, entity, id); });
        if (!images || index >= images->size()) {
            answer = imageResponse(404);
        } else {
            imageBytes = images->at(index).size();
            answer = imageResponse(200, images->at(index));
        }
    } catch (...) {
        AppLogger::warning(QStringLiteral("Error serving image: ") + failureText(std::current_exception()),
                           QStringLiteral("sync"));
        answer = imageResponse(500);
    }
    // The read may outlast both server and socket. The server is tested first, since the lines
    // below touch its members.
    if (alive.expired() || !socket)
        co_return;
    m_charactersSent += imageBytes;
    socket->write(answer);
}

} // namespace brixo
