/*
 * Loads the version list over the network and, as a separate step, works out what it offers.
 * load() starts an asynchronous request and finishedLoading hands on the bytes;
 * evaluateVersionList depends only on such bytes and the program's version. Failures stay silent:
 * no signal, or no offer.
 */
#include "VersionList.h"

#include "foundation/Exception.h"
#include "foundation/PlistXml.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace qv::app {

namespace {
QString textEntry(plist_t dictionary, const char* key)
{
    // An entry of another type counts as missing, so stringValue sees only string nodes.
    plist_t node = plist_dict_get_item(dictionary, key);
    return node && plist_get_node_type(node) == PLIST_STRING ? stringValue(node) : QString();
}

// The list arrives over the network: only a web address goes to the browser.
QUrl webAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    if (url.scheme() != u"https" && url.scheme() != u"http") return {};
    return url;
}
}  // namespace

std::optional<VersionOffer> evaluateVersionList(const QString& bundleVersion, const QByteArray& data)
{
    PlistTree list;
    try {
        // Decoded as UTF-8 whatever the text declares: the reader reads the bytes as UTF-8 only.
        list = parsePlistXml(data);
    } catch (const Exception&) {
        return std::nullopt;
    }
    if (plist_get_node_type(list.get()) != PLIST_DICT) return std::nullopt;
    const bool beta = bundleVersion.contains(u'b');
    const char* versionKey = beta ? "QuorvaneBeta" : "Quorvane";
    const QString version = textEntry(list.get(), versionKey);
    if (version.isEmpty() || version == bundleVersion) return std::nullopt;
    return VersionOffer{version, webAddress(textEntry(list.get(), beta ? "QuorvaneBetaDownload" : "QuorvaneDownload")),
                        webAddress(textEntry(list.get(), beta ? "QuorvaneBetaInfo" : "QuorvaneInfo"))};
}

VersionListLoader::VersionListLoader(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this)) {}

void VersionListLoader::load(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(TimeoutMilliseconds);
    QNetworkReply* reply = network_->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // total is -1 while the size is unknown, so received is checked as well. abort() ends in
        // finished with an error, which drops the reply there.
        if (received > MaximumBytes || total > MaximumBytes) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        // Scheduled before the early returns, so that every outcome frees the reply, and deferred
        // because the reply is still emitting its signal.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) return;
        // One byte over the limit is enough to recognise a reply that is too large.
        const QByteArray data = reply->read(MaximumBytes + 1);
        if (data.size() > MaximumBytes) return;
        Q_EMIT finishedLoading(url, data);
    });
}

}  // namespace qv::app
