#pragma once
// The archive tool's main window, shown offscreen on a fresh temporary folder, with helpers that
// make files and archives (our own and Info-ZIP's) and drive the window's menus and list.

#include "ScriptedDialogs.h"
#include "TestFolders.h"
#include "Talzip/frmMain.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>


class QAction;
class QTreeWidget;

namespace talzip {
class ExtractDialog;
}

namespace test {

class TalzipTest : public TempFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    talzip::frmMain& w() { return *m_window; }
    QTreeWidget* list();
    QAction* action(const char* name);
    // Opens the item's menu (which works out the items' states), then chooses the item.
    void trigger(const char* name);

    // A file below path(), its folders made; with a time, its modification time set to it.
    QString write(const QString& relative, const QByteArray& bytes, const QDateTime& modified = {});
    static QByteArray text(int lines, const QString& word);   // compressible text of some size
    static QByteArray noise(qint64 bytes, quint32 seed);      // incompressible bytes

    // Runs Info-ZIP's zip in path() with the arguments; the archive's full path.
    QString infoZip(const QString& archive, const QStringList& arguments);
    // The totals line of `unzip -v`: length, compressed size and entry count.
    struct Totals {
        qint64 length = 0;
        qint64 compressed = 0;
        qint64 entries = 0;
    };
    Totals unzipTotals(const QString& archive);
    QStringList unzipNames(const QString& archive);

    // Opens an archive through File, Open; answers are scripted for the boxes that follow.
    void openArchive(const QString& archive, std::initializer_list<ui::Answer> answers = {});
    // New archive plus Add of the files given by their full paths (all in one folder).
    void newArchiveWith(const QString& archive, const QStringList& files);
    static QString selection(const QString& folder, const QStringList& names);

    // The texts of the message boxes shown so far.
    QStringList messages();
    // Texts of one column, row by row as shown.
    QStringList column(int c);
    // Selects the rows whose Name is among names (and makes the first of them current).
    void selectRows(const QStringList& names);

    // Runs act on the extract dialog once it is open; a dialog that never opens fails the test.
    void onExtractDialog(std::function<void(talzip::ExtractDialog&)> act);
    // Runs act once from inside the next operation (at the first event that lets the window breathe).
    void duringOperation(std::function<void()> act);

private:
    std::unique_ptr<talzip::frmMain> m_window;
    int m_awaitedDialogs = 0;
};

}  // namespace test
