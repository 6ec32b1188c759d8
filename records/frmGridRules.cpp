// frmGrid: the cell rules (BeforeColUpdate, AfterColUpdate, AfterColEdit) and the save rules
// (OnAddNew, BeforeInsert, BeforeUpdate, AfterUpdate, AfterInsert, AfterDelete). The tables they
// read are in RuleTables.cpp.

#include "records/frmGrid.h"
#include "core/Steps.h"

#include "core/Messages.h"
#include "core/NameBoxes.h"
#include "core/Names.h"
#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "core/cby.h"
#include "dao/Constants.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "records/RuleTables.h"

namespace records {

namespace {


const QString kYear = QStringLiteral("Year");

}  // namespace

// ---- Helpers ----

core::NameOptions frmGrid::nameOptions() const { return core::Name_options(m_mod); }

grid::Column* frmGrid::column(const QString& name) const { return m_Grid->Columns().find(name); }

QString frmGrid::cellText(const QString& name) const { return m_Grid->Columns(name).Text(); }

void frmGrid::setCellText(const QString& name, const QString& text) { setColumnText(m_Grid->Columns(name), text); }

void frmGrid::setColumnText(grid::Column& c, const QString& text) {
    // Only a real change touches the row, so a rule that finds nothing to do leaves it unchanged.
    if (c.Text() != text) c.setText(text);
}

QString frmGrid::nameRewrite(const QString& text) const {
    const core::NameOptions o = nameOptions();
    QString forenames = text;
    QString surname = text;
    return core::Forenames_of(forenames, o) + QLatin1Char(' ') + core::Surname_of(surname, o);
}

// ---- Cell rules ----

void frmGrid::Grid_BeforeColUpdate(int colIndex, const QVariant&, bool&) {
    grid::Column* c = nullptr;
    core::step([&] { c = &m_Grid->Columns(colIndex); });
    if (!c) return;
    const QString field = c->DataField();
    core::step([&] { setColumnText(*c, core::trimBlanks(c->Text())); });
    if (field == QLatin1String("Quarter")) {
        core::step([&] {
            const QString quarter = quarterNumber(c->Text());
            if (!quarter.isEmpty()) setColumnText(*c, quarter);
        });
    } else if (isYesNoField(field) && c->fieldType() == dao::dbBoolean) {
        // A Yes/No field takes the yes texts here, before the grid reads the text as a Yes/No
        // value (it would refuse "Y"); afterwards its cell shows True or False.
        core::step([&] {
            const QString t = c->Text();
            const bool yes = isYesText(t) || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                             t == QLatin1String("-1") || t == QLatin1String("1");
            setColumnText(*c, yes ? QStringLiteral("True") : QStringLiteral("False"));
        });
    } else if (field == QLatin1String("Ageformale")) {
        core::step([&] { setCellText(QStringLiteral("Ageforfemale"), QString()); });
    } else if (field == QLatin1String("Ageforfemale")) {
        core::step([&] { setCellText(QStringLiteral("Ageformale"), QString()); });
    }
}

void frmGrid::Grid_AfterColUpdate(int colIndex) {
    core::step([&] {
        grid::Column& c = m_Grid->Columns(colIndex);
        if (c.DataWidth() != 20) return;   // not a free-format date
        m_Alldates->setIndate(c.Text());
        m_Alldates->setAlternatedate(QString());
        const YearFromDate* rule = yearFromDateRule(c.DataField(), m_type.Code);
        grid::Column* year = column(kYear);
        if (!rule || !year) return;
        if (rule->when == YearWhen::WhenEmpty && !core::trimBlanks(year->Text()).isEmpty()) return;
        setColumnText(*year, m_Alldates->EventYear());
    });
}

void frmGrid::Grid_AfterColEdit(int colIndex) {
    grid::Column* edited = nullptr;
    core::step([&] { edited = &m_Grid->Columns(colIndex); });
    if (!edited) return;
    grid::Column& c = *edited;
    const QString field = c.DataField();
    try {
        QString text = c.Text();
        setColumnText(c, core::Capitalise_first(text, nameOptions()));
        applyNameRule(c);
        if (isYesNoField(field) && c.fieldType() != dao::dbBoolean) {
            const int value = isYesText(c.Text()) ? 1 : 0;
            if (c.Value() != QVariant(value)) c.setValue(value);
        }
        if (field == QLatin1String("Type")) applyIgiRelatives();
    } catch (const std::exception& e) {
        core::Report_error(core::ErrorInfo::from(e), QStringLiteral("Grid_AfterColEdit"), field);
        return;
    }
    if (const FixedChoices* choices = fixedChoices(field)) core::step([&] { setColumnText(c, applyChoices(*choices, c.Text())); });
    if ((m_type.Code == QLatin1String("VF") || m_type.Code == QLatin1String("VG")) && field == QLatin1String("Dates")) return;
    if (c.DataWidth() != 20) return;
    core::step([&] {
        QString text = c.Text();
        setColumnText(c, m_Alldates->FormatDate(text));
    });
    core::step([&] {
        if (grid::Column* shadow = column(QStringLiteral("User") + field)) {
            const QVariant date = core::Full_date_value(c.Text(), *m_Alldates);
            if (shadow->Value() != date) shadow->setValue(date);
        }
    });
}

void frmGrid::applyNameRule(grid::Column& c) {
    const NameColumnRule* rule = nameColumnRule(c.DataField());
    if (!rule) return;
    const core::NameOptions o = nameOptions();
    auto split = [&](const QString& full) {
        QString forenames = full;
        QString surname = full;
        setCellText(QString::fromLatin1(rule->forenameColumn), core::Forenames_of(forenames, o));
        setCellText(QString::fromLatin1(rule->surnameColumn), core::Surname_of(surname, o));
    };
    switch (rule->rule) {
    case NameRule::SplitInto:
        setColumnText(c, nameRewrite(c.Text()));
        split(c.Text());
        break;
    case NameRule::SplitIntoIfPresent:
        setColumnText(c, nameRewrite(c.Text()));
        if (Column_exists(QString::fromLatin1(rule->forenameColumn))) split(c.Text());
        break;
    case NameRule::Rewrite:
        setColumnText(c, nameRewrite(c.Text()));
        break;
    case NameRule::FormatSurname:
        setColumnText(c, core::Format_surname(c.Text(), o));
        break;
    case NameRule::ForenameWords:
        setColumnText(c, core::Capitalise_words(c.Text(), o));
        setCellText(QStringLiteral("Surname"), core::Format_surname(cellText(QStringLiteral("Surname")), o));
        break;
    case NameRule::FamilySurname:
        setColumnText(c, core::Format_surname(cellText(QStringLiteral("Surname")), o));
        break;
    case NameRule::Capitals:
        setColumnText(c, c.Text().toUpper());
        break;
    }
}

void frmGrid::applyIgiRelatives() {
    const core::NameOptions o = nameOptions();
    const QString father = QStringLiteral("Fathername");
    const QString mother = QStringLiteral("Mothername");
    const QString spouse = QStringLiteral("Spousename");
    for (const QString& name : {father, mother, spouse}) setCellText(name, QString());
    const QString relation = cellText(QStringLiteral("MFHW"));
    const QString type = cellText(QStringLiteral("Type"));
    const QString relatives = cellText(QStringLiteral("FMS"));
    if (QStringList{"M", "F", "m", "f"}.contains(relation)) {
        QString fms = relatives;
        setCellText(father, core::IGI_relative(fms, QStringLiteral("Father"), type));
        fms = relatives;
        setCellText(mother, core::IGI_relative(fms, QStringLiteral("Mother"), type));
    } else if (QStringList{"H", "W", "h", "w"}.contains(relation)) {
        QString fms = relatives;
        setCellText(spouse, core::IGI_relative(fms, QStringLiteral("Spouse"), type));
    }
    QString motherName = cellText(mother);
    if (!motherName.isEmpty()) {
        QString copy = motherName;
        if (core::trimBlanks(core::Surname_of(copy, o)).isEmpty()) {
            QString fatherName = cellText(father);
            setCellText(mother, motherName + QLatin1Char(' ') + core::Surname_of(fatherName, o));
        }
    }
    for (const QString& name : {father, mother, spouse}) {
        const QString text = cellText(name);
        if (!text.isEmpty()) setCellText(name, nameRewrite(text));
    }
}

// ---- Save rules ----

void frmGrid::Grid_OnAddNew() {
    if (m_Grid->AddNewMode() != grid::addNewPending) return;
    core::step([&] { m_Grid->Columns(QStringLiteral("Uniquekey")).setValue(m_mod.Next_uniquekey()); });
}

void frmGrid::Grid_BeforeInsert(bool&) { Adding_record = -1; }

void frmGrid::Grid_BeforeUpdate(bool&) {
    core::step([&] {
        grid::Column& key = m_Grid->Columns(QStringLiteral("Uniquekey"));
        QVariant value = key.Value();
        if (!value.isNull() && value.typeId() == QMetaType::QString && value.toString().isEmpty())
            key.setValue(m_mod.Next_uniquekey());
        if (key.Value().isNull()) key.setValue(m_mod.Next_uniquekey());
    });
    if (Defaults_apply == -1) {
        for (int i = 0; i < m_Grid->Columns().Count(); ++i) {
            core::step([&] {
                grid::Column& c = m_Grid->Columns(i);
                if (!c.Text().isEmpty()) return;
                // A column without a default is left alone: its cell rules would rewrite an empty
                // whole name as one blank and split that over the name columns typed apart.
                if (c.DefaultValue().isEmpty()) return;
                c.setText(c.DefaultValue());
                Grid_AfterColEdit(i);
            });
        }
    }
    const QString census = censusYear(m_type.Code);
    if (!census.isEmpty()) core::step([&] { setCellText(kYear, census); });
    core::step([&] {
        if (cellText(kYear).isEmpty()) Get_year();
    });
    applyBirthYears();
    for (const char* name : {"CalculatedBirthYear", "CalculatedBirthYear1"}) {
        grid::Column* c = column(QString::fromLatin1(name));   // most types have one of the two
        if (!c) continue;
        core::step([&] {
            const QVariant v = c->Value();
            if (v.isNull() || !core::isNumeric(v.toString())) c->setValue(0);
        });
    }
}

void frmGrid::applyBirthYears() {
    bool hasDateofbirth = false;
    if (const grid::Column* c = column(QStringLiteral("Dateofbirth")))
        core::step([&] { hasDateofbirth = !core::trimBlanks(c->Text()).isEmpty(); });
    const QList<BirthYearPass> passes = birthYearPasses(m_type.Code, hasDateofbirth);
    if (passes.isEmpty()) return;
    core::cby& d = *m_Alldates;
    d.setIndate(QString());
    d.setAlternatedate(QString());
    d.setAge(QString());
    d.setAlternateage(QString());
    // An input named "=0" is that number itself; any other name is a column of the record.
    auto input = [&](const char* name, const std::function<void(const QVariant&)>& set) {
        if (!name) return;
        const QString n = QString::fromLatin1(name);
        core::step([&] { set(n.startsWith(QLatin1Char('=')) ? n.mid(1) : cellText(n)); });
    };
    for (const BirthYearPass& pass : passes) {
        input(pass.age, [&](const QVariant& v) { d.setAge(v); });
        input(pass.indate, [&](const QVariant& v) { d.setIndate(v); });
        input(pass.alternatedate, [&](const QVariant& v) { d.setAlternatedate(v); });
        input(pass.alternateage, [&](const QVariant& v) { d.setAlternateage(v); });
        // A birth year the class gives up on part way is 0, never the last record's year.
        d.setOutyear(0);
        core::step([&] { d.Birthyear(); });
        core::step([&] { setCellText(QString::fromLatin1(pass.result), d.Outyear().toString()); });
    }
}

void frmGrid::Get_year() {
    const YearSource* source = yearSource(m_type.Code);
    if (!source) return;
    core::step([&] {
        m_Alldates->setIndate(cellText(QString::fromLatin1(source->indate)));
        m_Alldates->setAlternatedate(source->alternatedate ? cellText(QString::fromLatin1(source->alternatedate)) : QString());
        setCellText(kYear, m_Alldates->EventYear());
    });
}

void frmGrid::Grid_AfterUpdate() {
    core::step([&] {
        dao::Recordset* rs = m_Data1->Recordset();
        rs->setBookmark(rs->LastModified());
    });
    core::step([&] { Do_masterindex(); });
    m_Grid->setFocus();
}

void frmGrid::Grid_AfterInsert() {
    Adding_record = 0;
    core::step([&] {
        for (int i = 0; i < m_Grid->Columns().Count(); ++i) {
            const grid::Column& c = m_Grid->Columns(i);
            if (c.Visible() && c.AllowFocus() && !c.Locked()) {
                m_Grid->setCol(i);
                break;
            }
        }
    });
    core::step([&] { m_Grid->MoveNext(); });
    // The pointer is put back once the grid's write is over, never from inside it.
    QMetaObject::invokeMethod(this, [] { core::Reset_pointer(); }, Qt::QueuedConnection);
    m_Grid->setFocus();
}

void frmGrid::Grid_AfterDelete() { m_Grid->setFocus(); }

}  // namespace records
