// The charts window's table of its last plotting: written to a file through the save sheet, or
// put on the clipboard by Copy.
#include "ChartsWindowController.h"

#include "AlertPresenter.h"
#include "foundation/UserDefaults.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <charconv>

namespace qv::app {

namespace {

const QString FileSeparator = QStringLiteral(", ");

// A field that holds a separator, a double quote or a line end is quoted, its quotes doubled;
// every other field is written as it stands.
QString field(const QString& text)
{
    const bool needsQuotes = text.contains(u',') || text.contains(u'\t') || text.contains(u'"') ||
                             text.contains(u'\n') || text.contains(u'\r');
    if (!needsQuotes) return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The shortest text that reads back as the same 32-bit float ("12.5", "0.1", "nan", "inf").
QString valueText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString dateText(const CalendarDate& date)
{
    const QDate day = date.date();
    return QString::asprintf("%02d-%02d-%04d", day.month(), day.day(), day.year());
}

}  // namespace

QString ChartsWindowController::createDataStringWithSeparator(const QString& separator) const
{
    QString text;
    if (plotValueArraysDict_.isEmpty()) return text;

    // The plots visible now, each with its points and a cursor into them. A plot shown, added or
    // renamed since the last plotting has no points: its column stays empty.
    struct Column {
        const QList<PlotPoint>* points;
        qsizetype cursor = 0;
    };
    static const QList<PlotPoint> none;
    QList<Column> columns;
    text += QStringLiteral("Date (mm-dd-yyyy)");
    for (const QString& name : plotNames_) {
        if (plotIsHidden(name)) continue;
        text += separator + field(name);
        const auto it = plotValueArraysDict_.constFind(name);
        columns.append(Column{it == plotValueArraysDict_.constEnd() ? &none : &*it});
    }
    text += u'\n';

    for (qsizetype i = 0; i < chartCalendarDates_.size(); ++i) {
        text += dateText(chartCalendarDates_[i]);
        for (Column& column : columns) {
            text += separator;
            if (column.cursor < column.points->size() && column.points->at(column.cursor).dayIndex == i)
                text += valueText(column.points->at(column.cursor++).value);
        }
        text += u'\n';
    }
    return text;
}

void ChartsWindowController::exportChartData()
{
    if (!savePanelRunner_) return;
    const QString directory = UserDefaults::standardUserDefaults().stringForKey(LastChartExportDirectory);
    savePanelRunner_(directory, [this](bool ok, const QString& path) { chartDataSavePanelDidEnd(ok, path); });
}

void ChartsWindowController::chartDataSavePanelDidEnd(bool ok, const QString& path)
{
    if (!ok || path.isEmpty()) return;
    UserDefaults::standardUserDefaults().setObject(QFileInfo(path).absolutePath(), LastChartExportDirectory);
    QString error;
    if (!writeChartDataToFile(path, &error))
        reportErrorToUserWithTitle(QStringLiteral("The chart data could not be saved."), error);
}

bool ChartsWindowController::writeChartDataToFile(const QString& path, QString* error) const
{
    QSaveFile file(path);
    const QByteArray data = createDataStringWithSeparator(FileSeparator).toUtf8();
    const bool written = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
    if (!written && error) *error = file.errorString();
    return written;
}

void ChartsWindowController::copyChartData()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QGuiApplication::clipboard()->setText(createDataStringWithSeparator(QStringLiteral("\t")));
}

}  // namespace qv::app
