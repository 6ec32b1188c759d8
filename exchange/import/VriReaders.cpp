/*
 * Reads the plain text of a Vital Records Index result into rows of the target table. Read_rtf
 * cuts the text into items and passes each one to the reader's Process_Field, which fills a field
 * of the pending row. A name line goes instead to Process_Name or Process_Groom, and startRecord
 * first closes the previous row through Add_New_Record, whose rules save it or drop it. Every step
 * runs inside run, which turns any failure into a VriError naming the innermost procedure.
 * rsRecordset must be set before the first name line, rsCounty is needed once a place is looked
 * up, and keys is optional.
 */
#include "exchange/import/VriReaders.h"

#include "core/ErrorInfo.h"
#include "core/ErrorText.h"
#include "core/KeyBlock.h"
#include "dao/DaoError.h"
#include "dao/ErrorNumbers.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Sql.h"
#include "exchange/import/ImportEngine.h"

namespace exchange {

namespace {

// A text as a Like pattern that matches it literally: the wildcard characters in brackets.
QString likeLiteral(const QString& text) {
    QString out;
    for (const QChar c : text) {
        // Example: "St Mary?" becomes "St Mary[?]", so inside the *...* pattern of Get_County the
        // text matches only itself.
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

}  // namespace

VriReader::~VriReader() = default;

// Any code other than these seven gives a null reader.
std::unique_ptr<VriReader> VriReader::forCode(const QString& code) {
    std::unique_ptr<VriReader> reader;
    if (code == QLatin1String("VD") || code == QLatin1String("VE") || code == QLatin1String("VF") || code == QLatin1String("VG"))
        reader = std::make_unique<clsVRIUK>();
    else if (code == QLatin1String("VA") || code == QLatin1String("VB") || code == QLatin1String("VC"))
        reader = std::make_unique<clsVRIAU>();
    if (reader) reader->myFormcode = code;
    return reader;
}

void VriReader::run(const char* procedure, const std::function<void()>& body, const QString& item, bool addItem) {
    // A VriError from an inner run passes through unchanged, which keeps the name of the procedure
    // where the error began. Any other error is converted from the current error. Example:
    // Process_Field with the item "Sex: M" and addItem set gives a description ending in
    // "-Data-Sex: M".
    try {
        body();
    } catch (const VriError&) {
        throw;
    } catch (...) {
        const core::ErrorInfo e = core::ErrorInfo::fromCurrent();
        VriError error{e.number, e.description, QString::fromLatin1(procedure), item};
        if (addItem) error.description += QStringLiteral("-Data-") + item;
        throw error;
    }
}

// The label keeps its colon: "Father: John Smith" gives "Father:" and "John Smith". An item
// without a colon is all label, which is how whole-item keywords such as "Christening" are
// matched.
void VriReader::splitItem(const QString& item, QString& label, QString& value) {
    const int colon = item.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        label = item;
        value.clear();
    } else {
        label = item.left(colon + 1);
        value = item.mid(colon + 1).trimmed();
    }
}

ImportRow& VriReader::record() {
    // So a field line read before the first name line fails, and run reports it.
    if (!m_pending) throw dao::DaoError(dao::errUpdateWithoutEdit, core::standardErrorText(dao::errUpdateWithoutEdit), QStringLiteral("DAO.Field"));
    return *m_pending;
}

void VriReader::set(const QString& field, const QString& value) { record().set(field, value); }
QString VriReader::get(const QString& field) { return record().text(field); }

void VriReader::saveRecord() {
    // The row leaves the pending slot before it is saved, so nothing is pending after a failed
    // save. Without a target the row is discarded.
    std::unique_ptr<ImportRow> row = std::move(m_pending);
    if (!row || !rsRecordset) return;
    rsRecordset->save(row->values());
    ++Datahaschanged;
    const QVariant key = row->value(QStringLiteral("Uniquekey"));
    // A row without a Uniquekey value is counted, but no key is recorded for it.
    if (!key.isNull()) savedKeys.insert(key.toInt());
}

void VriReader::dropRecord() { m_pending.reset(); }

void VriReader::Read_rtf() {
    run("Read_rtf", [&] {
        QString item;
        const int n = static_cast<int>(text.size());
        for (int i = 0; i < n; ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('\r')) {
                if (!isBlank(item)) Process_Field(item);
                item.clear();
                // The caret moves just past the carriage return.
                if (caret) caret(i + 1);
                if (pump) pump();
            } else if (c == QLatin1Char('\n')) {
                // line feeds are passed over
            } else if (c == QLatin1Char('\t')) {
                // A tab after a label becomes a blank, which keeps label and value in one item.
                // Example: "Father:\tJohn\tMother:\tMary\r" gives the items "Father: John" and
                // "Mother: Mary". A blank item reaching Process_Field is ignored there.
                if (item.endsWith(QLatin1Char(':'))) {
                    item += QLatin1Char(' ');
                } else {
                    Process_Field(item);
                    item.clear();
                    if (pump) pump();
                }
            } else {
                item += c;
            }
        }
        // Text after the last carriage return is processed only while a record is pending. That
        // record is then closed like any other.
        if (pending()) {
            Process_Field(item);
            Add_New_Record();
        }
    });
}

void VriReader::startRecord(const QString& item, bool groom) {
    // A new name line closes the record before it, through the reader's own save-or-drop rule.
    if (pending()) Add_New_Record();
    dropRecord();   // one that its closing rule did not save
    const QString trimmed = item.trimmed();
    QString surname;
    QString forenames;
    const int comma = trimmed.indexOf(QLatin1Char(','));
    // Example: "Smith, John William" gives surname "Smith", forenames "John William" and full name
    // "John William Smith". Without a comma both parts are empty and the full name is a single
    // blank, which the UK closing rules treat as blank.
    if (comma >= 0) {
        surname = trimmed.left(comma);
        forenames = trimmed.mid(comma + 1).trimmed();
    }
    if (!rsRecordset) throw dao::DaoError(core::errObjectNotSet, core::standardErrorText(core::errObjectNotSet), QStringLiteral("TallosII"));
    m_pending = std::make_unique<ImportRow>(*rsRecordset);
    // A key is drawn only when a key block is set. It is drawn at the start of the row, so a row
    // that is later dropped also uses one.
    if (keys) m_pending->set(QStringLiteral("Uniquekey"), keys->next());
    const QString full = forenames + QLatin1Char(' ') + surname;
    if (groom) {
        set(QStringLiteral("HusbandName"), full);
        set(QStringLiteral("HusbandForename"), forenames);
        set(QStringLiteral("HusbandSurname"), surname);
    } else {
        set(QStringLiteral("Fullname"), full);
        set(QStringLiteral("Forename"), forenames);
        set(QStringLiteral("Surname"), surname);
    }
}

void VriReader::Process_Name(const QString& item) {
    // Unlike Process_Field in the UK reader, errors raised here do not append the item to the
    // description.
    run("Process_Name", [&] { startRecord(item, false); }, item);
}

void VriReader::Process_Groom(const QString& item) {
    run("Process_Groom", [&] { startRecord(item, true); }, item);
}

bool VriReader::Get_County(const QString& text, QString& result) {
    bool found = false;
    run("Get_County", [&] {
        const QString t = text.trimmed();
        result.clear();
        if (t.isEmpty()) return;
        if (!rsCounty) throw dao::DaoError(core::errObjectNotSet, core::standardErrorText(core::errObjectNotSet), QStringLiteral("TallosII"));
        // The pattern is *text*, so any Description that contains the text matches, and FindFirst
        // takes the first such row.
        rsCounty->FindFirst(QStringLiteral("Description like ") + dao::quote(QLatin1Char('*') + likeLiteral(t) + QLatin1Char('*')));
        if (rsCounty->NoMatch()) {
            result = t;
        } else {
            result = rsCounty->Fields(QStringLiteral("CountyCode")).Value().toString();
            found = true;
        }
    });
    return found;
}

// ---- clsVRIUK ----

int clsVRIUK::Comma_count(const QString& value) {
    // The count is capped at 2: "a, b, c, d" counts 2.
    const int n = static_cast<int>(value.count(QLatin1Char(',')));
    return n >= 2 ? 2 : n;
}

QString clsVRIUK::Get_Recordedin(const QString& value) {
    // Example: "Leeds, Yorkshire, England" gives "Leeds,". A value with fewer than two commas is
    // kept whole.
    if (Comma_count(value) == 2) return value.left(value.indexOf(QLatin1Char(',')) + 1);
    return value;
}

void clsVRIUK::recordedIn(const QString& value) {
    // VE and VG keep the place in Parish, VD and VF in Recordedin; the same choice is made for
    // Collection lines.
    const bool parish = myFormcode == QLatin1String("VE") || myFormcode == QLatin1String("VG");
    set(parish ? QStringLiteral("Parish") : QStringLiteral("Recordedin"), Get_Recordedin(value));
    QString county;
    const int commas = Comma_count(value);
    const int first = value.indexOf(QLatin1Char(','));
    // With one comma the county is the part before it ("Yorkshire, England" gives "Yorkshire").
    // With two or more it is the part between the first two commas ("Leeds, Yorkshire, England"
    // gives "Yorkshire").
    if (commas == 1) county = value.left(first);
    else if (commas == 2) county = value.mid(first + 1, value.indexOf(QLatin1Char(','), first + 1) - first - 1).trimmed();
    // No comma, or a blank part, means no county lookup; a found code goes to State for VE and to
    // County for the others.
    if (county.isEmpty()) return;
    QString code;
    // A county that is not found leaves the place as stored and the county empty.
    if (Get_County(county, code)) set(myFormcode == QLatin1String("VE") ? QStringLiteral("State") : QStringLiteral("County"), code);
}

void clsVRIUK::Process_Field(const QString& given) {
    // Errors raised here also carry the item in their description.
    run("Process_Field", [&] {
        if (isBlank(given)) return;
        QString item = given;
        // An item that starts with a digit becomes a "Something:" item, so its whole text becomes
        // the pending note rather than a name line.
        if (item.at(0).isDigit()) item = QStringLiteral("Something: ") + item;
        QString label;
        QString value;
        splitItem(item, label, value);
        const bool parish = myFormcode == QLatin1String("VE") || myFormcode == QLatin1String("VG");
        // Christening and Birth match only as a whole item without a colon. That item is stored,
        // and Add_chrbrth reads its first three letters. An Age: line goes to HusbandAge until a
        // Wife: line has set Wifename, and to WifeAge after that. Any label not matched here is a
        // name line: a person for VD and VF, a groom for VE and VG.
        if (label == QLatin1String("Christening") || label == QLatin1String("Birth")) set(QStringLiteral("Chrorbirth"), item);
        else if (label == QLatin1String("Marriage")) return;
        else if (label == QLatin1String("Gender:") || label == QLatin1String("Sex:")) set(QStringLiteral("Sex"), value);
        else if (label == QLatin1String("Birth Date:")) set(QStringLiteral("Birthdate"), value);
        else if (label == QLatin1String("Christening Date:")) set(QStringLiteral("Chrdate"), value);
        else if (label == QLatin1String("Collection:")) {
            // Collection text is appended to whatever Recorded in or an earlier Collection line
            // left in the same field.
            const QString field = parish ? QStringLiteral("Parish") : QStringLiteral("Recordedin");
            set(field, get(field) + value);
        } else if (label == QLatin1String("Father:")) set(QStringLiteral("Fathername"), value);
        else if (label == QLatin1String("Mother:")) set(QStringLiteral("Mothername"), value);
        else if (label == QLatin1String("Wife:")) {
            set(QStringLiteral("Wifename"), value);
            // Example: "Smith, Mary" also gives WifeSurname "Smith" and WifeForename "Mary".
            // Without a comma only Wifename is set.
            const int comma = value.indexOf(QLatin1Char(','));
            if (comma >= 0) {
                set(QStringLiteral("WifeSurname"), value.left(comma));
                set(QStringLiteral("WifeForename"), value.mid(comma + 1).trimmed());
            }
        } else if (label == QLatin1String("Marriage Date:")) set(QStringLiteral("Marriagedate"), value);
        else if (label == QLatin1String("Husband previously married")) set(QStringLiteral("HusbandPreviouslyMarried"), QStringLiteral("Y"));
        else if (label == QLatin1String("Wife previously married")) set(QStringLiteral("WifePreviouslyMarried"), QStringLiteral("Y"));
        else if (label == QLatin1String("Husband's Father:")) set(QStringLiteral("HusbandsFather"), value);
        else if (label == QLatin1String("Wife's Father:")) set(QStringLiteral("WifesFather"), value);
        else if (label == QLatin1String("Mother's Father:")) set(QStringLiteral("MothersFather"), value);
        else if (label == QLatin1String("Note:") || label == QLatin1String("Birthplace:")) set(QStringLiteral("Generalinfo"), value);
        else if (label == QLatin1String("Something:")) m_note = value;
        else if (label == QLatin1String("Age:")) set(get(QStringLiteral("Wifename")).isEmpty() ? QStringLiteral("HusbandAge") : QStringLiteral("WifeAge"), value);
        else if (label == QLatin1String("Source:")) set(QStringLiteral("Source"), value);
        else if (label == QLatin1String("Dates:")) set(QStringLiteral("Dates"), value);
        else if (label == QLatin1String("Original Record")) set(QStringLiteral("Generalinfo"), get(QStringLiteral("Generalinfo")) + QLatin1Char(' '));
        else if (label == QLatin1String("Husb's Birthplace:")) set(QStringLiteral("HusbandBirthPlace"), value);
        else if (label == QLatin1String("Wife's Birthplace:")) set(QStringLiteral("WifeBirthPlace"), value);
        else if (label == QLatin1String("Recorded in:")) recordedIn(value);
        else if (myFormcode == QLatin1String("VD") || myFormcode == QLatin1String("VF")) Process_Name(item);
        else Process_Groom(item);
    }, given, true);
}

void clsVRIUK::Add_New_Record() {
    run("Add_New_Record", [&] {
        // With nothing pending there is nothing to close.
        if (!pending()) return;
        if (myFormcode == QLatin1String("VD") || myFormcode == QLatin1String("VF")) Add_chrbrth();
        else Add_marriage();
    });
}

void clsVRIUK::Add_chrbrth() {
    run("Add_chrbrth", [&] {
        // The note goes to the record closed next and is then cleared, so later records do not
        // repeat it.
        if (!m_note.isEmpty()) {
            set(QStringLiteral("Notes"), m_note);
            set(QStringLiteral("Flag"), QStringLiteral("X"));
            m_note.clear();
        }
        // Year is the last four characters of the date that the kind names. Example: a Christening
        // with Chrdate "12 Mar 1841" gives "1841".
        const QString kind = get(QStringLiteral("Chrorbirth")).toUpper();
        bool yearSet = false;
        if (kind.startsWith(QLatin1String("CHR"))) {
            set(QStringLiteral("Year"), get(QStringLiteral("Chrdate")).right(4));
            yearSet = true;
        } else if (kind.startsWith(QLatin1String("BIR"))) {
            set(QStringLiteral("Year"), get(QStringLiteral("Birthdate")).right(4));
            yearSet = true;
        }
        // A row whose kind is neither Christening nor Birth, or whose full name is blank, is
        // dropped.
        if (!yearSet || isBlank(get(QStringLiteral("Fullname")))) dropRecord();
        else saveRecord();
    });
}

void clsVRIUK::Add_marriage() {
    run("Add_marriage", [&] {
        set(QStringLiteral("Year"), get(QStringLiteral("Marriagedate")).right(4));
        // Only a row with a groom name is saved. Its Year was taken from the last four characters
        // of Marriagedate either way.
        if (!isBlank(get(QStringLiteral("HusbandName")))) saveRecord();
        else dropRecord();
    });
}

// ---- clsVRIAU ----

void clsVRIAU::Process_Field(const QString& given) {
    run("Process_Field", [&] {
        if (isBlank(given)) return;
        QString item = given;
        QString label;
        QString value;
        splitItem(item, label, value);
        bool marriage = false;
        // A keyword found after the first character splits the item. Example: "EB 1234 Birth" puts
        // "EB 1234" in Generalinfo and is then handled as the item "Birth". The keywords are tried
        // in this order, and only the first one found counts.
        for (const char* word : {"Christening", "Birth", "Death", "Marriage"}) {
            const QString w = QString::fromLatin1(word);
            const int at = label.indexOf(w, 1);
            if (at < 0) continue;
            // The part before the keyword (the entry's reference) is kept as general information.
            set(QStringLiteral("Generalinfo"), item.left(at).trimmed());
            label = w;
            item = w;
            marriage = w == QLatin1String("Marriage");
            break;
        }
        // Outside marriage lines, a label with one of these prefixes is taken as a reference
        // number. The whole item then replaces what Generalinfo held.
        if (!marriage)
            for (const char* prefix : {"EB ", "CB ", "ED ", "CD ", "EM ", "CM "})
                if (label.startsWith(QLatin1String(prefix))) label = QStringLiteral("Unknown Number:");
        const QString code = myFormcode;
        // Death and Marriage lines store nothing beyond the reference kept above. Any label not
        // matched here is a name line: a person for VA and VB, a groom for VC.
        if (label == QLatin1String("Christening") || label == QLatin1String("Birth")) set(QStringLiteral("Chrorbirth"), item);
        else if (label == QLatin1String("Death") || label == QLatin1String("Marriage")) return;
        else if (label == QLatin1String("Unknown Number:")) set(QStringLiteral("Generalinfo"), item);
        else if (label == QLatin1String("Spouse:")) set(QStringLiteral("Spousename"), value);
        else if (label == QLatin1String("Father:")) set(QStringLiteral("Fathername"), value);
        else if (label == QLatin1String("Mother:")) set(QStringLiteral("Mothername"), value);
        else if (label == QLatin1String("Reg Year:")) set(QStringLiteral("Year"), value);
        else if (label == QLatin1String("Reg State:")) {
            QString state;
            // A state that is not found is stored as written, and an empty one as empty.
            Get_County(value, state);
            set(QStringLiteral("Regstate"), state);
        } else if (label == QLatin1String("Reg Number:")) set(QStringLiteral("Repository"), value);
        else if (label == QLatin1String("Parish:")) set(QStringLiteral("Parish"), value);
        else if (label == QLatin1String("Ref Number:")) set(QStringLiteral("Refnumber"), value);
        else if (label == QLatin1String("Age at Death:")) set(QStringLiteral("Age"), value);
        else if (label == QLatin1String("Index Year:")) set(code == QLatin1String("VC") ? QStringLiteral("IndexYear") : QStringLiteral("Year"), value);
        else if (label == QLatin1String("Birthplace:")) set(QStringLiteral("Birthplace"), value);
        else if (code == QLatin1String("VA") || code == QLatin1String("VB")) Process_Name(item);
        else Process_Groom(item);
    }, given);
}

void clsVRIAU::Add_New_Record() {
    run("Add_New_Record", [&] {
        // Unlike the UK reader, this one saves every pending row, with no check of its name or
        // year.
        if (pending()) saveRecord();
    });
}

}  // namespace exchange
