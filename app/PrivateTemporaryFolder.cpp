#include "PrivateTemporaryFolder.h"

#include "foundation/Log.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::app {

namespace {

// A real folder of the user's own that only the user may enter.
bool isPrivateFolder(const QByteArray& path, QString& problem)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        problem = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        problem = QStringLiteral("it is not a folder");
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        problem = QStringLiteral("it belongs to another user");
        return false;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        problem = QStringLiteral("other users may use it");
        return false;
    }
    return true;
}

// The folder itself, made when missing; nothing when it cannot be trusted.
std::optional<QString> ownFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        Log::write(QStringLiteral("Quorvane cannot make the private folder %1: %2")
                       .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return std::nullopt;
    }
    QString problem;
    if (!isPrivateFolder(native, problem)) {
        Log::write(QStringLiteral("Quorvane does not use the folder %1: %2").arg(path, problem));
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::optional<QString> privateTemporaryFolder()
{
    // The session's runtime folder is private by its definition; it is used only when it is.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString unused;
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(QFile::encodeName(runtime), unused))
        return ownFolder(QDir(runtime).filePath(QStringLiteral("quorvane")));
    return ownFolder(QDir(QDir::tempPath()).filePath(QStringLiteral("quorvane-%1").arg(::geteuid())));
}

}  // namespace qv::app
