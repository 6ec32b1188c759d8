#pragma once
// Fixture of the certificate windows' command tests: a fresh data folder, records written straight
// into a form code's table, and the window of that code opened, shown and activated on them.

#include "AnswerPickers.h"
#include "ScriptedDialogs.h"
#include "core/ModuleFixture.h"
#include "core/TallosMod.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "records/certificates/CertTable.h"
#include "records/certificates/CertWindow.h"
#include "records/certificates/CertWindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace certstest {

// Each form code of the certificate windows, with the field that holds its first person's surname.
struct CodeSurname {
    const char* code;
    const char* window;
    const char* surname;
};
inline constexpr CodeSurname kCertificateCodes[] = {
    {"CB", "BCertUK", "Surname"},  {"CD", "DCertUK", "Surname"},  {"CM", "MCertUK", "Surname"},
    {"IN", "MCertUK", "Surname"},  {"IM", "MCertUK", "Surname"},  {"BC", "MCertUK", "Surname"},
    {"SB", "BCertSCO", "Surname"}, {"SD", "DCertSCO", "Surname"}, {"SM", "MCertSCO", "Surname"},
    {"IB", "BCertIRE", "Surname"}, {"ID", "DCertIRE", "Surname"}, {"PZ", "frmBanns", "Surname"},
    {"BB", "frmparmar", "GroomSurname"},
};

class CertCommandTest : public test::OpenModuleFixture {
protected:
    void TearDown() override {
        closeWindow();
        test::OpenModuleFixture::TearDown();
    }
    std::unique_ptr<dao::Database> database(const QString& code) { return recordDb(code); }
    QString table(const QString& code) { return recordTable(code); }
    // Writes records of that code, one per surname, keyed from 1 in the order given.
    void seed(const QString& code, const QString& surnameField, const QStringList& surnames) {
        auto db = database(code);
        int key = 1;
        for (const QString& s : surnames)
            db->Execute(QStringLiteral("INSERT INTO [%1] (Uniquekey, [%2], [Year]) VALUES (?, ?, '1881')").arg(table(code), surnameField),
                        {key++, s});
    }
    certs::CertWindow& open(const QString& code) {
        closeWindow();
        EXPECT_TRUE(mod().Find_control_row(code)) << code.toStdString();
        const certs::CertTable* t = certs::tableForCode(code);
        EXPECT_NE(t, nullptr);
        m_window.reset(certs::createWindow(mod(), *t));
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->resize(1000, 700);
        m_window->show();
        m_window->Form_Activate();
        m_window->repaint();
        QApplication::processEvents();
        return *m_window;
    }
    void closeWindow() {
        if (!m_window) return;
        dialogs().allowUnscripted();
        m_window->close();
        m_window.reset();
        dialogs().allowUnscripted(false);
    }
    certs::CertWindow& window() { return *m_window; }
    grid::Grid* grid() { return m_window->Grid(); }

    // The box bound to a field (the first that shows it).
    QWidget* boxOf(const char* field) {
        for (const certs::Box& b : m_window->table().boxes)
            if (b.field && qstricmp(b.field, field) == 0) return m_window->box(QLatin1String(b.objectName));
        return nullptr;
    }
    // The first box bound to a field, for a change that any bound box holds alike.
    QWidget* someBoundBox() {
        for (const certs::Box& b : m_window->table().boxes)
            if (b.field && b.page == 0) return m_window->box(QLatin1String(b.objectName));
        return nullptr;
    }
    // Types into a box as the user does, leaving an unsaved change in it.
    void typeInto(QWidget* box, const QString& text) {
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(box, text);
        m_window->Form_Paint();
    }
    QString current(const QString& field) {
        dao::Recordset* rs = m_window->Data1()->Recordset();
        return rs ? rs->Fields(field).Value().toString() : QString();
    }
    // The values of a field in the order the window shows its records.
    QStringList shown(const QString& field) {
        QStringList out;
        auto copy = m_window->Data1()->Database()->OpenRecordset(m_window->Data1()->RecordSource(), dao::dbOpenSnapshot);
        for (; !copy->isEOF(); copy->MoveNext()) out << copy->Fields(field).Value().toString();
        return out;
    }

    // A name box left by a command before its question (a move, Select, Sort, Goto) brings up the
    // person picker: answered OK as it stands whenever it comes.
    test::AnswerPickers m_pickers;

private:
    std::unique_ptr<certs::CertWindow> m_window;
};

}  // namespace certstest
