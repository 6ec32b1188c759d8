/*
 * Sets up viewer tests on a freshly published index. SetUp builds a program folder inside the base
 * fixture's folder and makes it the current folder. publish() rewrites the master index in the
 * data folder's Ruravar.mdb, fills in the author details and publishes into that folder's
 * tyhPublisher.mdb. openViewer() then opens a viewer on it, and column() and names() read back
 * what its grid shows. Tests call publish before openViewer, because the viewer opens the index
 * when it is first activated.
 */
#include "PublishFixture.h"

#include "basemaker/Fixture.h"
#include "core/PublishedIndex.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "grid/Grid.h"

#include <QDir>
#include <QtTest/QTest>

namespace test {

void PublishTest::SetUp() {
    DataFolderTest::SetUp();
    QString error;
    // The error text from the folder maker is attached to the failure message.
    ASSERT_TRUE(basemaker::makeFixtureProgramFolder(programFolder(), &error)) << error.toStdString();
    // The viewer looks for tyhPublisher.mdb in the current folder.
    QDir::setCurrent(programFolder());
}

void PublishTest::TearDown() {
    // The viewer is destroyed here, before the base fixture's own teardown runs.
    m_window.reset();
    DataFolderTest::TearDown();
}

void PublishTest::publish(const QList<Entry>& entries, const QVariant& reguser) {
    auto master = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
    // Clearing the table first means only the given entries get published, even if the folder
    // already held some.
    master->Execute(QStringLiteral("Delete * from MasterIndex"));
    // Uniquekey follows entry order, so people() gets keys 1 to 10.
    int key = 1;
    for (const Entry& e : entries) {
        master->Execute(QStringLiteral("INSERT INTO MasterIndex (Familyref, Personalref, Surname, Forename, Maidenname, Age, "
                                       "Participant, Year, CalculatedBirthYear, Place, County, Relative, Uniquekey, Tag, "
                                       "Sourcetype, Formcode) VALUES ('', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ', ?, 'Forename', ?, 'CB')"),
                        {QString::fromUtf8(e.surname), QString::fromUtf8(e.forename), QString::fromUtf8(e.maidenname),
                         QString::fromUtf8(e.age), QString::fromUtf8(e.participant), QString::fromUtf8(e.year), e.birthYear,
                         QString::fromUtf8(e.place), QString::fromUtf8(e.county), key++, QString::fromUtf8(e.sourcetype)});
    }
    // No WHERE clause, so every Masteruser row gets the author. Passing a Null reguser leaves the
    // author empty, and the fax is always Null.
    master->Execute(QStringLiteral("UPDATE Masteruser SET Reguser = ?, Regaddress = ?, Regtele = ?, Regfax = ?, Regemail = ?"),
                    {reguser, QStringLiteral("12 Church Lane, Ashford, Kent"), QStringLiteral("01233 000000"), QVariant(),
                     QStringLiteral("mob@example.org")});
    // The third argument is empty here, where screenshot.cpp passes an Order by clause.
    core::Publish_index(*master, publishedIndex(), QString());
    master->Close();
}

// The surnames include case and spelling variants near SMITH (Smythe, smith, SMITHSON, Smit), an
// apostrophe and maiden names. An entry with no maiden name uses " ".
QList<Entry> PublishTest::people() {
    return {
        {"SMITH", "John", " ", "34", "Groom", "1851", 1817, "Ashford", "Kent", "Marriages"},
        {"SMITH", "Mary", "JONES", "29", "Bride", "1851", 1822, "Ashford", "Kent", "Marriages"},
        {"Smythe", "Anne", " ", "2", "Daughter", "1861", 1859, "Dover", "Kent", "Census 1861"},
        {"smith", "William", " ", "60", "Head", "1871", 1811, "Bath", "Somerset", "Census 1871"},
        {"O'BRIEN", "Patrick", " ", "45", "Deceased", "1880", 1835, "St Giles", "London", "Deaths"},
        {"JONES", "Elizabeth", "EVANS", "71", "Deceased", "1899", 1828, "Cardiff", "Glamorgan", "Deaths"},
        {"EVANS", "Thomas", " ", "0", "Child", "1855", 1855, "Swansea", "Glamorgan", "Baptisms"},
        {"BROWN", "Sarah", "SMITH", "40", "Mother", "1855", 1815, "Swansea", "Glamorgan", "Baptisms"},
        {"SMITHSON", "George", " ", "23", "Groom", "1902", 1879, "York", "Yorkshire", "Marriages"},
        {"Smit", "Jan", " ", "5", "Son", "1891", 1886, "Hull", "Yorkshire", "Census 1891"},
    };
}

// Any earlier viewer is destroyed first and m_ended is cleared. Ending the program then only sets
// the flag. A viewer that never finishes its activation step fails the test with EXPECT but still
// returns.
publish::frmPublish& PublishTest::openViewer() {
    m_window.reset();
    m_ended = false;
    m_window = std::make_unique<publish::frmPublish>();
    m_window->End_program = [this] { m_ended = true; };
    m_window->show();
    m_window->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_window->awaitingActivation(); }));
    return *m_window;
}

QStringList PublishTest::column(const QString& field) {
    grid::Grid& g = m_window->Gd();
    QStringList texts;
    grid::Column* c = nullptr;
    // Field names are matched case-insensitively, and if several columns match, the last one wins.
    for (auto& col : g.Columns())
        if (col.DataField().compare(field, Qt::CaseInsensitive) == 0) c = &col;
    // A missing column records a failure and yields an empty list rather than aborting the test.
    if (!c) {
        ADD_FAILURE() << "no column for " << field.toStdString();
        return texts;
    }
    for (long row = 0; row < g.rowCountOfRecords(); ++row) texts << c->CellText(row);
    return texts;
}

QStringList PublishTest::names() {
    const QStringList surnames = column(QStringLiteral("Surname"));
    const QStringList forenames = column(QStringLiteral("Forename"));
    QStringList out;
    // Rows are paired by index, and value() gives an empty forename if that list is shorter. An
    // example row is "SMITH John".
    for (int i = 0; i < surnames.size(); ++i) out << surnames[i] + QLatin1Char(' ') + forenames.value(i);
    return out;
}

}  // namespace test
