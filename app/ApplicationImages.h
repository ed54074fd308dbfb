#pragma once

#include <QIcon>
#include <QString>

namespace qv::app {

// The application's named images (toolbar items, the run button), drawn so that they look the
// same on every desktop.
class ApplicationImages {
public:
    static QIcon named(const QString& name);
};

}  // namespace qv::app
