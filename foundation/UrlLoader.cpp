/*
 * Fetches the bytes behind a file or web address in one blocking call. Both public overloads end
 * in the one that takes a time-out, which looks at the abort flag and the address before it picks
 * the file or the web path. The web path runs a local event loop until its reply finishes, while a
 * timer polls the flag. Time-out and flag are process-wide atomics, so other threads may change
 * them during a load; the flag stays set until it is reset.
 */
#include "UrlLoader.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>

namespace qv {

namespace {

std::atomic<long long> timeoutMs{UrlLoader::StandardTimeout.count()};
std::atomic<bool> aborted{false};

// How often a running load looks whether loads were aborted.
constexpr int abortPollMs = 50;

std::optional<QByteArray> loadFile(const QUrl& url)
{
    const QString path = url.toLocalFile();
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll reports a failure only through error(); without this test a broken read would pass
    // for a short or empty file.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

// Errors below 200 are the connection's own (refused, closed, no host, time-out, aborted, proxy):
// what arrived before such an error is no reply. From 200 on the server answered, and its answer
// is the reply whatever its status.
bool transportFailed(QNetworkReply::NetworkError error)
{
    // A missing host (error 3) counts as failed, a 404 page (error 203) does not.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

std::optional<QByteArray> loadWeb(const QUrl& url, std::chrono::milliseconds timeout)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Zero would switch Qt's transfer time-out off, so the least is 1 ms; the upper bound keeps
    // the cast to int from overflowing.
    request.setTransferTimeout(static_cast<int>(std::clamp<long long>(timeout.count(), 1, INT_MAX)));

    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer abortPoll;
    QObject::connect(&abortPoll, &QTimer::timeout, reply.get(), [&reply] {
        if (aborted.load()) reply->abort();
    });
    abortPoll.start(abortPollMs);
    // A reply that has already finished sends no second signal, and the loop would then wait for
    // ever.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (aborted.load() || transportFailed(reply->error())) return std::nullopt;
    return reply->readAll();
}

}  // namespace

std::optional<QByteArray> UrlLoader::load(const QUrl& url)
{
    return load(url, std::chrono::milliseconds(timeoutMs.load()));
}

std::optional<QByteArray> UrlLoader::load(const QUrl& url, std::chrono::milliseconds timeout)
{
    if (aborted.load() || !url.isValid()) return std::nullopt;
    if (url.isLocalFile()) return loadFile(url);
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) return loadWeb(url, timeout);
    return std::nullopt;
}

std::chrono::milliseconds UrlLoader::setTimeout(std::chrono::milliseconds timeout)
{
    // A load takes its time-out when it begins, so those already running keep theirs.
    return std::chrono::milliseconds(timeoutMs.exchange(timeout.count()));
}

void UrlLoader::abortAll()
{
    aborted.store(true);
}

void UrlLoader::resetAbort()
{
    aborted.store(false);
}

}  // namespace qv
