// frmGrid: the person-name cell buttons, which open the person picker Family on a person of the
// current row and write its answers back; the IGI relatives button; and Setup_Links, which hands
// the current record to the windows a cell button opens. What is read and written is the record
// rules' (records/rules/CellButtons.h), over the current row as named fields.

#include "records/frmGrid.h"
#include "records/GridRow.h"
#include "records/PersonPicker.h"
#include "records/rules/CellButtons.h"
#include "core/Steps.h"

#include "core/Family.h"
#include "core/TallosMod.h"
#include "grid/Grid.h"

namespace records {

core::Family& frmGrid::personPicker() {
    if (!m_Family) m_Family = new core::Family(m_mod, this);
    return *m_Family;
}

void frmGrid::Grid_ButtonClick(int colIndex) {
    // The notes and the picture come first, then the IGI relatives and the person names.
    if (Notes_ButtonClick(colIndex)) return;
    QString field;
    core::step([&] { field = m_Grid->Columns(colIndex).DataField(); });
    if (field.compare(QLatin1String("FMS"), Qt::CaseInsensitive) == 0) IGI_FMS();
    else Person_button(field);
}

bool frmGrid::Person_button(const QString& field) {
    const rules::PersonButton* b = rules::personButton(field);
    if (!b) return false;
    core::Family& d = personPicker();
    GridRow row(*m_Grid);
    rules::PersonBoxes boxes = pickerBoxes(d);
    rules::fillPersonBoxes(*b, row, m_type.Code, nameOptions(), boxes);
    askPerson(d, boxes);
    rules::writePersonBoxes(*b, row, m_type.Code, boxes);
    m_Grid->setFocus();
    return true;
}

void frmGrid::IGI_FMS() {
    GridRow row(*m_Grid);
    for (const rules::IgiRelative& r : rules::igiRelatives()) {
        rules::PersonBoxes boxes;   // a fresh picker's boxes are empty
        if (!rules::fillIgiRelative(r, row, nameOptions(), boxes)) continue;
        core::Family d(m_mod, this);
        d.setWindowTitle(QString::fromLatin1(r.caption));
        askPerson(d, boxes);
        rules::writeIgiRelative(r, row, boxes);
    }
}

void frmGrid::Setup_Links() {
    core::LinkContext& l = m_mod.link;
    l = core::LinkContext{};
    const QString& code = m_type.Code;
    const GridRow row(*m_Grid);
    // A field the layout lacks leaves its value empty.
    const auto cell = [&](const QString& name) {
        QString text;
        core::step([&] { text = row.text(name); });
        return text;
    };
    l.Link_caption = m_type.Mainsource;
    if (code != QLatin1String("DD") && code != QLatin1String("TZ")) l.Link_year = cell(QStringLiteral("Year"));
    l.Link_place = cell(rules::linkPlaceField(code));
    l.Link_county = cell(QStringLiteral("County"));
    l.Link_relative = cell(QStringLiteral("Relative"));
    core::step([&] { l.Link_key = row.value(QStringLiteral("Uniquekey")).toInt(); });
    l.Link_formcode = code;
    const QString sourceField = rules::linkSourceTypeField(code);
    l.Link_sourcetype = sourceField.isEmpty() ? m_type.Description : cell(sourceField);
}

}  // namespace records
