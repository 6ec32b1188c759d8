/*
 * The fixture prepares the report designer's tests. SetUp sends printed output to a PDF file in
 * the test's folder. seed and seedCount add CB rows to the master index, and setSetting writes
 * into the module's open master-keys row. open positions the module on a Control row, builds and
 * shows frmQprint, and waits until its caption changes. The remaining helpers reach its grid,
 * lists, panels and toolbar actions by object name, and TearDown destroys the window before
 * printing is reset.
 */
#pragma once
// Fixture of the report designer's tests: a data folder with the master database open, entries
// seeded into the master index, and the designer opened on the master index as its window does.

#include "core/ModuleFixture.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "printing/frmQprint.h"
#include "grid/Grid.h"
#include "ui/Printing.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

namespace designertest {

// Year and place have defaults, so a test needs to give only the names.
struct Entry {
    QString surname;
    QString forename;
    QString year = QStringLiteral("1881");
    QString place = QStringLiteral("Hull");
};

class DesignerTest : public test::OpenModuleFixture {
protected:
    void SetUp() override {
        test::OpenModuleFixture::SetUp();
        // Printing is sent to report.pdf from here on, and pdf() returns that path for checks.
        m_pdf = file(QStringLiteral("report.pdf"));
        ui::printToFile(m_pdf);
    }
    void TearDown() override {
        // The window goes first, while the module and printing target it uses still exist.
        m_designer.reset();
        ui::printToFile(QString());
        test::OpenModuleFixture::TearDown();
    }

    void seed(const QList<Entry>& entries) {
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
        // Keys start at 1 on every call, and each row is indexed under CB.
        int key = 1;
        for (const Entry& e : entries) {
            rs->AddNew();
            rs->Fields(QStringLiteral("Surname")) = e.surname;
            rs->Fields(QStringLiteral("Forename")) = e.forename;
            rs->Fields(QStringLiteral("Year")) = e.year;
            rs->Fields(QStringLiteral("Place")) = e.place;
            rs->Fields(QStringLiteral("Uniquekey")) = key++;
            rs->Fields(QStringLiteral("Formcode")) = QStringLiteral("CB");
            rs->Update();
        }
    }
    void setSetting(const char* field, const QVariant& value) {
        // Edit and Update wrap the assignment, so it is stored in the current master-keys row.
        mod().rsMasterKeys->Edit();
        mod().rsMasterKeys->Fields(QString::fromLatin1(field)) = value;
        mod().rsMasterKeys->Update();
    }
    void seedCount(int count) {
        QList<Entry> entries;
        // Numbers are padded to four digits, so 7 gives "Surname0007" and text order follows
        // number order.
        for (int i = 1; i <= count; ++i) entries.append({QStringLiteral("Surname%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Ann")});
        seed(entries);
    }

    // The designer opened on a form code as its callers open it, shown and activated.
    printing::frmQprint& open(const QString& code = QStringLiteral("MS"), const QString& selection = QString()) {
        // Any earlier window is closed first, so only one designer exists at a time.
        m_designer.reset();
        // Find_control_row must succeed for the designer to read the code's Control row.
        EXPECT_TRUE(mod().Find_control_row(code));
        mod().Report_selectrange = selection;
        m_designer = std::make_unique<printing::frmQprint>(mod());
        m_designer->show();
        // The wait ends when activation has changed the caption, or when the window has closed
        // itself. If neither happens, the check fails.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_designer->windowTitle() != printing::frmQprint::kCaptionBefore || !m_designer->isVisible(); }));
        QApplication::processEvents();
        return *m_designer;
    }
    printing::frmQprint& designer() { return *m_designer; }
    grid::Grid& gd() { return *m_designer->Gd(); }
    QListWidget* list(const char* name) { return m_designer->findChild<QListWidget*>(QString::fromLatin1(name)); }
    QString panel(int n) { return m_designer->findChild<QLabel*>(QStringLiteral("Panel%1").arg(n))->text(); }
    // Actions are found by object name under the toolbar "Toolbar1".
    QAction* button(const char* key) { return m_designer->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->findChild<QAction*>(QString::fromLatin1(key)); }
    void press(const char* key) { button(key)->trigger(); }
    // Ticks exactly these fields and builds.
    void build(const QStringList& fields) {
        QListWidget* l = list("List1");
        // Fields not in the list are unticked, so earlier ticks do not carry over into the build.
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setCheckState(fields.contains(l->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
        press("Build");
    }
    QString pdf() const { return m_pdf; }

private:
    std::unique_ptr<printing::frmQprint> m_designer;
    QString m_pdf;
};

}  // namespace designertest
