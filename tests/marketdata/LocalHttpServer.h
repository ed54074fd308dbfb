#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace qv::test {

// A small HTTP server on 127.0.0.1 at a free port, running on a thread of its own so that a
// test can load from it synchronously. It records every request target byte for byte and
// answers from a table of targets (anything else gets a 404 error page), with Content-Length
// and Connection: close. A silent server accepts connections and never answers.
class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:PORT/"
    QString baseAddress() const;

    void answer(const QByteArray& target, QByteArray body, int status = 200,
                const QByteArray& contentType = "text/plain");
    // Every target gets this answer unless the table has one of its own.
    void answerEverything(QByteArray body, int status = 200, const QByteArray& contentType = "text/plain");
    void setSilent(bool silent);

    QList<QByteArray> targets() const;
    int requestCount() const;

    // Stops listening; later connections are refused.
    void stop();

    // A port on 127.0.0.1 where nothing listens.
    static quint16 closedPort();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace qv::test
