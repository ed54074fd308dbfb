/*
 * Serves a test's HTTP requests through Qt's signals without a thread of its own, so a reply is
 * sent only while the event loop runs. Each connection collects its request in its own buffer,
 * gets the reply and is closed. status and body are read when the reply is written, so a test can
 * change them between requests.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

namespace qv::test {

// A web server on 127.0.0.1 that answers every request with one prepared reply and keeps the
// requests it got.
class LocalHttpServer : public QObject {
public:
    LocalHttpServer()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                auto* buffer = new QByteArray;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    // A request can arrive in pieces, so the reply waits for the blank line that
                    // ends the headers. A request body arriving later is not waited for.
                    if (!buffer->contains("\r\n\r\n")) return;
                    requests << *buffer;
                    buffer->clear();
                    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/xml\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                    delete buffer;
                    socket->deleteLater();
                });
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }

    QByteArray status = "200 OK";
    QByteArray body;
    QList<QByteArray> requests;

private:
    QTcpServer server_;
};

}  // namespace qv::test
