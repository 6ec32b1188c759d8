/*
 * Builds each test's main window in a fresh temporary folder that is also made the current folder,
 * then offers helpers that write source files, run Info-ZIP's zip and unzip as outside checks, and
 * read back the list, status and message boxes. A menu command is driven by queuing the scripted
 * answers on dialogs() first and then calling trigger. trigger emits aboutToShow on every
 * enclosing menu before running the item, so enabled states are worked out as a user opening the
 * menu would see them. Extract dialogs are acted on by polling timers, and m_awaitedDialogs counts
 * those still waiting until TearDown checks it.
 */
#include "TalzipFixture.h"

#include "Talzip/ExtractDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace test {

void TalzipTest::SetUp() {
    TempFolderTest::SetUp();
    // Relative names and the current folder, which the extract dialog starts on, both resolve
    // inside the temporary folder.
    QDir::setCurrent(path());
    m_window = std::make_unique<talzip::frmMain>();
    m_window->show();
    // Tests drive the window straight away, so it must be exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
}

void TalzipTest::TearDown() {
    // Checked before the window is reset, because the reset deletes any pending extract timers
    // (they are the window's children), and a dialog that never opened would otherwise pass
    // unnoticed.
    EXPECT_EQ(m_awaitedDialogs, 0) << "an extract dialog that the test waited for never opened";
    m_window.reset();
    TempFolderTest::TearDown();
}

QTreeWidget* TalzipTest::list() { return m_window->findChild<QTreeWidget*>(QStringLiteral("lstMain")); }

// A missing action fails the test but returns nullptr instead of aborting, so callers such as
// trigger must check it.
QAction* TalzipTest::action(const char* name) {
    auto* a = m_window->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

void TalzipTest::trigger(const char* name) {
    QAction* a = action(name);
    if (!a) return;
    std::vector<QMenu*> menus;
    // Walks up the parents while they are menus, inserting each at the front, so for an item in a
    // submenu of Edit the Edit menu comes first and the submenu last.
    for (QObject* o = a->parent(); qobject_cast<QMenu*>(o); o = o->parent()) menus.insert(menus.begin(), static_cast<QMenu*>(o));
    for (QMenu* m : menus) emit m->aboutToShow();
    a->trigger();
}

// Truncate makes a rewrite replace the old contents, which the Update test relies on when it
// writes the same file twice.
QString TalzipTest::write(const QString& relative, const QByteArray& bytes, const QDateTime& modified) {
    const QString full = file(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    // Buffered bytes are flushed before the time is set; otherwise writing them on close could
    // move the modification time again.
    f.flush();
    // The default, invalid time leaves the time the file system gave the write.
    if (modified.isValid()) {
        EXPECT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    f.close();
    return full;
}

QByteArray TalzipTest::text(int lines, const QString& word) {
    QByteArray out;
    for (int i = 0; i < lines; ++i) out += QStringLiteral("%1 line %2 of the parish register\n").arg(word).arg(i).toUtf8();
    return out;
}

// The same seed gives the same bytes, so files can be made again identically; bounded(256) yields
// 0 to 255.
QByteArray TalzipTest::noise(qint64 bytes, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray out(bytes, Qt::Uninitialized);
    for (qint64 i = 0; i < bytes; ++i) out[i] = char(random.bounded(256));
    return out;
}

QString TalzipTest::infoZip(const QString& archive, const QStringList& arguments) {
    QProcess zip;
    zip.setWorkingDirectory(path());
    // archive and the arguments are relative to path(); -q keeps zip quiet, so only standard error
    // matters on failure.
    zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), archive} + arguments);
    EXPECT_TRUE(zip.waitForFinished(60000));
    EXPECT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().toStdString();
    // The full path is returned even when zip failed; the failure shows only through the
    // expectations above.
    return file(archive);
}

