#include "LocalHttpServer.h"

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <mutex>
#include <optional>

namespace qv::test {

struct LocalHttpServer::State {
    struct Answer {
        int status = 404;
        QByteArray contentType = "text/html";
        QByteArray body = "<html>Not found</html>";
    };

    mutable std::mutex mutex;
    QHash<QByteArray, Answer> answers;
    std::optional<Answer> everything;
    bool silent = false;
    QList<QByteArray> targets;

    QThread thread;
    QObject* context = nullptr;  // lives on the server's thread
    QTcpServer* server = nullptr;
    quint16 port = 0;

    void serve(QTcpSocket* socket)
    {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (socket->property("answered").toBool()) return;
            QByteArray request = socket->property("request").toByteArray() + socket->readAll();
            socket->setProperty("request", request);
            if (!request.contains("\r\n\r\n")) return;
            socket->setProperty("answered", true);
            const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
            const QByteArray target = requestLine.value(1);
            Answer a;
            {
                std::lock_guard lock(mutex);
                targets << target;
                if (silent) return;
                a = answers.value(target, everything.value_or(Answer()));
            }
            static const QHash<int, QByteArray> reasons = {{200, "OK"}, {404, "Not Found"}, {500, "Internal Server Error"}};
            socket->write("HTTP/1.0 " + QByteArray::number(a.status) + ' ' + reasons.value(a.status, "Status")
                          + "\r\nContent-Type: " + a.contentType + "\r\nContent-Length: "
                          + QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n" + a.body);
            socket->disconnectFromHost();
        });
    }
};

LocalHttpServer::LocalHttpServer() : state_(std::make_shared<State>())
{
    State& s = *state_;
    s.context = new QObject;
    s.context->moveToThread(&s.thread);
    s.thread.start();
    QMetaObject::invokeMethod(
        s.context,
        [&s] {
            s.server = new QTcpServer(s.context);
            s.server->listen(QHostAddress::LocalHost, 0);
            s.port = s.server->serverPort();
            QObject::connect(s.server, &QTcpServer::newConnection, s.server, [&s] {
                while (QTcpSocket* socket = s.server->nextPendingConnection()) s.serve(socket);
            });
        },
        Qt::BlockingQueuedConnection);
}

LocalHttpServer::~LocalHttpServer()
{
    State& s = *state_;
    // The thread deletes the server and its connections as it finishes.
    s.context->deleteLater();
    s.thread.quit();
    s.thread.wait();
}

QString LocalHttpServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(state_->port);
}

void LocalHttpServer::answer(const QByteArray& target, QByteArray body, int status, const QByteArray& contentType)
{
    std::lock_guard lock(state_->mutex);
    state_->answers.insert(target, {status, contentType, std::move(body)});
}

void LocalHttpServer::answerEverything(QByteArray body, int status, const QByteArray& contentType)
{
    std::lock_guard lock(state_->mutex);
    state_->everything = State::Answer{status, contentType, std::move(body)};
}

void LocalHttpServer::setSilent(bool silent)
{
    std::lock_guard lock(state_->mutex);
    state_->silent = silent;
}

QList<QByteArray> LocalHttpServer::targets() const
{
    std::lock_guard lock(state_->mutex);
    return state_->targets;
}

int LocalHttpServer::requestCount() const
{
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->targets.size());
}

void LocalHttpServer::stop()
{
    State& s = *state_;
    QMetaObject::invokeMethod(s.context, [&s] { s.server->close(); }, Qt::BlockingQueuedConnection);
}

quint16 LocalHttpServer::closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

}  // namespace qv::test
