// qv-mdimport, the host that loads the importer as a search service does, run as a user runs it:
// from the build tree and from the folder it is installed to.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The macro and the slash join into one literal at compile time. The path is not checked for
// existence, so a test can name a file that is not there.
QString fixture(const char* name)
{
    return QStringLiteral(QV_TEST_IMPORTER_FIXTURES "/") + QLatin1String(name);
}

// An exitCode of -1 means the program gave no exit code of its own, so it cannot be mistaken for
// one of the codes the tests expect.
struct HostRun {
    int exitCode = -1;
    QString out;
    QString err;
};

HostRun run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    HostRun r;
    // A program that does not start, crashes or runs past 30 seconds comes back with -1 and empty
    // texts, and the caller's checks then fail.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) return r;
    r.exitCode = process.exitCode();
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

TEST(ImporterHost, OneLinePerFile)
{
    const QString document = fixture("empty-strategy-list.qvdoc");
    const QString strategy = fixture("one-strategy.qvdoc");
    const QString plain = fixture("plain-dict.plist");
    const QString missing = fixture("missing.qvdoc");
    // Each file gives its path, a tab and its text, or "-" where no text is found. One "-" is
    // enough for exit code 1, yet the files after it are still printed, as the row with the same
    // document on both sides of another file shows. The "\\n" in the expected text is a backslash
    // and an n, which keeps a file's output on one line.
    const struct {
        QStringList files;
        QString out;
        int exitCode;
    } rows[] = {
        {{document}, document + "\tPlot close\n", 0},
        {{strategy},
         strategy + "\tDip buyer Buys dips & sells <rallies> Tested on\\ntech stocks, 5 \u20ac each LT( close(0), "
                    "open(0) ) dip close(-1) Plot close\n",
         0},
        {{plain}, plain + "\t-\n", 1},
        {{document, missing, document}, document + "\tPlot close\n" + missing + "\t-\n" + document + "\tPlot close\n", 1},
        {{fixture("no-metadata.qvdoc"), fixture("no-text-content.qvdoc")},
         fixture("no-metadata.qvdoc") + "\t-\n" + fixture("no-text-content.qvdoc") + "\t-\n", 1},
    };
    for (const auto& row : rows) {
        const HostRun r = run(QStringLiteral(QV_TEST_MDIMPORT), row.files);
        EXPECT_EQ(r.out, row.out) << row.files.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, row.exitCode) << row.files.join(' ').toStdString();
        // Files without text are reported on standard output alone, so the error stream stays
        // empty even when the exit code is 1.
        EXPECT_EQ(r.err, QString()) << row.files.join(' ').toStdString();
    }
}

TEST(ImporterHost, WithoutFilesShowsItsUsage)
{
    const HostRun r = run(QStringLiteral(QV_TEST_MDIMPORT), {});
    // A code apart from the 1 for a file without text, so a caller can tell wrong use from a poor
    // result.
    EXPECT_EQ(r.exitCode, 64);
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(r.err, QStringLiteral("usage: qv-mdimport FILE...\n"));
}

TEST(ImporterHost, InstalledHostFindsTheInstalledImporter)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const HostRun install = run(QStringLiteral(QV_TEST_CMAKE), {QStringLiteral("--install"), QStringLiteral(QV_TEST_BUILD_DIR),
                                                             QStringLiteral("--component"), QStringLiteral("importer"),
                                                             QStringLiteral("--prefix"), prefix.path()});
    // Everything below reads what this step installed, so the test stops here if it failed.
    ASSERT_EQ(install.exitCode, 0) << install.err.toStdString();

    const QString bundle = prefix.filePath(QStringLiteral(QV_TEST_INSTALLED_BUNDLE));
    EXPECT_TRUE(QFile::exists(bundle + "/Info.plist"));
    EXPECT_TRUE(QFile::exists(bundle + "/QuorvaneImporter.so"));

    // An indexer that loads the bundle itself finds the installed plug-in layer beside it.
    const HostRun linked = run(QStringLiteral(QV_TEST_LDD), {bundle + "/QuorvaneImporter.so"});
    // ldd prints lines such as "name => /path (address)", and the capture takes the path up to the
    // first space. For a library it cannot find, the capture is the word "not" from "not found".
    const QRegularExpressionMatch layer =
        QRegularExpression(QStringLiteral("libqvmdimporter\\.so => (\\S+)")).match(linked.out);
    // Canonical paths resolve the ".." steps and symbolic links, so two spellings of one file
    // compare equal.
    EXPECT_EQ(QFileInfo(layer.captured(1)).canonicalFilePath(),
              QFileInfo(bundle + "/../../libqvmdimporter.so").canonicalFilePath())
        << linked.out.toStdString();
    // Two files that do not exist both have an empty canonical path and would pass the comparison
    // above. This check fails in that case, and also when the library was taken from outside the
    // prefix.
    EXPECT_TRUE(layer.captured(1).startsWith(prefix.path())) << linked.out.toStdString();

    const QString document = fixture("empty-strategy-list.qvdoc");
    // The second file has no text to give, hence the exit code 1 below although the first one is
    // read.
    const HostRun r = run(prefix.filePath(QStringLiteral(QV_TEST_INSTALLED_HOST)), {document, fixture("plain-dict.plist")});
    EXPECT_EQ(r.out, document + "\tPlot close\n" + fixture("plain-dict.plist") + "\t-\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QString());
}

}  // namespace
