// The path label: a path too long for its box is cut in the middle, never at its end, and the
// whole path is its tooltip; one that fits shows whole. A box of several lines breaks the path
// over them first.

#include "ReadsInFull.h"
#include "ui/PathLabel.h"
#include "ui/Twips.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// Checks that a path label too narrow for its path replaces the middle with an ellipsis, keeps the
// prefix, the start and the file name, and fits every line in its box. A path that fits is shown
// whole. The tooltip always carries the full path. Each case builds a window, places the label,
// sets wrap, prefix and path, and shows the window before reading the text. A second test widens
// the label to check that the cut goes away.
const QString kLong = QStringLiteral("/home/someone/Family history/Projects/Tallyhold data folders/"
                                     "the Baker family of Hull and Beverley/Backup/Tybackup.zip");
const QString kShort = QStringLiteral("/tmp/Tybackup.zip");

TEST(PathLabel, ALongPathKeepsItsStartAndEndAndFitsItsBox) {
    // One row per case. Wrap is on only for the three-line boxes, and those carry no prefix.
    const struct {
        const char* what;
        QString prefix;
        QString path;
        ui::TwipsRect place;
        bool wrap;
        bool whole;   // shown whole, nothing cut
    } kCases[] = {
        {"one line, long", QStringLiteral("Data folder: "), kLong, {0, 0, 4000, 285}, false, false},
        {"one line, short", QStringLiteral("Data folder: "), kShort, {0, 0, 4000, 285}, false, true},
        {"three lines, long", QString(), kLong, {0, 0, 2775, 735}, true, false},
        {"three lines, short", QString(), kShort, {0, 0, 2775, 735}, true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(600, 200);
        auto* label = ui::make<ui::PathLabel>(&window, QStringLiteral("lblPath"), c.place);
        label->setWordWrap(c.wrap);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setPrefix(c.prefix);
        label->setPath(c.path);
        window.show();
        EXPECT_EQ(label->path(), c.path);
        EXPECT_EQ(label->toolTip(), c.path);
        // An empty list means nothing in the window reports its text as cut off.
        EXPECT_EQ(test::cutOffTexts(window), QStringList());
        QString shown = label->text();
        // Line breaks added by wrapping are dropped, so the text can be compared as one string
        // against the prefix plus the path.
        shown.remove(QLatin1Char('\n'));
        if (c.whole) {
            EXPECT_EQ(shown, c.prefix + c.path);
            continue;
        }
        // U+2026 is the ellipsis that marks where the middle of the path was taken out.
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(c.prefix + QStringLiteral("/home/"))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("Tybackup.zip"))) << shown.toStdString();
        const QFontMetrics metrics(label->font());
        // Each line, measured in the label's own font, must fit inside the contents width.
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
    }
}

TEST(PathLabel, WidenedItShowsMoreOfThePath) {
    QWidget window;
    window.resize(1200, 100);
    auto* label = ui::make<ui::PathLabel>(&window, QStringLiteral("lblPath"), {0, 0, 3000, 285});
    label->setPath(kLong);
    window.show();
    ASSERT_NE(label->text(), kLong);
    // Widened to the path's full advance plus 20 pixels, the label has room for all of it, so the
    // cut must go.
    label->resize(QFontMetrics(label->font()).horizontalAdvance(kLong) + 20, label->height());
    EXPECT_EQ(label->text(), kLong);
}

}  // namespace
