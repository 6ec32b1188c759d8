#pragma once
// Fixture of the record-window tests: a fresh data folder with the master database open (as after
// start-up), a general record window opened on a form code, and helpers that type into its grid
// as the user does and read back what was stored.

#include "ScriptedDialogs.h"
#include "core/ModuleFixture.h"
#include "core/TallosMod.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "records/frmGrid.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace recordstest {

class RecordWindowTest : public test::OpenModuleFixture {
protected:
    void TearDown() override {
        closeWindow();
        test::OpenModuleFixture::TearDown();
    }

    // Opens the window on a form code as the toolbar does, shown and active.
    records::frmGrid& open(const QString& code) {
        closeWindow();
        EXPECT_TRUE(mod().Find_control_row(code)) << code.toStdString();
        m_window = std::make_unique<records::frmGrid>(mod());
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->resize(1000, 600);
        m_window->show();
        m_window->activateWindow();
        m_window->Form_Activate();
        grid()->setFocus();
        QApplication::processEvents();
        return *m_window;
    }
    void closeWindow() {
        if (!m_window) return;
        m_window->close();
        m_window.reset();
    }
    records::frmGrid& window() { return *m_window; }
    grid::Grid* grid() { return m_window->Grid(); }

    void setSetting(const QString& field, const QVariant& value) {
        mod().rsMasterKeys->Edit();
        mod().rsMasterKeys->Fields(field) = value;
        mod().rsMasterKeys->Update();
    }

    // Types a text into a column of the current row (found by data field) and commits the cell.
    void type(const QString& field, const QString& text) {
        grid::Grid* g = grid();
        g->setCol(g->Columns().indexOf(field));
        if (text.isEmpty()) {
            QTest::keyClick(g, Qt::Key_F2);
            // Into the open editor, which takes Ctrl+A before the window's shortcuts do.
            QWidget* editor = QApplication::focusWidget() ? QApplication::focusWidget() : g;
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Delete);
        } else {
            QTest::keyClicks(g, text);
        }
        QTest::keyClick(g, Qt::Key_Return);
    }
    QString cell(const QString& field) { return grid()->Columns(field).Text(); }
    // Types a row into the new-record row and writes it.
    void typeNewRow(const QList<std::pair<QString, QString>>& cells) {
        grid()->setRow(grid()->rowCountOfRecords());
        for (const auto& [field, text] : cells) type(field, text);
        grid()->Update();
    }
    QVariant stored(const QString& code, const QString& sql) {
        auto db = recordDb(code);
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->isEOF() ? QVariant() : rs->Fields(0).Value();
    }

private:
    std::unique_ptr<records::frmGrid> m_window;
};

}  // namespace recordstest
