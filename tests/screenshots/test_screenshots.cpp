// The screenshot tool: a scene for every picture of docs/, and each scene makes its picture.

#include "DataFolderTest.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the tool draw its windows with no display attached.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SCREENSHOTS_TOOL), arguments);
    // A run longer than two minutes gives the default ToolRun, whose exit code of -1 fails the
    // callers' checks, as a crash does too.
    if (!p.waitForFinished(120000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QStringList scenePictures() {
    // --list prints one scene per line, with the picture name before the first tab.
    const ToolRun list = runTool({QStringLiteral("--list")});
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
    QStringList pictures;
    for (const QString& line : list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        pictures << line.section(QLatin1Char('\t'), 0, 0);
    return pictures;
}

class ScreenshotTool : public test::DataFolderTest {};

}  // namespace

TEST(ScreenshotScenes, OneSceneForEveryPictureOfTheDocs) {
    const QStringList pictures = scenePictures();
    const QStringList docs = QDir(QStringLiteral(DOCS_FOLDER)).entryList({QStringLiteral("*.png")}, QDir::Files);
    // The scene pictures and the docs folder's PNG files must be the same set, so each picture has
    // a scene and each scene a picture; the size check below catches a name listed twice, which a
    // set would hide.
    EXPECT_EQ(QSet<QString>(pictures.begin(), pictures.end()), QSet<QString>(docs.begin(), docs.end()));
    EXPECT_EQ(pictures.size(), QSet<QString>(pictures.begin(), pictures.end()).size()) << "a picture made twice";
}

TEST_F(ScreenshotTool, EverySceneMakesItsPictureWithoutABox) {
    for (const QString& picture : scenePictures()) {
        SCOPED_TRACE(picture.toStdString());
        // Each scene gets a fresh data folder of its own, so one scene's changes cannot reach the
        // next.
        const QString folder = file(QStringLiteral("Data-") + picture + QLatin1Char('/'));
        makeDataFolder(folder);
        const QString output = file(picture);
        const ToolRun run = runTool({picture, folder, output});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Error output that holds box: fails the scene, since the test requires that no box
        // appears while it runs.
        EXPECT_FALSE(run.err.contains(QStringLiteral("box:"))) << run.err.toStdString();
        const QImage image(output);
        EXPECT_GE(image.width(), 300);
        // A picture smaller than 300 by 200 pixels fails, as does one that cannot be loaded and so
        // has size zero.
        EXPECT_GE(image.height(), 200);
    }
}

TEST_F(ScreenshotTool, RefusesAPictureWithoutAScene) {
    const ToolRun run = runTool({QStringLiteral("nothing.png"), dataFolder(), file(QStringLiteral("nothing.png"))});
    // An unknown picture name must end the tool with exit code 2 and write no file.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("nothing.png"))));
}
