#pragma once

#include <QUrl>

namespace qv::app {

// Opens web pages and new mails with the desktop's default applications. Tests record instead.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void openUrl(const QUrl& url) = 0;

    // The opener the application uses; the desktop's unless one was set.
    static UrlOpener& shared();
    // Tests set a recording opener; nullptr restores the desktop's.
    static void setShared(UrlOpener* opener);
};

}  // namespace qv::app
