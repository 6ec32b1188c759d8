// frmGrid: the person-name cell buttons, which open the person picker Family on a person of the
// current row and write its answers back; the IGI relatives button; and Setup_Links, which hands
// the current record to the windows a cell button opens.

#include "records/frmGrid.h"
#include "records/rules/CellButtons.h"
#include "core/Steps.h"

#include "core/Family.h"
#include "core/Names.h"
#include "core/TallosMod.h"
#include "grid/Grid.h"

#include <QLineEdit>

namespace records {

using rules::onCodes;
using rules::PersonButton;
using rules::personButton;

namespace {

// The IGI relatives, in the order the FMS button asks for them.
struct IgiRelative {
    const char* name;
    const char* familyref;
    const char* personalref;
    const char* caption;
};

constexpr IgiRelative kIgiRelatives[] = {
    {"Fathername", "FatherFamilyref", "FatherPersonalref", "IGI Father Details"},
    {"Mothername", "MotherFamilyref", "MotherPersonalref", "IGI Mother Details"},
    {"Spousename", "SpouseFamilyref", "SpousePersonalref", "IGI Spouse Details"},
};

// The column of a form code that names the record's place, and the one that gives its source type.
struct CodeColumn {
    const char* codes;
    const char* column;
};

constexpr CodeColumn kPlaceColumns[] = {
    {"OR JM TP", "Place"},      {"CT", "PlaceofCourt"},   {"PT", "Parish"},          {"MI PR", "VillageorTown"},
    {"MJ", "CityorTown"},       {"PB", "Residence"},      {"PC", "Wheredied"},       {"TY", "Placeifregional"},
    {"TX", "Address"},          {"UC", "Nameofunion"},    {"FG", "Whereburied"},
};

constexpr CodeColumn kSourceTypeColumns[] = {
    {"TX", "NameofDirectory"}, {"CT UC PT WL", "TypeofRecord"}, {"OR TZ", "NameofSource"}};

template <std::size_t N>
const char* columnFor(const CodeColumn (&table)[N], const QString& code, const char* otherwise) {
    for (const CodeColumn& c : table)
        if (onCodes(c.codes, code)) return c.column;
    return otherwise;
}

}  // namespace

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
    const PersonButton* b = personButton(field);
    if (!b) return false;
    const bool split = b->fillForename == nullptr || !onCodes(b->fillCodes, m_type.Code);
    const core::NameOptions o = nameOptions();
    core::Family& d = personPicker();

    // A column the layout lacks leaves its box as the dialog had it.
    const auto fill = [&](const char* columnName, QLineEdit* box) {
        if (columnName) core::step([&] { box->setText(cellText(QString::fromLatin1(columnName))); });
    };
    const auto writeBack = [&](const char* columnName, const QString& text) {
        if (columnName) core::step([&] { setCellText(QString::fromLatin1(columnName), text); });
    };

    fill(b->familyref, d.familyBox());
    fill(b->personalref, d.personalBox());
    if (split) {
        core::step([&] {
            QString forenames = cellText(QString::fromLatin1(b->column));
            QString surname = forenames;
            d.forenameBox()->setText(core::Forenames_of(forenames, o));
            d.surnameBox()->setText(core::Surname_of(surname, o));
        });
    } else {
        fill(b->fillForename, d.forenameBox());
        fill(b->fillSurname, d.surnameBox());
        // The person's own surname, where the record keeps one apart from the record's surname.
        if (b->backSurname && b->fillSurname && qstrcmp(b->backSurname, b->fillSurname) != 0) {
            core::step([&] {
                const QString own = cellText(QString::fromLatin1(b->backSurname));
                if (!own.trimmed().isEmpty()) d.surnameBox()->setText(own);
            });
        }
    }
    if (b->maiden) {
        fill(b->column, d.maidennameBox());
        d.showMaidenname(true);
    }

    d.exec();

    writeBack(b->familyref, d.familyBox()->text());
    writeBack(b->personalref, d.personalBox()->text());
    if (b->joined) writeBack(b->column, d.forenameBox()->text() + QLatin1Char(' ') + d.surnameBox()->text());
    if (onCodes(b->backCodes, m_type.Code)) {
        writeBack(b->backForename, d.forenameBox()->text());
        writeBack(b->backSurname, d.surnameBox()->text());
    }
    if (b->maiden) {
        writeBack(b->column, d.maidennameBox()->text());
        d.showMaidenname(false);
    }
    m_Grid->setFocus();
    return true;
}

void frmGrid::IGI_FMS() {
    const core::NameOptions o = nameOptions();
    for (const IgiRelative& r : kIgiRelatives) {
        const QString nameColumn = QString::fromLatin1(r.name);
        QString name;
        core::step([&] { name = cellText(nameColumn); });
        if (name.isEmpty()) continue;
        core::step([&] { setCellText(nameColumn, nameRewrite(name)); });

        core::Family d(m_mod, this);
        d.setWindowTitle(QString::fromLatin1(r.caption));
        core::step([&] { d.familyBox()->setText(cellText(QString::fromLatin1(r.familyref))); });
        core::step([&] { d.personalBox()->setText(cellText(QString::fromLatin1(r.personalref))); });
        QString forenames = name;
        QString surname = name;
        d.forenameBox()->setText(core::Forenames_of(forenames, o));
        d.surnameBox()->setText(core::Surname_of(surname, o));

        d.exec();

        core::step([&] { setCellText(QString::fromLatin1(r.familyref), d.familyBox()->text()); });
        core::step([&] { setCellText(QString::fromLatin1(r.personalref), d.personalBox()->text()); });
        core::step([&] { setCellText(nameColumn, d.forenameBox()->text() + QLatin1Char(' ') + d.surnameBox()->text()); });
    }
}

void frmGrid::Setup_Links() {
    core::LinkContext& l = m_mod.link;
    l = core::LinkContext{};
    const QString& code = m_type.Code;
    // A column the layout lacks leaves its value empty.
    const auto cell = [&](const char* columnName) {
        QString text;
        core::step([&] { text = cellText(QString::fromLatin1(columnName)); });
        return text;
    };
    l.Link_caption = m_type.Mainsource;
    if (code != QLatin1String("DD") && code != QLatin1String("TZ")) l.Link_year = cell("Year");
    l.Link_place = cell(columnFor(kPlaceColumns, code, "Regdistrict"));
    l.Link_county = cell("County");
    l.Link_relative = cell("Relative");
    core::step([&] { l.Link_key = m_Grid->Columns(QStringLiteral("Uniquekey")).Value().toInt(); });
    l.Link_formcode = code;
    const char* sourceColumn = columnFor(kSourceTypeColumns, code, nullptr);
    l.Link_sourcetype = sourceColumn ? cell(sourceColumn) : m_type.Description;
}

}  // namespace records
