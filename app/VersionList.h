#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;

namespace qv::app {

// A newer version the version list names, with the two addresses the notice offers. An address
// that is missing, or not an absolute http or https address, is empty: that button opens nothing.
struct VersionOffer {
    QString version;
    QUrl downloadAddress;
    QUrl infoAddress;
};

// Reads the version list (a property-list dictionary in UTF-8) for the program's own version:
// a version with a "b" in it reads the beta channel ("QuorvaneBeta", "QuorvaneBetaDownload",
// "QuorvaneBetaInfo"), any other the release channel ("Quorvane", "QuorvaneDownload",
// "QuorvaneInfo"). Nothing when the list cannot be read or names no version, or the version is
// the program's own as text; any other text, an older version's too, is an offer.
std::optional<VersionOffer> evaluateVersionList(const QString& bundleVersion, const QByteArray& data);

// Loads the version list once, in the background on the main thread, never from a cache. Only
// a complete reply of at most 64 KiB within 30 seconds arrives; anything else is dropped
// without a word.
class VersionListLoader : public QObject {
    Q_OBJECT
public:
    explicit VersionListLoader(QObject* parent = nullptr);
    void load(const QUrl& url);

    static constexpr qint64 MaximumBytes = 64 * 1024;
    static constexpr int TimeoutMilliseconds = 30000;

Q_SIGNALS:
    void finishedLoading(const QUrl& url, const QByteArray& data);

private:
    QNetworkAccessManager* network_;
};

}  // namespace qv::app
