#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 for the tests and benchmarks of HTTP clients: each path has a canned
// answer, which can also be cut short, held open or never given. Runs on the thread that made it.
class LocalHttpServer : public QObject {
public:
    struct Response {
        // What happens after the body (or the part of it given by `bodyBytesSent`) was written.
        enum class End { Complete, Hold, Drop };

        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Without a length the connection closes after the body.
        bool announceLength = true;
        // How much of the body is written; all of it when negative.
        qint64 bodyBytesSent = -1;
        End end = End::Complete;
        // False: the request is read and never answered.
        bool answer = true;
        // How long the answer waits after the request was read.
        int delayMs = 0;
    };

    explicit LocalHttpServer(QObject* parent = nullptr);

    [[nodiscard]] QUrl url(const QString& path) const;
    // Paths without an answer get the fallback's, a 404 unless set.
    void serve(const QString& path, Response response);
    // Writes the rest of each held body, so that its download goes on and completes.
    void releaseHeld();
    void serveFallback(std::function<Response(const QString& path)> fallback) {
        m_fallback = std::move(fallback);
    }
    // The paths of the requests received so far, in order.
    [[nodiscard]] const QList<QString>& requests() const { return m_requests; }
    // The head of each request (request line and header lines), in the same order.
    [[nodiscard]] const QList<QByteArray>& requestHeads() const { return m_heads; }
    // The most requests read and not yet answered at one time.
    [[nodiscard]] int mostInFlight() const { return m_mostInFlight; }
    // Stops listening and drops every open connection: later requests are refused.
    void close();

private:
    void accept();
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Response& response);

    QTcpServer m_server;
    QHash<QString, Response> m_responses;
    QHash<QTcpSocket*, QByteArray> m_pending;
    // What a held answer has not written yet.
    QHash<QTcpSocket*, QByteArray> m_held;
    QList<QString> m_requests;
    QList<QByteArray> m_heads;
    std::function<Response(const QString& path)> m_fallback = [](const QString&) {
        return Response{.status = 404, .body = "not found"};
    };
    int m_inFlight = 0;
    int m_mostInFlight = 0;
};
