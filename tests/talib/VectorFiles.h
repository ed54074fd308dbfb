// Where the reference vectors of the TA library live, and which files there are.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace quorvane::talib::test {

inline QString vectorDirectory()
{
    const QByteArray source = qgetenv("QUORVANE_SOURCE_DIR");
    if (!source.isEmpty())
        return QString::fromLocal8Bit(source) + "/tests/talib/vectors";
    return QStringLiteral(QUORVANE_TALIB_VECTOR_DIR);
}

// One file per function, named after it; index.json lists the functions.
inline QStringList vectorFunctions()
{
    QStringList names = QDir(vectorDirectory()).entryList({"*.json"}, QDir::Files, QDir::Name);
    names.removeAll("index.json");
    for (QString &n : names)
        n.chop(5);
    return names;
}

inline QString vectorPath(const QString &function) { return vectorDirectory() + "/" + function + ".json"; }

// Cases in the same format beside the vectors (cases/), worked out by hand where the recorded
// runs do not reach.
inline QStringList casePaths()
{
    const QDir dir(vectorDirectory() + "/../cases");
    QStringList paths;
    for (const QString &name : dir.entryList({"*.json"}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

} // namespace quorvane::talib::test
