// CertWindow: the grid's cell rule. After a cell was edited its text gets a capital first letter,
// a county goes into capitals, and a free-format date (a text column of data width 20) is written
// in the user's date format with its date in the sortable companion column "User" & field.

#include "records/certificates/CertTyping.h"
#include "records/certificates/CertWindow.h"

#include "core/NameBoxes.h"
#include "core/Names.h"
#include "core/Steps.h"
#include "core/cby.h"
#include "dao/Format.h"
#include "grid/Grid.h"

namespace certs {

namespace {

// Only a real change touches the row.
void setCell(grid::Column& c, const QString& text) {
    if (c.Text() != text) c.setText(text);
}

}  // namespace

void CertWindow::Grid_AfterColEdit(int colIndex) {
    grid::Column* c = nullptr;
    core::step([&] { c = &m_Grid->Columns(colIndex); });
    if (!c) return;
    core::step([&] {
        QString text = c->Text();
        setCell(*c, core::Capitalise_first(text, core::Name_options(m_mod)));
    });
    // The county's code, by the field's own spelling.
    if (c->DataField() == QLatin1String("County")) core::step([&] { setCell(*c, c->Text().toUpper()); });
    if (c->DataWidth() != 20) return;
    core::step([&] {
        QString text = c->Text();
        setCell(*c, m_Alldates->FormatDate(text));
    });
    grid::Column* companion = companionColumn(*m_Grid, c->DataField());
    if (!companion) return;
    core::step([&] { companion->setValue(QVariant()); });
    // The text as the engine reads a date (day first); a text that is no date leaves it empty.
    core::step([&] {
        const QDateTime date = dao::readDate(c->Text());
        if (date.isValid()) companion->setValue(date.date());
    });
}

}  // namespace certs
