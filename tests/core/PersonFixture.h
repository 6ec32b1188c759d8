#pragma once
// Fixture of the person dialogs' tests: the module open on a fresh data folder, with helpers that
// write master-index entries through the writers and read them back.

#include "ModuleFixture.h"
#include "core/MasterIndex.h"
#include "core/TallosMod.h"
#include "dao/Database.h"
#include "dao/Recordset.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

namespace test {

class PersonDialogsTest : public OpenModuleFixture {
protected:
    void SetUp() override {
        OpenModuleFixture::SetUp();
        // Names as typed unless a test turns the case options on.
        setSetting("Optsurname", false);
        setSetting("Optcapital", false);
    }
    // A modal dialog that has just come up becomes the active window, so that focus moves as the
    // user's clicks move it.
    static void activate(QWidget* dialog) {
        dialog->activateWindow();
        QApplication::setActiveWindow(dialog);
        if (!QTest::qWaitForWindowActive(dialog)) ADD_FAILURE() << "the dialog did not become active";
    }
    // Writes an entry of a record as its feed would.
    void seed(const QString& forename, const QString& surname, std::int32_t key, const QString& tag,
              const QString& formcode = "CB", const QString& personalref = " ", const QString& familyref = " ") {
        core::MasterEntry e = test::birthEntry(forename, surname, key, tag, formcode);
        e.Familyref = familyref;
        e.Personalref = personalref;
        core::Write_master_entry(mod(), e);
    }
    // The entries of a key as "Forename Surname/Tag", in table order.
    QStringList entriesOf(std::int32_t key) {
        return column("Select Forename & ' ' & Surname & '/' & Tag from MasterIndex where Uniquekey = " +
                      QString::number(key) + " order by Tag");
    }
    void setSetting(const QString& field, const QVariant& value) {
        mod().rsMasterKeys->Edit();
        mod().rsMasterKeys->Fields(field) = value;
        mod().rsMasterKeys->Update();
    }
    QStringList column(const QString& sql) {
        QStringList out;
        auto rs = mod().dbMaster->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->isEOF(); rs->MoveNext()) out << rs->Fields(0).Value().toString();
        return out;
    }
};

}  // namespace test
