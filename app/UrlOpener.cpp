/*
 * Hands out one process-wide opener: shared() prefers the pointer setShared() stored, which
 * nothing here deletes and which must outlive its use.
 */
#include "UrlOpener.h"

#include <QDesktopServices>

namespace qv::app {

namespace {
class DesktopUrlOpener : public UrlOpener {
public:
    void openUrl(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

UrlOpener* current = nullptr;
}  // namespace

UrlOpener& UrlOpener::shared()
{
    static DesktopUrlOpener desktop;
    return current ? *current : desktop;
}

void UrlOpener::setShared(UrlOpener* opener)
{
    current = opener;
}

}  // namespace qv::app
