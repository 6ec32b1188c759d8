#pragma once
// Fixture of the master index window's tests: a fresh data folder with the master database open,
// a few record tables with records and their master-index entries, and the window on them.

#include "ModuleFixture.h"
#include "records/frmMast.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <memory>

namespace coretest {

// One master-index entry, and whether its record is written to the record table.
struct Entry {
    const char* surname;
    const char* forename;
    const char* year;
    int key;
    const char* formcode;
    const char* tag = "Forename";
};

class MasterWindowTest : public test::OpenModuleFixture {
protected:
    void TearDown() override {
        closeWindow();
        test::OpenModuleFixture::TearDown();
    }

    // Writes the entries to MasterIndex and, for the record types with a table here, the records.
    void seed(std::initializer_list<Entry> entries, bool withRecords = true) {
        for (const Entry& e : entries) {
            mod().dbMaster->Execute(
                "INSERT INTO MasterIndex (Surname, Forename, Maidenname, Age, Participant, Year, CalculatedBirthYear, Place, "
                "County, Relative, Uniquekey, Tag, Sourcetype, Formcode) "
                "VALUES (?, ?, ' ', ' ', 'Birth', ?, 0, 'Bath', 'SOM', ' ', ?, ?, 'Birth Index', ?)",
                {QString::fromUtf8(e.surname), QString::fromUtf8(e.forename), e.year, e.key, e.tag, e.formcode});
            if (withRecords) addRecord(e.formcode, e.key);
        }
    }
    // The record of a key in the table of a form code (none for a code without a known table).
    void addRecord(const QString& code, int key) {
        const auto [file, table] = recordTable(code);
        if (file.isEmpty()) return;
        auto db = dao::OpenDatabase(dataFolder() + file);
        db->Execute(QStringLiteral("Delete * From [%1] Where Uniquekey = ?").arg(table), QVariantList{key});
        db->Execute(QStringLiteral("INSERT INTO [%1] (Uniquekey) VALUES (?)").arg(table), QVariantList{key});
    }
    void deleteRecord(const QString& code, int key) {
        const auto [file, table] = recordTable(code);
        auto db = dao::OpenDatabase(dataFolder() + file);
        db->Execute(QStringLiteral("Delete * From [%1] Where Uniquekey = ?").arg(table), QVariantList{key});
    }
    static std::pair<QString, QString> recordTable(const QString& code) {
        if (code == "CX") return {"Gencivil.mdb", "BirthIndex"};
        if (code == "TX") return {"GenPublished.mdb", "Directories"};
        if (code == "PB") return {"GenProbate.mdb", "ProbatePre1858"};
        if (code == "CT") return {"GenOther.mdb", "Court"};
        return {};
    }

    records::frmMast& open() {
        closeWindow();
        m_window = std::make_unique<records::frmMast>(mod());
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->resize(1200, 700);
        m_window->show();
        QApplication::processEvents();
        m_window->Form_Paint();
        return *m_window;
    }
    void closeWindow() {
        if (!m_window) return;
        m_window->close();
        m_window.reset();
    }
    records::frmMast& window() { return *m_window; }
    grid::Grid* grid() { return m_window->Grid(); }
    dao::Recordset* rs() { return m_window->Data1()->Recordset(); }
    void trigger(const char* action) {
        auto* a = m_window->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    // The window's rows, as the grid shows them: one field of each.
    QStringList shown(const QString& field = "Surname") {
        QStringList out;
        auto copy = m_window->Data1()->Database()->OpenRecordset(m_window->Data1()->RecordSource(), dao::dbOpenSnapshot);
        for (; !copy->isEOF(); copy->MoveNext()) out << copy->Fields(field).Value().toString();
        return out;
    }
    QString current(const QString& field) { return rs()->Fields(field).Value().toString(); }
    QStringList stored(const QString& field = "Surname", const QString& order = "Surname, Forename, Tag") {
        QStringList out;
        auto r = mod().dbMaster->OpenRecordset("Select * From MasterIndex Order By " + order, dao::dbOpenSnapshot);
        for (; !r->isEOF(); r->MoveNext()) out << r->Fields(field).Value().toString();
        return out;
    }
    // Clicks a column's heading, as the user picks the sort column.
    void clickHeading(int col) {
        QHeaderView* header = grid()->horizontalHeader();
        const int logical = col;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2, header->height() / 2));
    }

private:
    std::unique_ptr<records::frmMast> m_window;
};

}  // namespace coretest
