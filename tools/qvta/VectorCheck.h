// Replays recorded reference runs of TA functions (JSON vector files) against the linked TA
// library: lookback, the full run over every bar and the single-day window calls.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvane::qvta {

struct RunOutcome {
    QString setting;
    int unstablePeriod = 0;
    QStringList problems; // empty when the run passed
    bool passed() const { return problems.isEmpty(); }
};

struct FileOutcome {
    QString path;
    QString function;
    bool isIndex = false; // the list of functions the vectors cover, no runs
    QStringList problems; // the file itself: unreadable, or function info differs
    QList<RunOutcome> runs;
    int passedRuns() const;
    int failedRuns() const;
    bool passed() const { return problems.isEmpty() && failedRuns() == 0; }
};

class VectorFile {
public:
    static std::optional<VectorFile> load(const QString &path, QString *error);

    const QString &path() const { return path_; }
    QString function() const;
    bool isIndex() const;
    // The distinct unstable periods the runs were recorded with, ascending.
    QList<int> unstablePeriods() const;
    const QJsonObject &root() const { return root_; }

private:
    QString path_;
    QJsonObject root_;
};

// Compares what the library reports about the function with the recorded description.
QStringList checkFunctionInfo(const VectorFile &file);

// Checks the runs recorded with this unstable period. The caller has already set it for all
// functions; nothing global is changed here, so several threads may check at once.
QList<RunOutcome> checkRuns(const VectorFile &file, int unstablePeriod);

// Everything about one file, setting the unstable period before each group of runs.
FileOutcome checkFile(const QString &path);

// Relative tolerance for real outputs: |got - want| <= 1e-9 * max(1, |want|).
bool closeEnough(double got, double want);

} // namespace quorvane::qvta
