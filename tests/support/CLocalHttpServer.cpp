/*
 * Serves canned HTTP answers on the loopback address for tests. The constructor listens on a port
 * the system picks. OnConnection registers each new socket in m_pending with an empty buffer, and
 * OnReadable adds arriving bytes to that buffer until the request head is complete. It then counts
 * the request path and calls Answer at once or after the path's delay. Answer writes a whole
 * response and closes the connection; Stop closes the listener and aborts every socket still in
 * m_pending.
 */
#include "CLocalHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// Port 0 lets the system choose a free port. If listening fails, m_port stays 0 and IsListening
// reports false.
CLocalHttpServer::CLocalHttpServer() : m_server(new QTcpServer(this)) {
    if (m_server->listen(QHostAddress::LocalHost, 0))
        m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::newConnection, this, &CLocalHttpServer::OnConnection);
}

CLocalHttpServer::~CLocalHttpServer() {
    Stop();
}

bool CLocalHttpServer::IsListening() const {
    return m_server->isListening();
}

void CLocalHttpServer::Serve(const QString& path, const Response& response) {
    m_responses.insert(path, response);
}

QString CLocalHttpServer::Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void CLocalHttpServer::Stop() {
    m_server->close();
    // The keys are copied before the hash is cleared, and each socket is disconnected from this
    // object before abort. This keeps the disconnected handler from removing and deleting the same
    // socket a second time.
    const QList<QTcpSocket*> sockets = m_pending.keys();
    m_pending.clear();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void CLocalHttpServer::OnConnection() {
    // One signal can stand for several queued connections, so the loop takes all of them.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_pending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void CLocalHttpServer::OnReadable(QTcpSocket* socket) {
    // Sockets already removed by Stop or by a disconnect are ignored.
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    it.value() += socket->readAll();
    const QByteArray& request = it.value();
    // Nothing happens until the blank line ending the headers arrives; any request body is never
    // read.
    if (!request.contains("\r\n\r\n"))
        return;
    // "GET /path HTTP/1.1"
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    // "GET /a HTTP/1.1" gives "/a". A request line with no space gives an empty path, which is
    // counted and answered 404.
    const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
    ++m_requests[path];
    // An unknown path gets a default Response, whose delay is 0, so its 404 goes out at once.
    const int delay = m_responses.value(path).delayMs;
    if (delay <= 0) {
        Answer(socket, path);
        return;
    }
    // The QPointer becomes null if the socket is deleted during the delay, and the m_pending check
    // skips sockets that Stop has dropped.
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(delay, this, [this, guard, path] {
        if (guard && m_pending.contains(guard.data()))
            Answer(guard.data(), path);
    });
}

void CLocalHttpServer::Answer(QTcpSocket* socket, const QString& path) {
    const auto found = m_responses.constFind(path);
    Response response;
    if (found != m_responses.constEnd()) {
        response = found.value();
    } else {
        response.status = 404;
        response.contentType = "text/plain";
        response.body = "not found";
    }
    // The reason phrase is only "OK" for 200 and "Error" for every other status.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) +
                      (response.status == 200 ? " OK" : " Error") + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto& header : response.headers)
        head += header.first + ": " + header.second + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head + response.body);
    // The response announces Connection: close, and the socket is then closed; in Qt,
    // disconnectFromHost waits until pending data has been written before closing.
    socket->disconnectFromHost();
}
