/*
 * Runs a tiny HTTP server on a thread of its own and hands the test a thread-safe handle to it.
 * The constructor starts the thread and waits until the server listens; the thread then runs an
 * event loop that collects each request, notes its target and writes the reply looked up in the
 * answer table. The test changes the table and reads the targets under the state's mutex. Stopping
 * and quitting travel the other way, as atomic flags that a timer on the server thread polls.
 */
#include "LocalHttpServer.h"

#include <QEventLoop>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace qv::test {

// The server's Qt objects live on its own thread from start to end; the test talks to it only
// through the state below, under a lock of its own, so no Qt object crosses threads.
struct LocalHttpServer::State {
    struct Answer {
        int status = 404;
        QByteArray contentType = "text/html";
        QByteArray body = "<html>Not found</html>";
    };

    std::mutex mutex;
    std::condition_variable changed;
    QHash<QByteArray, Answer> answers;
    std::optional<Answer> everything;
    bool silent = false;
    QList<QByteArray> targets;
    bool listening = false;
    bool stopped = false;
    quint16 port = 0;

    // The timer in run() reads these flags without taking the mutex, hence the atomics.
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> quitRequested{false};
    std::thread thread;

    void run()
    {
        // All Qt objects here are locals of the server thread, so they are made and destroyed on
        // it, before join() in the destructor returns.
        QEventLoop loop;
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) serve(socket);
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (quitRequested) loop.quit();
            if (stopRequested && server.isListening()) {
                // The port is closed before stopped is set, so when stop() wakes up new
                // connections already find no listener. The loop keeps running, since only
                // quitRequested ends it.
                server.close();
                std::lock_guard lock(mutex);
                stopped = true;
                changed.notify_all();
            }
        });
        // A flag set by the test is noticed at the next tick, about 5 ms later.
        poll.start(5);
        {
            std::lock_guard lock(mutex);
            port = server.serverPort();
            listening = true;
            changed.notify_all();
        }
        loop.exec();
    }

    void serve(QTcpSocket* socket)
    {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (socket->property("answered").toBool()) return;
            // A request may arrive in several pieces, so the bytes are gathered in a property of
            // the socket until the blank line that ends the header is there.
            const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
            socket->setProperty("request", request);
            if (!request.contains("\r\n\r\n")) return;
            socket->setProperty("answered", true);
            // From "GET /q?s=A HTTP/1.1" the second word is taken, giving "/q?s=A" with its query
            // and escapes untouched.
            const QByteArray target = request.left(request.indexOf("\r\n")).split(' ').value(1);
            Answer a;
            {
                std::lock_guard lock(mutex);
                targets << target;
                // The target is already recorded, so a silent server still counts its requests.
                // The socket stays open and is marked answered, so it gets no reply even if
                // silence is lifted later.
                if (silent) return;
                // An entry for the target wins, then the answer for everything, then the default
                // 404 page.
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
    s.thread = std::thread([&s] { s.run(); });
    std::unique_lock lock(s.mutex);
    // Waiting here means the port is known before baseAddress() can be called; the predicate also
    // covers a thread that was ready before the wait began.
    s.changed.wait(lock, [&s] { return s.listening; });
}

LocalHttpServer::~LocalHttpServer()
{
    state_->quitRequested = true;
    state_->thread.join();
}

QString LocalHttpServer::baseAddress() const
{
    std::lock_guard lock(state_->mutex);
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
    s.stopRequested = true;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&s] { return s.stopped; });
}

quint16 LocalHttpServer::closedPort()
{
    // Port 0 lets the system pick a free port, whose number is read while the listener still holds
    // it.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

}  // namespace qv::test
