#pragma once
// The viewer on a published index made the way the main program publishes: a fresh data folder
// whose master index gets a few entries and whose Masteruser row names the author, published into
// the tyhPublisher.mdb of a fresh program folder, which becomes the current folder.

#include "DataFolderTest.h"
#include "ScriptedDialogs.h"
#include "Publish/frmPublish.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace test {

// One master-index entry as the tests write it.
struct Entry {
    const char* surname;
    const char* forename;
    const char* maidenname;
    const char* age;
    const char* participant;
    const char* year;
    int birthYear;
    const char* place;
    const char* county;
    const char* sourcetype;
};

class PublishTest : public DataFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program folder, ending in '/', holding the published index.
    QString programFolder() const { return file(QStringLiteral("Program/")); }
    QString publishedIndex() const { return programFolder() + QStringLiteral("tyhPublisher.mdb"); }

    // Replaces the master index by these entries and publishes it with that author (Null for none).
    void publish(const QList<Entry>& entries, const QVariant& reguser = QStringLiteral("Margaret O'Brien"));
    // The entries most tests use.
    static QList<Entry> people();

    // Makes the main window and brings it to its first activation; the steps that follow it have run
    // when this returns.
    publish::frmPublish& openViewer();
    publish::frmPublish& w() { return *m_window; }
    bool ended() const { return m_ended; }

    // The text of one column (by field name) in every row on show.
    QStringList column(const QString& field);
    // Surname and forename of every row on show, "SURNAME Forename".
    QStringList names();

private:
    std::unique_ptr<publish::frmPublish> m_window;
    bool m_ended = false;
};

}  // namespace test
