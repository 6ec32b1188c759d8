#pragma once
// The certificate windows opened offscreen on a fresh data folder, for the tests of their record
// commands and index check: boxes typed into as the user types, the record set and the key counter.

#include "MainWindowFixture.h"
#include "MasterIndexReader.h"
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
    dao::Recordset& rs() { return *m_window->Data1()->currentRecordset(); }
    // Types into a box as the user does: the box's changed mark is set.
    void type(const char* box, const QString& text) {
        QWidget* w = m_window->box(QLatin1String(box));
        ASSERT_NE(w, nullptr) << box;
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            line->setText(text);
            emit line->textEdited(text);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            plain->setPlainText(text);
        }
    }
    QVariant field(const char* name) { return rs().Fields(QLatin1String(name)).Value(); }
    int counter() { return mod().rsMasterKeys->Fields("Uniquekey").Value().toInt(); }
    std::unique_ptr<CertWindow> m_window;
};

}  // namespace certsavetest
