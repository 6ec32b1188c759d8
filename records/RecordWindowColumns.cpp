// RecordWindow: user columns, which the general window and the certificate windows add and delete
// alike: a field of the record table whose name begins with "User", and its grid column.

#include "records/Column.h"
#include "records/RecordWindow.h"

#include "core/ErrorInfo.h"
#include "core/Messages.h"
#include "core/Steps.h"
#include "core/TallosMod.h"
#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/DaoError.h"
#include "dao/Field.h"
#include "dao/Sql.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"

namespace records {

namespace {

const QString kAddColumnError = QStringLiteral("ERROR - Adding new column");
const QString kUserPrefix = QStringLiteral("User");

// Opens the data control's record source again when it goes out of scope, whatever happened to
// the table meanwhile.
class ReopenOnExit {
public:
    explicit ReopenOnExit(datactl::DataControl& data) : m_data(data) {}
    ~ReopenOnExit() {
        core::step([&] { m_data.Refresh(); });
    }
    ReopenOnExit(const ReopenOnExit&) = delete;
    ReopenOnExit& operator=(const ReopenOnExit&) = delete;

private:
    datactl::DataControl& m_data;
};

QString settingText(core::TallosMod& mod, const char* field) {
    const QVariant v = mod.settingsValue(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

void RecordWindow::addUserColumn(bool lockLinked) {
    {
        Column dialog(m_mod, this);
        dialog.exec();
    }
    core::NewColumn& r = m_mod.newcol;
    if (r.Newcol_size == 0) return;
    r.Newcol_name = r.Newcol_name.trimmed();

    // The table changes under a closed record source; it opens again with the new field.
    ReopenOnExit reopen(*m_Data1);
    core::step([&] { m_Data1->Close(); });
    std::unique_ptr<dao::Database> db;
    try {
        db = dao::OpenDatabase(m_Data1->DatabaseName());
        dao::TableDef& table = db->TableDefs(m_type.Tb);
        const bool isDate = r.Newcol_isdate == 1;
        std::unique_ptr<dao::Field> field =
            table.CreateField(r.Newcol_name, isDate ? dao::dbDate : dao::dbText, isDate ? 0 : r.Newcol_size);
        if (!isDate) field->setAllowZeroLength(true);
        table.Fields().Append(std::move(field));
    } catch (const std::exception& e) {
        // Without its field the column would show nothing and save nothing: stop here, and say
        // which field of which file could not be made.
        core::ErrorInfo error = core::ErrorInfo::from(e);
        error.description += QStringLiteral("\n") + r.Newcol_name + QStringLiteral(" in ") + m_type.Tb +
                             QStringLiteral(", ") + m_Data1->DatabaseName();
        core::Show_error_box(error, kAddColumnError);
        return;
    }
    // A user field named after an existing column's field is linked to it, and shown locked.
    const QString linkedName = r.Newcol_name.mid(kUserPrefix.size());
    bool linked = false;
    if (lockLinked)
        for (const grid::Column& c : m_Grid->Columns())
            if (!linkedName.isEmpty() && c.DataField().compare(linkedName, Qt::CaseInsensitive) == 0) linked = true;
    try {
        grid::Column& c = m_Grid->Columns().Add(m_Grid->Columns().Count());
        c.setVisible(true);
        c.setDataField(r.Newcol_name);
        c.setCaption(r.Newcol_title);
        c.setDataWidth(r.Newcol_size);
        c.setDefaultValue(r.Newcol_default);
        c.setAllowFocus(true);
        c.setLocked(linked);
        if (r.Newcol_isdate == 1) {
            const QString delim = settingText(m_mod, "Optdatedelim");
            c.setNumberFormat(settingText(m_mod, "Optdayformat") + delim + settingText(m_mod, "Optmonthformat") + delim +
                              settingText(m_mod, "Optyearformat"));
        }
    } catch (const std::exception& e) {
        core::Show_error_box(core::ErrorInfo::from(e), kAddColumnError);
    }
    saveLayout();
    core::step([&] { db->Close(); });
}

void RecordWindow::deleteUserColumn(const std::function<bool()>& saveNow) {
    const int selected = m_Grid->SelStartCol();
    if (selected < 0 || selected >= m_Grid->Columns().Count()) {
        ui::MsgBox(QStringLiteral("No column selected"), ui::vbQuestion, QStringLiteral("Delete Column"));
        return;
    }
    // The selected column's own field: a caption shared by several columns, or none, must not
    // lead to another field and its data.
    Clicked_column = selected;
    const QString field = m_Grid->Columns(selected).DataField();
    if (!field.startsWith(kUserPrefix)) {
        ui::MsgBox(QStringLiteral("Cannot delete a Tallyhold field"), ui::vbCritical, QStringLiteral("Column Delete"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure that you want to delete this column?") + QStringLiteral("\n\n") + field,
                   ui::vbYesNo + ui::vbQuestion, QStringLiteral("Delete Confirmation")) != ui::Answer::Yes)
        return;

    ui::Hourglass busy;
    ReopenOnExit reopen(*m_Data1);
    core::step([&] { m_Data1->Close(); });
    try {
        std::unique_ptr<dao::Database> db = dao::OpenDatabase(m_Data1->DatabaseName());
        db->Execute(QStringLiteral("ALTER TABLE ") + dao::quoteName(m_type.Tb) + QStringLiteral(" DROP COLUMN ") +
                    dao::quoteName(field) + QStringLiteral(";"));
        db->Close();
    } catch (const std::exception& e) {
        // The field is still there: so is its column, and the layout stays as it was.
        core::Show_error_box(core::ErrorInfo::from(e), QStringLiteral("Column Delete"));
        return;
    }
    core::step([&] { m_Grid->Columns().Remove(selected); });
    if (!saveNow || saveNow()) saveLayout();
}

}  // namespace records
