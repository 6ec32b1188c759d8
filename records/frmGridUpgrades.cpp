// frmGrid: the upgrades that bring a grid layout saved by an earlier version up to the record
// table of this one, run by the load for the record types whose tables gained fields.

#include "records/frmGrid.h"
#include "core/Steps.h"

#include "core/Messages.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "ui/Dialogs.h"

namespace records {

namespace {


// The table in a record database that remembers which data conversions have run.
const QString kConversionsTable = QStringLiteral("Conversions");

struct ParentNames {
    const char* oldCaption;
    const char* nameField;
    const char* nameCaption;
    const char* surnameField;
    const char* surnameCaption;
    const char* update;   // the conversion of the stored records; %1 is the table
};

const ParentNames kParents[] = {
    {"Father Forename", "Fathername", "Fathers Fullname", "Fathersurname", "Father Surname",
     "Update %1 Set Fathersurname = surname,  Fathername = Fatherforename + ' ' + surname Where len(trim(Fatherforename)) > 0"},
    {"Mother Forename", "Mothername", "Mothers Fullname", "Mothersurname", "Mother Surname",
     "Update %1 Set Mothersurname = surname,  Mothername = Motherforename + ' ' + surname Where len(trim(Motherforename)) > 0"},
    {"Spouse Forename", "Spousename", "Spouse Fullname", "Spousesurname", "Spouse Surname",
     "Update %1 Set Spousesurname = surname,  Spousename = Spouseforename + ' ' + surname Where len(trim(Spouseforename)) > 0"},
};

void showConversionError(const dao::DaoError& e) {
    ui::MsgBox(QStringLiteral("Error ") + QString::number(e.number) + QLatin1Char(' ') + e.description, ui::vbCritical,
               QStringLiteral("Error in update 250 1"));
}

bool hasTable(dao::Database& db, const QString& name) {
    dao::TableDefs& tables = db.TableDefs();
    for (int i = 0; i < tables.Count(); ++i)
        if (tables.Item(i).Name().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

bool frmGrid::upgradeAddsColumns(const char* missingField) {
    const QString field = QString::fromLatin1(missingField);
    for (int i = 0; i < m_Grid->Columns().Count(); ++i)
        if (m_Grid->Columns(i).DataField().compare(field, Qt::CaseInsensitive) == 0) return false;
    return true;
}

grid::Column& frmGrid::addColumn(const QString& field, const QString& caption, int dataWidth) {
    grid::Column& c = m_Grid->Columns().Add(m_Grid->Columns().Count());
    c.setDataField(field);
    c.setCaption(caption);
    c.setDataWidth(dataWidth);
    return c;
}

void frmGrid::Update_230_34() {
    if (!upgradeAddsColumns("Pieceno")) return;
    addColumn(QStringLiteral("Pieceno"), QStringLiteral("Piece Number"), 10).setAllowFocus(true);
    Menlaysave_Click();
}

void frmGrid::Update_237_1() {
    if (!upgradeAddsColumns("Timeofevent")) return;
    addColumn(QStringLiteral("Timeofevent"), QStringLiteral("Time of Event"), 14).setNumberFormat(QStringLiteral("hh:mm:ss"));
    Menlaysave_Click();
}

void frmGrid::Update_234_1() {
    if (!upgradeAddsColumns("Additionalinfo")) return;
    grid::Column& info = addColumn(QStringLiteral("Additionalinfo"), QStringLiteral("Additional Information"), 0);
    info.setAllowFocus(true);
    info.setLocked(true);
    info.setButton(true);
    m_Grid->Columns(QStringLiteral("AdditionalDetails")).setButton(false);
    grid::Column& age = addColumn(QStringLiteral("Age"), QStringLiteral("Age"), 12);
    age.setAllowFocus(true);
    age.setLocked(false);
    grid::Column& born = addColumn(QStringLiteral("CalculatedBirthYear"), QStringLiteral("Calculated Birth Year"), 0);
    born.setAllowFocus(false);
    born.setLocked(true);
    Menlaysave_Click();
}

void frmGrid::Update_236_1() {
    if (!upgradeAddsColumns("CalculatedBirthYear")) return;
    addColumn(QStringLiteral("CalculatedBirthYear"), QStringLiteral("Calculated Birth Year Groom"), 4).setLocked(true);
    addColumn(QStringLiteral("CalculatedBirthYear1"), QStringLiteral("Calculated Birth Year Bride"), 4).setLocked(true);
    Menlaysave_Click();
}

void frmGrid::Update_237_2() {
    grid::Column& c = m_Grid->Columns(QStringLiteral("RegionalorNational"));
    c.ValueItems().Clear();
    c.ValueItems().setValidate(false);
    c.ValueItems().setPresentation(grid::presentPlain);
    Menlaysave_Click();
}

void frmGrid::Update_234_2() {
    grid::Column& note = m_Grid->Columns(QStringLiteral("Note"));
    if (note.Button()) return;
    note.setButton(true);
    Menlaysave_Click();
}

void frmGrid::Update_251_1() {
    bool on = true;
    core::step([&] { on = m_Grid->Columns(QStringLiteral("Note")).Button(); });
    if (on) return;
    core::step([&] { m_Grid->Columns(QStringLiteral("Note")).setButton(true); });
    Menlaysave_Click();
}

void frmGrid::Update_250_1() { convertParentNames(false); }

void frmGrid::Update_250_2() { convertParentNames(true); }

void frmGrid::convertParentNames(bool withSpouse) {
    if (Column_exists(QStringLiteral("Fathername"))) return;   // already upgraded
    const int persons = withSpouse ? 3 : 2;
    const QString table = withSpouse ? QStringLiteral("Burials") : QStringLiteral("Baptism");
    const QString name = withSpouse ? QStringLiteral("Update_250_2") : QStringLiteral("Update_250_1");

    // The stored records first, once: the conversion and the note that it ran are one transaction,
    // so a layout that fails to save (and is upgraded again at the next load) never converts again,
    // and a conversion that fails leaves the layout old so that it is tried again.
    try {
        auto db = dao::OpenDatabase(m_type.Database);
        bool done = false;
        if (hasTable(*db, kConversionsTable)) {
            auto rs = db->OpenRecordset(QStringLiteral("SELECT [Name] FROM [Conversions] WHERE [Name] = ?"), {name},
                                        dao::dbOpenSnapshot);
            done = !rs->isEOF();
        }
        if (!done) {
            dao::Transaction txn;
            if (!hasTable(*db, kConversionsTable)) db->Execute(QStringLiteral("CREATE TABLE [Conversions] ([Name] TEXT(50))"));
            for (int p = 0; p < persons; ++p)
                db->Execute(QString::fromLatin1(kParents[p].update).arg(table), dao::dbFailOnError);
            db->Execute(QStringLiteral("INSERT INTO [Conversions] ([Name]) VALUES (?)"), {name}, dao::dbFailOnError);
            txn.commit();
        }
        db->Close();
    } catch (const dao::DaoError& e) {
        showConversionError(e);
        return;
    }

    for (int p = 0; p < persons; ++p) {
        const ParentNames& person = kParents[p];
        int position = -1;
        core::step([&] { position = m_Grid->Columns(QString::fromLatin1(person.oldCaption)).Order(); });
        core::step([&] {
            grid::Column& full = addColumn(QString::fromLatin1(person.nameField), QString::fromLatin1(person.nameCaption), 100);
            full.setAllowFocus(true);
            full.setLocked(false);
            full.setButton(true);
            if (position >= 0) full.setOrder(position);
            full.setWidth(full.Width() * 3 / 2);
        });
        core::step([&] {
            grid::Column& surname =
                addColumn(QString::fromLatin1(person.surnameField), QString::fromLatin1(person.surnameCaption), 50);
            surname.setVisible(false);
            surname.setAllowFocus(false);
            surname.setLocked(true);
        });
        core::step([&] { m_Grid->Columns(QString::fromLatin1(person.oldCaption)).setVisible(false); });
    }
    Menlaysave_Click();
    try {
        m_Data1->setRecordSource(m_type.Tb + QStringLiteral("Query"));
        m_Data1->Refresh();
    } catch (const dao::DaoError& e) {
        showConversionError(e);
    }
}

}  // namespace records
