#pragma once
// The certificate windows opened offscreen on a fresh data folder, for the tests of their record
// commands and index check: boxes typed into as the user types, the record set and the key counter.

#include "MainWindowFixture.h"
#include "MasterIndexReader.h"
#include "TypeKeys.h"
#include "core/TallosMod.h"
#include "dao/Constants.h"
#include "dao/Field.h"
#include "datactl/Constants.h"
#include "datactl/DataControl.h"
#include "records/certificates/CertTable.h"
#include "records/certificates/CertWindow.h"
#include "records/certificates/CertWindows.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace certsavetest {

using certs::CertWindow;
using recordstest::masterEntries;

class CertSavingTest : public test::OpenModuleFixture {
protected:
    void TearDown() override {
        m_window.reset();
        test::OpenModuleFixture::TearDown();
    }
    std::unique_ptr<dao::Database> database(const QString& code) { return recordDb(code); }
    QString table(const QString& code) { return recordTable(code); }
    void exec(const QString& code, const QString& sql) { database(code)->Execute(sql.arg(table(code))); }
    CertWindow& open(const QString& code) {
        m_window.reset();
        EXPECT_TRUE(mod().Find_control_row(code)) << code.toStdString();
        m_window.reset(certs::createWindow(mod(), *certs::tableForCode(code)));
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->resize(1000, 700);
        m_window->show();
        m_window->Form_Activate();
        m_window->repaint();
        QApplication::processEvents();
        m_window->Form_Paint();
        return *m_window;
    }
    // Writes a record that holds the mark in every text field a box of the window shows, keyed from
    // the counter as a saved record is; gives its key.
    int seedMarked(const QString& code, const QString& mark) {
        const int key = mod().Next_uniquekey();
        auto db = database(code);
        auto r = db->OpenRecordset(table(code), dao::dbOpenDynaset);
        r->AddNew();
        r->Fields(QStringLiteral("Uniquekey")) = key;
        for (const certs::Box& b : certs::tableForCode(code)->boxes)
            if (b.field && r->Fields().indexOf(QLatin1String(b.field)) >= 0 &&
                r->Fields(QLatin1String(b.field)).Type() == dao::dbText)
                r->Fields(QLatin1String(b.field)) = mark;
        r->Update();
        return key;
    }
    dao::Recordset& rs() { return *m_window->Data1()->currentRecordset(); }
    // Types into a box as the user does, key by key (test::typeKeys): the window's capitals apply,
    // the box's changed mark is set, and the keys go after whatever the box already holds.
    void type(const char* box, const QString& text) {
        QWidget* w = m_window->box(QLatin1String(box));
        ASSERT_NE(w, nullptr) << box;
        test::typeKeys(w, text);
    }
    // Types over what a box of a stored record holds, as the user selects it with the keys first.
    void retype(const char* box, const QString& text) {
        QWidget* w = m_window->box(QLatin1String(box));
        ASSERT_NE(w, nullptr) << box;
        test::typeOver(w, text);
    }
    QVariant field(const char* name) { return rs().Fields(QLatin1String(name)).Value(); }
    // The box where typing a record starts: Text1(0), text1(0) in the 1754-1837 marriages.
    QWidget* firstBox() {
        QWidget* first = m_window->box(QStringLiteral("Text1(0)"));
        return first ? first : m_window->box(QStringLiteral("text1(0)"));
    }
    int counter() { return mod().rsMasterKeys->Fields("Uniquekey").Value().toInt(); }
    std::unique_ptr<CertWindow> m_window;
};

}  // namespace certsavetest
