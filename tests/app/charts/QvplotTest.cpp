#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The images a person looks at to judge the charts: drawn, of a useful size and not blank.
TEST(Qvplot, DrawsTheChartsIntoImages)
{
    QTemporaryDir folder;
    QProcess tool;
    tool.start(QStringLiteral(QVPLOT_PATH), {folder.path()});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    for (const char* name : {"dailychart.png", "clusters.png"}) {
        const QImage image(folder.filePath(name));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_GE(image.width(), 600) << name;
        EXPECT_GE(image.height(), 300) << name;
        QSet<QRgb> colors;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3) colors.insert(image.pixel(x, y));
        EXPECT_GT(colors.size(), 50) << name;
    }
    EXPECT_NE(QProcess::execute(QStringLiteral(QVPLOT_PATH), {}), 0);
}

}  // namespace
