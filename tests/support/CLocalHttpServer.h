#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on the loopback address for tests that fetch web addresses: it listens
// on a free port from construction until Stop (or its end), answers GET requests for the paths it
// was given, 404 for every other path, and closes each connection after its answer. An answer
// can be delayed, to let a client's timeout run out.
class CLocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray contentType = "application/octet-stream";
        QByteArray body;
        // Further header lines, e.g. {"Cache-Control", "no-cache"}.
        QList<QPair<QByteArray, QByteArray>> headers;
        // The answer goes this long after the request has arrived.
        int delayMs = 0;
    };

    CLocalHttpServer();
    ~CLocalHttpServer() override;

    bool IsListening() const;
    void Serve(const QString& path, const Response& response);
    // "http://127.0.0.1:<port><path>"; the path starts with "/".
    QString Url(const QString& path) const;
    // Requests received for the path so far.
    int RequestCount(const QString& path) const { return m_requests.value(path); }
    // Stops listening and drops every open connection; later requests are refused.
    void Stop();

private:
    void OnConnection();
    void OnReadable(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, const QString& path);

    QTcpServer* m_server;
    quint16 m_port = 0;
    QHash<QString, Response> m_responses;
    QHash<QString, int> m_requests;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
