// qvta: developer tool for the TA library.
//   qvta check [-v] FILE...   replay reference vector files; exit 0 only when every run passes
#include "VectorCheck.h"

#include <quorvane/talib.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

// The result 2 marks a wrong command line; failed checks and a failed library start give 1.
int usage()
{
    std::fprintf(stderr, "usage: qvta check [-v] FILE...\n");
    return 2;
}

// The temporary byte array lives until the end of the full statement, so the pointer stays valid
// during printf.
void print(const QString &line) { std::printf("%s\n", line.toLocal8Bit().constData()); }

int check(const QStringList &arguments)
{
    bool verbose = false;
    QStringList files;
    // The flag may stand anywhere; any other argument, even one starting with a dash, is taken as
    // a file path.
    for (const QString &a : arguments) {
        if (a == "-v")
            verbose = true;
        else
            files << a;
    }
    if (files.isEmpty())
        return usage();
    // Must come before the first checkFile call, which runs library functions; from here on each
    // path reaches TA_Shutdown.
    if (TA_Initialize() != TA_SUCCESS) {
        std::fprintf(stderr, "qvta: TA_Initialize failed\n");
        return 1;
    }
    int passed = 0, failed = 0;
    // Kept apart from the failed count, because a file that cannot be read has no runs and would
    // add nothing to it.
    bool allFilesSound = true;
    for (const QString &path : files) {
        const quorvane::qvta::FileOutcome outcome = quorvane::qvta::checkFile(path);
        passed += outcome.passedRuns();
        failed += outcome.failedRuns();
        allFilesSound = allFilesSound && outcome.problems.isEmpty();
        const QString name = QFileInfo(path).fileName();
        QString line = outcome.isIndex ? QString("%1 %2: function list").arg(outcome.passed() ? "ok  " : "FAIL", name)
                                       : QString("%1 %2: %3 of %4 runs passed")
                                             .arg(outcome.passed() ? "ok  " : "FAIL", name)
                                             .arg(outcome.passedRuns())
                                             .arg(outcome.runs.size());
        if (!outcome.problems.isEmpty())
            line += "; " + outcome.problems.join("; ");
        print(line);
        if (verbose)
            for (const auto &run : outcome.runs)
                if (!run.passed())
                    print(QString("    %1, unstable period %2: %3").arg(run.setting).arg(run.unstablePeriod).arg(run.problems.join("\n        ")));
    }
    TA_Shutdown();
    print(QString("%1 passed, %2 failed").arg(passed).arg(failed));
    // With 40 runs passed, 0 failed and one unreadable file, the result is still 1.
    return failed == 0 && allFilesSound ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    // The empty test must come first, since takeFirst needs an element; it also removes the
    // command, leaving only flags and paths for check.
    if (arguments.isEmpty() || arguments.takeFirst() != "check")
        return usage();
    return check(arguments);
}
