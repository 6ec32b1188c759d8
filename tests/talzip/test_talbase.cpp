// The archive tool's module: reading a multi-file selection, the archive dialog and the shortening
// of status lines.

#include "ScriptedDialogs.h"
#include "TestFolders.h"
#include "Talzip/TalBase.h"

#include <QFile>
#include <QFontMetrics>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// NUL separates the folder from each file name in a multi-file selection, as the cases below build
// them.
const QChar N = QChar(0);

TEST(SelectedFiles, OnePathOrAFolderAndItsNames) {
    struct Case {
        QString selection;
        qint64 count;
        QStringList files;
    };
    const Case cases[] = {
        {QStringLiteral("/home/ann/notes.txt"), 1, {QStringLiteral("/home/ann/notes.txt")}},
        {QStringLiteral("/") + N + "a.txt" + N + "b.txt" + N + "c.txt", 3, {"/a.txt", "/b.txt", "/c.txt"}},
        {QStringLiteral("/data") + N + "a.txt" + N + "b.txt" + N + "c.txt", 3, {"/data/a.txt", "/data/b.txt", "/data/c.txt"}},
        {QStringLiteral("/data/") + N + "O'Brien.txt", 1, {"/data/O'Brien.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.toStdString());
        // A selection without NUL is one whole path; otherwise the count is the number of names
        // after the folder.
        EXPECT_EQ(talzip::CountSelectedFiles(c.selection), c.count);
        // Files are numbered from 1, and the folder is joined with a single slash whether it is
        // the root, lacks a trailing slash or has one.
        for (qint64 n = 1; n <= c.count; ++n) EXPECT_EQ(talzip::GetSelectedFile(c.selection, n), c.files[n - 1]);
    }
    // Asking past the last name gives an empty string.
    EXPECT_EQ(talzip::GetSelectedFile(QStringLiteral("/data") + N + "a.txt", 2), QString());
}

TEST(ShortenPath, LeadingFoldersGiveWayOneAtATime) {
    QWidget window;
    const QFontMetrics metrics(window.font());
    // ShortenPath takes its width in twips; at 15 twips to a pixel, the font's pixel advance is
    // multiplied by 15.
    auto twips = [&](const QString& s) { return metrics.horizontalAdvance(s) * 15; };
    const QString line = QStringLiteral(" Adding file: /data/sub/file.txt (12K,   0%)");
    const QString once = QStringLiteral(" Adding file: /.../sub/file.txt (12K,   0%)");
    const QString twice = QStringLiteral(" Adding file: /.../file.txt (12K,   0%)");
    // A line that fits exactly is returned as it is.
    EXPECT_EQ(talzip::ShortenPath(line, window, twips(line)), line);
    // One twip short, the first folder after the leading slash gives way to "..."; one twip short
    // of that form, the next folder goes too.
    EXPECT_EQ(talzip::ShortenPath(line, window, twips(line) - 1), once);
    EXPECT_EQ(talzip::ShortenPath(line, window, twips(once) - 1), twice);
    EXPECT_EQ(talzip::ShortenPath(line, window, 15), twice);   // the last form even when still too wide

    const QString bare = QStringLiteral(" Deleting file: a-very-long-name.txt");
    // With no folder in the line to drop, "..." is put in front of the whole text.
    EXPECT_EQ(talzip::ShortenPath(bare, window, 15), "..." + bare);
}

// The fixture supplies file() and the scripted dialogs() used below.
class ZipDialogTest : public test::TempFolderTest {};

TEST_F(ZipDialogTest, EachPurposeHasItsTitleAndNamesWithoutExtensionGetZip) {
    struct Case {
        int purpose;
        const char* title;
        test::Shown kind;
    };
    const Case cases[] = {
        {talzip::PurposeOpen, "Open Archive", test::Shown::OpenFile},
        {talzip::PurposeNew, "New Archive", test::Shown::SaveFile},
        {talzip::PurposeTest, "Test Archive", test::Shown::OpenFile},
        {talzip::PurposeFix, "Fix Archive", test::Shown::OpenFile},
        {talzip::PurposeDelete, "Delete Archive", test::Shown::OpenFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        dialogs().clearShown();
        dialogs().fileNext(file("backup"));
        // A picked name without an extension that does not exist comes back with .zip added.
        EXPECT_EQ(talzip::SelectZipDialog(c.purpose), file("backup.zip"));
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(dialogs().shown()[0].kind, c.kind);
        // The filter is one string of description and pattern pairs, each part separated by |.
        EXPECT_EQ(dialogs().shown()[0].defaultText,
                  "Zip archives (*.zip)|*.zip|Self-extracting Zip archives (*.exe)|*.exe|All files (*.*)|*.*");
    }
    // An existing file without an extension is taken as it is; Cancel gives nothing.
    QFile plain(file("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    dialogs().fileNext(file("plain"));
    EXPECT_EQ(talzip::SelectZipDialog(talzip::PurposeOpen), file("plain"));
    dialogs().cancelNext();
    EXPECT_EQ(talzip::SelectZipDialog(talzip::PurposeOpen), QString());
}

}  // namespace
