// The Guides menu opens the printed guides the build makes from docs/guides/, and they are whole:
// a title page and numbered pages of text, with the pictures their Markdown shows.

#include "GuideFiles.h"
#include "GuidesMenuEntries.h"
#include "PdfText.h"
#include "ScriptedDialogs.h"
#include "records/MainWindowFixture.h"

#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace {

const auto& kGuides = test::kGuideFiles;

QString sourceOf(const char* pdf) {
    QString name = QString::fromLatin1(pdf);
    name.chop(4);
    return name + QStringLiteral(".md");
}

// The pictures of a PDF as pdfimages lists them, one a line under its two heading lines.
int pdfImageCount(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return int(lines.size()) - 2;
}

class GuidesMenuTest : public test::MainWindowTest {};

TEST_F(GuidesMenuTest, EachEntryOpensItsPrintedGuideWhichHasPagesTextAndPictures) {
    auto* menu = main().findChild<QMenu*>(QStringLiteral("mnuGuides"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), int(std::size(kGuides)));
    // The program folder is the build's, where the guides are printed.
    mod().App_folder = QDir(QStringLiteral(GUIDES_BUILD_FOLDER "..")).canonicalPath() + QLatin1Char('/');
    QStringList unwritten;
    for (int i = 0; i < int(std::size(kGuides)); ++i) {
        const auto& g = kGuides[i];
        SCOPED_TRACE(g.file);
        QFile source(guides::guidesSourceFolder() + sourceOf(g.file));
        if (!source.open(QIODevice::ReadOnly)) {
            unwritten << sourceOf(g.file);
            continue;
        }
        const guides::GuideText text = guides::readGuide(QString::fromUtf8(source.readAll()));
        QAction* entry = menu->actions()[i];
        EXPECT_EQ(entry->text(), QString::fromLatin1(g.caption));
        const QString pdf = mod().App_folder + QStringLiteral("Guides/") + QLatin1String(g.file);
        dialogs().clearShown();
        entry->trigger();
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].kind, test::Shown::OpenDocument);
        EXPECT_EQ(dialogs().shown()[0].text, pdf);

        // A title page, then the body with its page numbers.
        const int pages = test::pdfPageCount(pdf);
        EXPECT_GE(pages, 2);
        const QString printed = test::pdfText(pdf).simplified();
        EXPECT_TRUE(printed.contains(text.title)) << "the title is not printed";
        EXPECT_TRUE(printed.contains(QStringLiteral("Page %1 of %1").arg(pages - 1))) << "no page number on the last page";
        // A picture or its caption inside a step must not start the numbering again: the last step
        // number written in the guide is printed as written.
        int lastStep = 0;
        static const QRegularExpression step(QStringLiteral(R"(^(\d+)\. )"), QRegularExpression::MultilineOption);
        source.seek(0);
        for (auto it = step.globalMatch(QString::fromUtf8(source.readAll())); it.hasNext();)
            lastStep = std::max(lastStep, it.next().captured(1).toInt());
        if (lastStep > 1) {
            const QString laidOut = test::pdfText(pdf);
            EXPECT_TRUE(QRegularExpression(QStringLiteral(R"((^|\n)\s*%1\. )").arg(lastStep)).match(laidOut).hasMatch())
                << "step " << lastStep << " is not printed with its number";
        }
        QStringList pictures = text.pictures;
        pictures.removeDuplicates();
        if (!pictures.isEmpty()) {
            EXPECT_GE(pdfImageCount(pdf), int(pictures.size())) << "pictures missing";
        }
    }
    if (!unwritten.isEmpty())
        GTEST_SKIP() << "guides not yet written under docs/guides/: " << unwritten.join(QStringLiteral(", ")).toStdString();
}

// Each Markdown file under docs/guides/ is the source of one of the menu's guides: a misnamed one
// would be printed but never opened.
TEST(GuideSources, EachIsOneTheGuidesMenuOpens) {
    QStringList menuSources;
    for (const auto& g : kGuides) menuSources << sourceOf(g.file);
    for (const guides::GuideFile& f : guides::guideFiles())
        EXPECT_TRUE(menuSources.contains(f.name)) << f.name.toStdString() << " is not a guide of the Guides menu";
}

// The README leads to every guide's source.
TEST(GuideSources, TheReadmeLinksEachGuide) {
    QFile readme(QStringLiteral(TALLYHOLD_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    for (const guides::GuideFile& f : guides::guideFiles()) {
        const QString link = QStringLiteral("(docs/guides/") + QString::fromUtf8(QUrl::toPercentEncoding(f.name)) + ')';
        EXPECT_TRUE(text.contains(link)) << "README.md has no link " << link.toStdString();
    }
}

}  // namespace
