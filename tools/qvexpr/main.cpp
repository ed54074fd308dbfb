// qvexpr: parses, checks and evaluates expression texts from the command line.
//
//   qvexpr check TEXT
//   qvexpr eval --csv FILE --day D TEXT
//   qvexpr keywords
//
// TEXT "-" is read from standard input. Exit status: 0 success, 1 failure rows, 2 an exception,
// 64 a usage error, 66 an unreadable or malformed price file.

#include "PriceCsvReader.h"
#include "expressions/Expression.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/Table.h"
#include "expressions/indicators/TALibStartup.h"
#include "foundation/Exception.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>

using namespace qv;
using namespace qv::expr;

namespace {

// Plain enumerators convert to int by themselves, so the functions below return them directly and
// main hands them to the shell.
enum ExitCode { Success = 0, FailureRows = 1, Raised = 2, Usage = 64, NoInput = 66 };

// The bytes go out as UTF-8 with their counted length, so a zero character inside a text does not
// cut the line short.
void writeLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

// One field of a tab-separated line: a line feed becomes the two characters \n.
QString field(const QVariant& value)
{
    // An invalid variant gives an empty field, so a line keeps its number of columns.
    QString text = value.isValid() ? value.toString() : QString();
    text.replace(u'\n', QStringLiteral("\\n"));
    return text;
}

int usage()
{
    std::fputs("usage: qvexpr check TEXT\n"
               "       qvexpr eval --csv FILE --day D TEXT\n"
               "       qvexpr keywords\n"
               "TEXT \"-\" reads the text from standard input.\n",
               stderr);
    return Usage;
}

// Reads standard input to its end, so a closing line feed is part of the text. If the input cannot
// be opened the result is an empty text, which goes on to the parser like any other.
QString readText(const QString& argument)
{
    if (argument != QStringLiteral("-")) return argument;
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(in.readAll());
}

// The returned status does not depend on the number of rows, so a caller can end with this call
// even for an empty table.
int printRows(const Table& failures)
{
    for (qsizetype i = 0; i < failures.numberOfRows(); ++i) {
        // The fields are filled in by one arg call, so a text that itself contains %2 is not taken
        // for a placeholder.
        writeLine(QStringLiteral("row\t%1\t%2\t%3")
                      .arg(field(failures.valueForColumnIdentifier(FailureClassString, i)),
                           field(failures.valueForColumnIdentifier(FailureReasonString, i)),
                           field(failures.valueForColumnIdentifier(FailureExplanationString, i))));
    }
    return FailureRows;
}

QString dayText(int32_t day)
{
    return day == TIME_INDEPENDENT ? QStringLiteral("TIME_INDEPENDENT") : QString::number(day);
}

// Parses and type-checks; nothing after printing the rows.
ExpressionPtr parseAndCheck(const QString& text)
{
    // Both stages report into this one table, and the second runs only when the first gave a tree.
    // A null result therefore means the rows are already printed, and the caller has only to
    // return FailureRows.
    Table failures = Table::failureTable();
    ExpressionPtr root = ExpressionFactory::sharedExpressionFactory().createExpressionFromString(text, failures);
    if (root && root->validateExpressionTreeTypesWithFailureTable(failures)) return root;
    printRows(failures);
    return nullptr;
}

int check(const QString& text)
{
    ExpressionPtr root = parseAndCheck(text);
    if (!root) return FailureRows;
    // The dictionary holds neither prices nor a day: only the reach of the needed data is asked
    // for here, no value is computed.
    EvaluationDictionary noDay;
    const int32_t first = root->firstDayOfRequiredDataForDictionary(noDay);
    const int32_t last = root->lastDayOfRequiredDataForDictionary(noDay);
    writeLine(QStringLiteral("ok\t%1\t%2\t%3\t%4\t%5")
                  .arg(root->className(), QString::number(root->mostSpecificNumericType()),
                       root->isConstant() ? QStringLiteral("yes") : QStringLiteral("no"),
                       dayText(first), dayText(last)));
    return Success;
}

int eval(const QString& csvPath, int32_t day, const QString& text)
{
    QString error;
    // The price file is read before the text is parsed, so a bad file ends with 66 even when the
    // text is wrong too.
    const std::optional<marketdata::PriceDataSet> set = tools::readPriceCsv(csvPath, error);
    if (!set) {
        std::fprintf(stderr, "qvexpr: %s\n", error.toLocal8Bit().constData());
        return NoInput;
    }
    ExpressionPtr root = parseAndCheck(text);
    if (!root) return FailureRows;
    // The dictionary gets a pointer into the optional, so the set has to stay alive for as long as
    // values are asked for.
    EvaluationDictionary dictionary(&*set, day);
    Table failures = Table::failureTable();
    // The values are checked for this day before any is computed; a tree of sound types can still
    // fail here.
    if (!root->validateExpressionTreeValuesForDictionary(dictionary, failures)) return printRows(failures);
    const int32_t type = root->mostSpecificNumericType();
    QString value;
    switch (type) {
    case BooleanType:
        value = root->booleanValueForDictionary(dictionary) ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case IntegerType: value = QString::number(root->integerValueForDictionary(dictionary)); break;
    default:
        // Nine significant digits tell any two single-precision numbers apart: 0.1 held as a float
        // prints as 0.100000001.
        value = QString::asprintf("%.9g", static_cast<double>(root->floatValueForDictionary(dictionary)));
        break;
    }
    writeLine(QStringLiteral("value\t%1\t%2").arg(QString::number(type), value));
    return Success;
}

int keywords()
{
    const auto& registry = ExpressionFactory::sharedExpressionFactory()._classForKeywordDictionary();
    QStringList names = registry.keys();
    // Sorting makes the output independent of the order in which the registry hands out its keys.
    std::sort(names.begin(), names.end());
    for (const QString& keyword : names)
        writeLine(QStringLiteral("%1\t%2").arg(keyword, registry.value(keyword)->className()));
    return Success;
}

int run(const QStringList& args)
{
    if (args.isEmpty()) return usage();
    const QString& command = args.first();
    if (command == QStringLiteral("keywords") && args.size() == 1) return keywords();
    if (command == QStringLiteral("check") && args.size() == 2) return check(readText(args[1]));
    if (command != QStringLiteral("eval")) return usage();

    QString csvPath, dayArgument, text;
    // A flag of its own, so that an empty text still counts as given.
    bool haveText = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--csv") && i + 1 < args.size()) csvPath = args[++i];
        else if (args[i] == QStringLiteral("--day") && i + 1 < args.size()) dayArgument = args[++i];
        else if (!haveText) { text = args[i]; haveText = true; }
        else return usage();
    }
    bool dayOk = false;
    // An absent day is an empty string, which toInt refuses, so a missing and a malformed day end
    // in the same usage message.
    const int32_t day = dayArgument.toInt(&dayOk);
    if (csvPath.isEmpty() || !dayOk || !haveText) return usage();
    // Standard input is read only once the arguments have passed, so a usage error never waits for
    // input.
    return eval(csvPath, day, readText(text));
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    startTALib();
    int code = Success;
    try {
        // The exception is caught here, so the flush and the library's shutdown below still run
        // after it.
        code = run(args);
    } catch (const Exception& e) {
        writeLine(QStringLiteral("exception\t%1\t%2").arg(field(e.name()), field(e.reason())));
        code = Raised;
    }
    std::fflush(stdout);
    shutdownTALib();
    return code;
}