TalzipTest::Totals TalzipTest::unzipTotals(const QString& archive) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-v"), archive});
    EXPECT_TRUE(unzip.waitForFinished(60000));
    // Only the last non-empty line is used, for example "  12345  6789  45%  3 files", which
    // splits to length 12345, compressed 6789 and 3 entries.
    const QStringList lines = QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    Totals t;
    // The last line: length, compressed size, ratio and "N files".
    const QStringList parts = lines.isEmpty() ? QStringList() : lines.last().split(' ', Qt::SkipEmptyParts);
    // Fewer than four fields, also when unzip printed nothing, leave all three totals at zero.
    if (parts.size() >= 4) {
        t.length = parts[0].toLongLong();
        t.compressed = parts[1].toLongLong();
        t.entries = parts[3].toLongLong();
    }
    return t;
}

QStringList TalzipTest::unzipNames(const QString& archive) {
    QProcess unzip;
    // -Z1 prints one entry name per line, folder entries included.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
    EXPECT_TRUE(unzip.waitForFinished(60000));
    QStringList names = QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The sort is case-sensitive, so upper-case names come before lower-case ones: "O'Brien.txt"
    // sorts ahead of "a.txt".
    names.sort();
    return names;
}

// The archive name and any message-box answers are queued before the command runs, because the
// scripted dialogs take them in order while File, Open is running.
void TalzipTest::openArchive(const QString& archive, std::initializer_list<ui::Answer> answers) {
    dialogs().fileNext(archive);
    for (ui::Answer a : answers) dialogs().answerNext(a);
    trigger("mnuFileOpen");
}

QString TalzipTest::selection(const QString& folder, const QStringList& names) {
    // One name gives its full path. Several give the folder followed by each name, each preceded
    // by a NUL character, for example "/t/in", NUL, "a.txt", NUL, "b.txt".
    if (names.size() == 1) return QDir(folder).filePath(names.front());
    QString s = folder;
    for (const QString& n : names) s += QChar(0) + n;
    return s;
}

// Each scripted file answer is queued just before the command that asks for it: the archive for
// New, then the file list for Add.
void TalzipTest::newArchiveWith(const QString& archive, const QStringList& files) {
    dialogs().fileNext(archive);
    trigger("mnuFileNew");
    dialogs().filesNext(files);
    trigger("mnuEditAdd");
}

QStringList TalzipTest::messages() {
    QStringList out;
    for (const ShownBox& box : dialogs().shownOf(Shown::MessageBox)) out << box.text;
    return out;
}

QStringList TalzipTest::column(int c) {
    QStringList out;
    for (int i = 0; i < list()->topLevelItemCount(); ++i) out << list()->topLevelItem(i)->text(c);
    return out;
}

// Rows are matched on the exact text of column 0, and names not listed are ignored; if nothing
// matches, the selection stays empty and the current item is left as it was.
void TalzipTest::selectRows(const QStringList& names) {
    list()->clearSelection();
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < list()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list()->topLevelItem(i);
        if (!names.contains(row->text(0))) continue;
        if (!first) {
            first = row;
            // NoUpdate makes the row current without changing the selection that setSelected
            // builds.
            list()->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
        }
        row->setSelected(true);
    }
}

void TalzipTest::onExtractDialog(std::function<void(talzip::ExtractDialog&)> act) {
    // The timer goes with the window, so a dialog that never opens leaves nothing behind.
    auto* timer = new QTimer(m_window.get());
    timer->setInterval(5);
    ++m_awaitedDialogs;
    QObject::connect(timer, &QTimer::timeout, [this, timer, act] {
        // Polls every 5 ms. A modal widget of another class, or one not yet visible, is skipped
        // and polling goes on.
        auto* dialog = qobject_cast<talzip::ExtractDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // The timer is stopped and only scheduled for deletion, since this code runs inside its
        // own timeout signal and act usually closes the dialog.
        timer->stop();
        timer->deleteLater();
        --m_awaitedDialogs;
        act(*dialog);
    });
    timer->start();
}

// With the window as the context, the queued call is dropped if the window is destroyed before any
// events run.
void TalzipTest::duringOperation(std::function<void()> act) {
    // The window lets events through only while an operation runs, so a queued call runs there.
    QTimer::singleShot(0, m_window.get(), act);
}

}  // namespace test
