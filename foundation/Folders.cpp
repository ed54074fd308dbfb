/*
 * Appends the application's folder name to Qt's per-user generic data location.
 */
#include "Folders.h"

#include <QStandardPaths>

namespace qv {

QString Folders::applicationSupportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quorvane");
}

}  // namespace qv
