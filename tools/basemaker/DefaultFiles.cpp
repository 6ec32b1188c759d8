#include "basemaker/DefaultFiles.h"

#include "basemaker/FolderFiles.h"
#include "core/Files.h"
#include "dao/Database.h"
#include "files/ReplaceFile.h"
#include "records/rules/CellButtons.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "report/DaoAccess.h"
#include "report/ReportError.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include <map>
#include <memory>
#include <stdexcept>

namespace basemaker {

namespace {

const QString kMasterDatabase = QStringLiteral("Ruravar.mdb");
const QString kIndexColumnsResource = QStringLiteral(":/data/reports.txt");
const QString kHouseholdField = QStringLiteral("Householdref");
constexpr int kFallbackIndexColumns = 8;

// ------------------------------------------------------------------ which report prints what

struct PrintItem {
    ReportColumn column;
    DefaultReportPlan::Body body;
    const char* caption;
};

// The print items of each window, by the codes it serves: which report file each item prints. A
// report column that a window does not print gets every field, without a caption.
struct WindowItems {
    QStringList codes;
    QList<PrintItem> items;
};

using B = DefaultReportPlan;
using C = ReportColumn;

const QList<WindowItems>& windows() {
    static const QList<WindowItems> table = {
        // The address book: the entries, their activities, and mailing labels.
        {{QStringLiteral("AB"), QStringLiteral("AC")},
         {{C::Indexreport, B::IndexListing, "Index report"},
          {C::Detailreport, B::ActivitiesByEntry, "Detail Report"},
          {C::Specialreport, B::MailingLabels, "Mailing Labels"}}},
        {{QStringLiteral("MS")}, {{C::Indexreport, B::IndexListing, "Index Listing"}}},
        {{QStringLiteral("RD")},
         {{C::Indexreport, B::IndexListing, "My Interests"}, {C::Detailreport, B::InterestsByMember, "Members Interests"}}},
        // The England and Wales death certificate prints its Detailreport for "Certificate Only".
        {{QStringLiteral("CD")},
         {{C::Indexreport, B::IndexListing, "Index Listing"},
          {C::Detailreport, B::CertificateOnly, "Certificate Only"},
          {C::Specialreport, B::AllFields, "Certificate + Detail"},
          {C::Otherreport, B::Certificate1969, "Certificate 1969+ Only"},
          {C::Fifthreport, B::Certificate1969Detail, "Certificate 1969+ Detail"}}},
        {{QStringLiteral("ID")},
         {{C::Indexreport, B::IndexListing, "Index Listing"},
          {C::Specialreport, B::CertificateOnly, "Certificate Only"},
          {C::Detailreport, B::AllFields, "Certificate + Detail"},
          {C::Otherreport, B::Certificate1969, "Certificate 1969+ Only"},
          {C::Fifthreport, B::Certificate1969Detail, "Certificate 1969+ Detail"}}},
        {{QStringLiteral("CB"), QStringLiteral("IB"), QStringLiteral("CM"), QStringLiteral("IN"), QStringLiteral("IM"),
          QStringLiteral("BC"), QStringLiteral("SD")},
         {{C::Indexreport, B::IndexListing, "Index Listing"},
          {C::Specialreport, B::CertificateOnly, "Certificate Only"},
          {C::Detailreport, B::AllFields, "Certificate + Detail"}}},
        {{QStringLiteral("SB")},
         {{C::Indexreport, B::IndexListing, "Index Listing"},
          {C::Detailreport, B::AllFields, "Detail Report"},
          {C::Specialreport, B::CertificateOnly, "Certificate Only"}}},
        {{QStringLiteral("SM")},
         {{C::Indexreport, B::IndexListing, "Index Listing"},
          {C::Specialreport, B::CertificateOnly, "Certificate Only"},
          {C::Detailreport, B::AllFields, "Certificate and Detail"}}},
        {{QStringLiteral("PZ"), QStringLiteral("BB")},
         {{C::Indexreport, B::IndexListing, "Index Listing"}, {C::Detailreport, B::AllFields, "Detail Report"}}},
    };
    return table;
}

// The record grid's two report items, for every other record type.
const QList<PrintItem> kGridItems = {{C::Indexreport, B::IndexListing, "Index Report"},
                                     {C::Detailreport, B::AllFields, "Detail Report"}};

// ------------------------------------------------------------------ fields

int indexOfField(const QList<report::FieldInfo>& fields, const QString& name) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool hasField(const QList<report::FieldInfo>& fields, const QString& name) { return indexOfField(fields, name) >= 0; }

// The last part of a field name that a query over joined tables gives as Table.Field.
QString lastPart(const QString& name) { return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1); }

bool isRecordKey(const QString& name) { return name.compare(QStringLiteral("Uniquekey"), Qt::CaseInsensitive) == 0; }

// Fields that the program or the researcher adds to what the source says: the record key, the
// person references, derived birth years, where the document is and notes about it, and the user's
// own columns.
bool isResearchField(const QString& name) {
    static const QStringList kResearch = {
        QStringLiteral("Uniquekey"),    QStringLiteral("Fullname"),  QStringLiteral("Relative"),
        QStringLiteral("Documentheld"), QStringLiteral("Dateseen"),  QStringLiteral("Correspondent"),
        QStringLiteral("Flag"),         QStringLiteral("Notes"),     QStringLiteral("Repository"),
        QStringLiteral("DocRef"),
    };
    if (kResearch.contains(name, Qt::CaseInsensitive)) return true;
    return name.endsWith(QStringLiteral("Familyref"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral("Personalref"), Qt::CaseInsensitive) ||
           name.startsWith(QStringLiteral("CalculatedBirthYear"), Qt::CaseInsensitive) ||
           name.startsWith(QStringLiteral("User"), Qt::CaseInsensitive);
}

// The boxes of the death certificate used from 1969, in the order they are printed on it, with
// their printed labels. Where a table gives one box under either of two names, the first it has.
struct LabelledBox {
    QStringList fields;
    const char* label;
};
const QList<LabelledBox>& certificate1969Boxes() {
    static const QList<LabelledBox> boxes = {
        {{QStringLiteral("Number")}, "Entry No."},
        {{QStringLiteral("Regdistrict"), QStringLiteral("Registrationdistrict")}, "Registration district"},
        {{QStringLiteral("Subdistrict")}, "Sub-district"},
        {{QStringLiteral("Adminarea")}, "Administrative area"},
        {{QStringLiteral("Whendied")}, "1. Date of death"},
        {{QStringLiteral("Wheredied")}, "1. Place of death"},
        {{QStringLiteral("Forename")}, "2. Name"},
        {{QStringLiteral("Surname")}, "2. Surname"},
        {{QStringLiteral("Sex")}, "3. Sex"},
        {{QStringLiteral("Maidenname")}, "4. Maiden surname of married women"},
        {{QStringLiteral("Birthdateplace")}, "5. Date and place of birth"},
        {{QStringLiteral("Occupation")}, "6. Occupation"},
        {{QStringLiteral("Usualaddress")}, "6. Usual address"},
        {{QStringLiteral("Informant")}, "7. (a) Name of Informant"},
        {{QStringLiteral("Qualification")}, "(b) Qualification"},
        {{QStringLiteral("Informantaddress")}, "(c) Usual address"},
        {{QStringLiteral("Causedeath")}, "8. Cause of Death"},
        {{QStringLiteral("Sigofinformant")}, "9. Signature of informant"},
        {{QStringLiteral("Whenreg")}, "10. Date of Registration"},
        {{QStringLiteral("Signatureregistrar")}, "11. Signature of registrar"},
    };
    return boxes;
}

// The master index window's columns: their fields in its order, and their captions.
struct CaptionedField {
    const char* field;
    const char* caption;
};
constexpr CaptionedField kMasterIndexColumns[] = {
    {"Personalref", "Personal reference"}, {"Familyref", "Family reference"},
    {"Forename", "Forename"},              {"Surname", "Surname"},
    {"Maidenname", "Maiden name"},         {"Age", "Age"},
    {"Sourcetype", "Source type"},         {"Participant", "Participant"},
    {"Year", "Year"},                      {"CalculatedBirthYear", "Calculated Birth Year"},
    {"Place", "Place"},                    {"County", "County"},
    {"Relative", "Relative"},              {"Uniquekey", "Uniquekey"},
    {"Tag", "Tag"},                        {"Formcode", "Formcode"},
};

// ------------------------------------------------------------------ the index columns

QHash<QString, QStringList> readIndexColumns() {
    QHash<QString, QStringList> columns;
    QFile file(kIndexColumnsResource);
    if (!file.open(QIODevice::ReadOnly)) return columns;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const int colon = static_cast<int>(line.indexOf(QLatin1Char(':')));
        if (colon <= 0) continue;
        QStringList fields;
        for (const QString& f : line.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!f.trimmed().isEmpty()) fields << f.trimmed();
        columns.insert(line.left(colon).trimmed(), fields);
    }
    return columns;
}

// ------------------------------------------------------------------ building the reports

QList<report::FieldInfo> pick(const QList<report::FieldInfo>& fields, const std::function<bool(const report::FieldInfo&)>& keep) {
    QList<report::FieldInfo> out;
    for (const auto& f : fields)
        if (keep(f)) out << f;
    return out;
}

// A template of the fields that the query gives, with three blanks between them.
report::Template templateOf(const QList<report::FieldInfo>& fields, const QStringList& names, const QString& lead = {}) {
    report::Template t;
    if (!lead.isEmpty()) t.parts.append({false, lead});
    for (const QString& name : names) {
        const int at = indexOfField(fields, name);
        if (at < 0) continue;
        if (!t.parts.isEmpty()) t.parts.append({false, QStringLiteral("   ")});
        t.parts.append({true, fields[at].name});
    }
    return t;
}

double labelColumnFor(const QList<report::DetailField>& lines) {
    int longest = 0;
    for (const auto& l : lines) longest = std::max(longest, static_cast<int>(l.label.size()));
    // As the default detail report sizes it: the width of the longest label in the 9-point font.
    return std::clamp(std::round((longest + 2) * 2.3 * 10) / 10, 25.0, 60.0);
}

report::ReportDefinition indexListing(const ControlRow& row, const QString& title, const QString& query,
                                      const QList<report::FieldInfo>& fields) {
    const int household = indexOfField(fields, kHouseholdField);
    // The household's own fields head its group rather than fill a column.
    const QStringList householdHeading = {QStringLiteral("Address"), QStringLiteral("Housenumber"), QStringLiteral("Townland"),
                                          QStringLiteral("CityTownorVillage"), QStringLiteral("Place")};
    auto inHeading = [&](const QString& name) {
        return household >= 0 && (name.compare(kHouseholdField, Qt::CaseInsensitive) == 0 ||
                                  householdHeading.contains(name, Qt::CaseInsensitive));
    };
    QList<report::FieldInfo> columns;
    for (const QString& name : indexColumns(row.code)) {
        const int at = indexOfField(fields, name);
        if (at >= 0 && !inHeading(name) && !hasField(columns, name)) columns << fields[at];
    }
    if (columns.isEmpty()) {
        for (const auto& f : fields) {
            if (columns.size() == kFallbackIndexColumns) break;
            if (isResearchField(f.name) || inHeading(f.name) || f.kind == report::FieldKind::Memo ||
                f.kind == report::FieldKind::Binary)
                continue;
            columns << f;
        }
    }
    report::ReportDefinition def = report::defaultListing(title, query, columns);
    // The master index prints in its own order whatever the window shows or the query gives.
    if (row.code == QLatin1String("MS")) {
        for (const QString& name : {QStringLiteral("Surname"), QStringLiteral("Forename"), QStringLiteral("Year")}) {
            const int at = indexOfField(fields, name);
            if (at >= 0) def.sort << report::SortKey{fields[at].name, false, 0};
        }
    }
    // A person's name prints from whichever columns the record holds it in: the whole name, or
    // else the forename and surname columns of that person ("Fathername", else "Fatherforename"
    // and "Fathersurname").
    for (report::Column& c : def.columns) {
        if (!c.field.endsWith(QStringLiteral("name"), Qt::CaseInsensitive) || c.field.size() <= 4) continue;
        const QString person = c.field.left(c.field.size() - 4);
        const int forename = indexOfField(fields, person + QStringLiteral("forename"));
        const int surname = indexOfField(fields, person + QStringLiteral("surname"));
        if (forename < 0 || surname < 0) continue;
        c.otherwise.parts = {{true, fields[forename].name}, {false, QStringLiteral(" ")}, {true, fields[surname].name}};
    }
    if (household >= 0) {
        def.groupField = fields[household].name;
        def.groupHeading = templateOf(fields, householdHeading, QStringLiteral("Household "));
        def.groupHeading.parts.insert(1, {true, fields[household].name});
    }
    return def;
}

report::ReportDefinition detailOf(const QString& title, const QString& query, const QList<report::FieldInfo>& fields) {
    return report::defaultDetail(title, query, pick(fields, [](const auto& f) { return !isRecordKey(f.name); }));
}

report::ReportDefinition certificate1969(const QString& title, const QString& query, const QList<report::FieldInfo>& fields,
                                         bool withResearch) {
    report::ReportDefinition def = report::defaultDetail(title, query, {});
    for (const LabelledBox& box : certificate1969Boxes()) {
        for (const QString& name : box.fields) {
            const int at = indexOfField(fields, name);
            if (at < 0) continue;
            def.fields << report::DetailField{fields[at].name, QString::fromUtf8(box.label), 0};
            break;
        }
    }
    if (withResearch) {
        for (const auto& f : fields)
            if (isResearchField(f.name) && !isRecordKey(f.name) && f.kind != report::FieldKind::Binary)
                def.fields << report::DetailField{f.name, f.name, 0};
    }
    if (def.fields.isEmpty()) return detailOf(title, query, fields);
    def.labelColumn = labelColumnFor(def.fields);
    return def;
}

report::ReportDefinition mailingLabels(const QString& query, const QList<report::FieldInfo>& fields) {
    report::ReportDefinition def = report::defaultLabels(query, {});
    const QList<QStringList> lines = {
        {QStringLiteral("Organisation")}, {QStringLiteral("Contactname")}, {QStringLiteral("Address1")},
        {QStringLiteral("Address2")},     {QStringLiteral("Address3")},    {QStringLiteral("Town")},
        {QStringLiteral("County"), QStringLiteral("Postcode")},            {QStringLiteral("Country")},
    };
    for (const QStringList& names : lines) {
        report::Template t;
        for (const QString& name : names) {
            const int at = indexOfField(fields, name);
            if (at < 0) continue;
            if (!t.parts.isEmpty()) t.parts.append({false, QStringLiteral(" ")});
            t.parts.append({true, fields[at].name});
        }
        if (!t.parts.isEmpty()) def.lines << report::LabelLine{t, 0};
    }
    if (def.lines.isEmpty()) return report::defaultLabels(query, fields);
    return def;
}

// A listing of some fields under a group heading made of others, upright on the page: each column
// is given its width in millimetres, 0 sharing out what the others leave. Every field, one block per
// record, when the group field or all the columns are missing.
struct GroupColumn {
    QString field;
    double width = 0;
};
report::ReportDefinition groupedListing(const QString& title, const QString& query, const QList<report::FieldInfo>& fields,
                                        const QString& groupField, const QStringList& heading,
                                        const QList<GroupColumn>& columns) {
    const int group = indexOfField(fields, groupField);
    QList<report::FieldInfo> shown;
    QList<double> widths;
    for (const GroupColumn& c : columns) {
        const int at = indexOfField(fields, c.field);
        if (at < 0) continue;
        shown << fields[at];
        widths << c.width;
    }
    if (group < 0 || shown.isEmpty()) return detailOf(title, query, fields);
    report::ReportDefinition def = report::defaultListing(title, query, shown);
    def.orientation = QPageLayout::Portrait;
    for (int i = 0; i < def.columns.size(); ++i) def.columns[i].width = widths[i];
    def.groupField = fields[group].name;
    def.groupHeading = templateOf(fields, QStringList{fields[group].name} + heading);
    return def;
}

// The field that joins an address book entry to its activities: the entry table's Reference, which
// a query over both tables gives as <table>.Reference.
QString entryReference(const ControlRow& row, const QList<report::FieldInfo>& fields) {
    const QString qualified = row.tb + QStringLiteral(".Reference");
    if (hasField(fields, qualified)) return qualified;
    for (const auto& f : fields)
        if (lastPart(f.name).compare(QStringLiteral("Reference"), Qt::CaseInsensitive) == 0) return f.name;
    return {};
}

}  // namespace

// ------------------------------------------------------------------ public

QList<ControlRow> readControlRows(const QString& masterDatabasePath) {
    auto db = dao::OpenDatabase(masterDatabasePath, false, true);
    auto rs = db->OpenRecordset(QStringLiteral("Control"), dao::dbOpenSnapshot);
    auto text = [&](const char* field) { return rs->Fields(QString::fromLatin1(field)).Value().toString(); };
    QList<ControlRow> rows;
    for (; !rs->isEOF(); rs->MoveNext()) {
        ControlRow r;
        r.code = text("Code");
        r.db = text("Db");
        r.tb = text("Tb");
        r.mainsource = text("Mainsource");
        r.description = text("Description");
        r.layoutFile = text("LayoutFile");
        r.layoutName = text("LayoutName");
        r.reports = {text("Indexreport"), text("Detailreport"), text("Specialreport"), text("Otherreport"), text("Fifthreport")};
        rows << r;
    }
    return rows;
}

QStringList indexColumns(const QString& code) {
    static const QHash<QString, QStringList> columns = readIndexColumns();
    return columns.value(code);
}

DefaultReportPlan planFor(const ControlRow& row, ReportColumn column) {
    DefaultReportPlan plan;
    plan.query = QStringLiteral("Report") + row.tb;
    const QList<PrintItem>* items = &kGridItems;
    for (const WindowItems& w : windows()) {
        if (w.codes.contains(row.code)) {
            items = &w.items;
            break;
        }
    }
    for (const PrintItem& item : *items) {
        if (item.column != column) continue;
        plan.body = item.body;
        plan.caption = QString::fromUtf8(item.caption);
    }
    // The address book's detail report reads the entries joined to their activities.
    if (plan.body == B::ActivitiesByEntry) plan.query += QStringLiteral("log");
    // The members' interests print with the master database as the first data file.
    if (row.code == QLatin1String("RD")) plan.dataFile = 1;
    return plan;
}

report::ReportDefinition defaultReport(const ControlRow& row, const DefaultReportPlan& plan,
                                       const QList<report::FieldInfo>& fields) {
    const QString title = row.mainsource.trimmed().isEmpty() ? row.description.trimmed() : row.mainsource.trimmed();
    report::ReportDefinition def;
    switch (plan.body) {
    case B::IndexListing: def = indexListing(row, title, plan.query, fields); break;
    case B::AllFields: def = detailOf(title, plan.query, fields); break;
    case B::CertificateOnly: {
        const auto own = pick(fields, [](const auto& f) { return !isResearchField(f.name); });
        def = detailOf(title, plan.query, own.isEmpty() ? fields : own);
        break;
    }
    case B::Certificate1969: def = certificate1969(title, plan.query, fields, false); break;
    case B::Certificate1969Detail: def = certificate1969(title, plan.query, fields, true); break;
    case B::MailingLabels: def = mailingLabels(plan.query, fields); break;
    case B::ActivitiesByEntry:
        def = groupedListing(title, plan.query, fields, entryReference(row, fields),
                             {QStringLiteral("Organisation"), QStringLiteral("Contactname"), QStringLiteral("Town"),
                              QStringLiteral("Telephone")},
                             {{QStringLiteral("Date"), 25}, {QStringLiteral("Activity"), 0}, {QStringLiteral("Filereference"), 30},
                              {QStringLiteral("Pagereference"), 30}});
        break;
    case B::InterestsByMember:
        def = groupedListing(title, plan.query, fields, QStringLiteral("Membername"),
                             {QStringLiteral("Membernumber"), QStringLiteral("Society"), QStringLiteral("Contact"),
                              QStringLiteral("Email")},
                             {{QStringLiteral("Nameofinterest"), 0}, {QStringLiteral("Place"), 40}, {QStringLiteral("County"), 30},
                              {QStringLiteral("Periodfrom"), 25}, {QStringLiteral("Periodto"), 25}});
        break;
    }
    def.dataFile = plan.dataFile;
    if (def.body != report::BodyKind::Labels && !plan.caption.isEmpty()) def.headings = {plan.caption};
    return def;
}

grid::GridLayout defaultLayoutFor(const ControlRow& row, const QList<grid::FieldInfo>& fields) {
    if (row.code != QLatin1String("MS")) {
        // The record windows' two lists: correspondents of the address book and county codes.
        grid::GridLayout layout = grid::defaultLayout(fields);
        for (grid::ColumnLayout& c : layout.columns) {
            if (c.dataField.compare(QLatin1String("Correspondent"), Qt::CaseInsensitive) == 0) c.dropDown = QStringLiteral("TDBcorrespondent");
            if (c.dataField.compare(QLatin1String("County"), Qt::CaseInsensitive) == 0) c.dropDown = QStringLiteral("TDBcounty");
            // Person names open the person picker; notes, long texts and the picture their editors.
            if (records::rules::hasPersonButton(c.dataField) || records::rules::hasNoteButton(c.dataField)) c.button = true;
        }
        return layout;
    }
    QList<grid::FieldInfo> ordered;
    QStringList captions;
    QList<grid::FieldInfo> rest = fields;
    for (const CaptionedField& c : kMasterIndexColumns) {
        for (int i = 0; i < rest.size(); ++i) {
            if (rest[i].name.compare(QLatin1String(c.field), Qt::CaseInsensitive) != 0) continue;
            ordered << rest.takeAt(i);
            captions << QString::fromUtf8(c.caption);
            break;
        }
    }
    for (const auto& f : rest) {
        ordered << f;
        captions << f.name;
    }
    grid::GridLayout layout = grid::defaultLayout(ordered);
    for (int i = 0; i < layout.columns.size(); ++i) {
        layout.columns[i].caption = captions[i];
        layout.columns[i].width = grid::automaticWidth(captions[i], ordered[i].type, ordered[i].size);
    }
    return layout;
}

namespace {

// One file to write: a report of one row, or a layout file holding the layouts of the rows that
// name it.
struct Job {
    QString name;
    bool layout = false;
    int row = 0;                   // the first row that names it
    ReportColumn column = ReportColumn::Indexreport;
    QList<int> layoutRows;         // the rows whose layouts go into a layout file
};

class Databases {
public:
    explicit Databases(const QDir& folder) : m_folder(folder) {}
    // The record database of a row, opened read-only once.
    dao::Database& of(const ControlRow& row) {
        auto& slot = m_open[row.db.toLower()];
        if (!slot) {
            const QString actual = nameInFolder(m_folder, row.db);
            if (actual.isEmpty()) throw std::runtime_error(QStringLiteral("its database %1 is not there").arg(row.db).toStdString());
            slot = dao::OpenDatabase(m_folder.filePath(actual), false, true);
        }
        return *slot;
    }
    // The fields of the row's table.
    const dao::Fields& tableFields(const ControlRow& row) {
        dao::Database& db = of(row);
        if (!db.TableDefs().contains(row.tb))
            throw std::runtime_error(QStringLiteral("%1 has no table %2").arg(row.db, row.tb).toStdString());
        return db.TableDefs(row.tb).Fields();
    }

private:
    QDir m_folder;
    std::map<QString, std::unique_ptr<dao::Database>> m_open;
};

void writeText(const QString& path, const QString& text) {
    QString error;
    if (!files::writeWhole(path, text.toUtf8(), &error)) throw std::runtime_error(error.toStdString());
}

// A layout file with the layout of each row that names it, under the row's layout name (its table's
// name when it has none); a second row naming a layout already in the file adds nothing.
void writeLayouts(const QString& partPath, const QList<ControlRow>& rows, const QList<int>& layoutRows, Databases& dbs) {
    QList<grid::NamedLayout> layouts;
    for (int r : layoutRows) {
        const ControlRow& row = rows[r];
        const QString name = row.layoutName.trimmed().isEmpty() ? row.tb : row.layoutName.trimmed();
        const bool already = std::any_of(layouts.begin(), layouts.end(), [&](const grid::NamedLayout& l) {
            return l.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (already) continue;
        layouts.append({name, defaultLayoutFor(row, grid::fieldInfos(dbs.tableFields(row)))});
    }
    grid::LayoutFile::write(partPath, layouts);
}

void writeReport(const QString& partPath, const QString& name, const ControlRow& row, ReportColumn column, Databases& dbs) {
    const DefaultReportPlan plan = planFor(row, column);
    QList<report::FieldInfo> fields;
    if (plan.body == B::ActivitiesByEntry) {
        dao::Database& db = dbs.of(row);
        auto rs = db.OpenRecordset(plan.query, dao::dbOpenSnapshot);
        fields = report::fieldInfos(rs->Fields());
    } else {
        fields = report::fieldInfos(dbs.tableFields(row));
    }
    const report::ReportDefinition def = defaultReport(row, plan, fields);
    QString text = QStringLiteral("# %1: %2 of %3 (%4), as Basemaker first made it.")
                       .arg(name, plan.caption.isEmpty() ? QStringLiteral("a report") : QStringLiteral("\"%1\"").arg(plan.caption),
                            row.description, row.code);
    // The comment stays one line, whatever the row holds.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    text += QLatin1Char('\n');
    text += report::formatReport(def);
    // What is written must read back; a report that the component would refuse is not written.
    report::parseReport(text, name);
    writeText(partPath, text);
}

}  // namespace

QList<FileOutcome> makeReportsAndLayouts(const QString& folderPath) {
    QList<FileOutcome> out;
    const QDir folder(folderPath);
    const QString master = nameInFolder(folder, kMasterDatabase);
    const QString what = QStringLiteral("report and layout files");
    if (master.isEmpty()) {
        out.append({what, Outcome::Failed, QStringLiteral("no %1 to read the Control rows from").arg(kMasterDatabase), false});
        return out;
    }
    QList<ControlRow> rows;
    try {
        rows = readControlRows(folder.filePath(master));
    } catch (const dao::DaoError& e) {
        out.append({what, Outcome::Failed,
                    QStringLiteral("cannot read the Control rows of %1: error %2: %3").arg(master).arg(e.number).arg(e.description),
                    false});
        return out;
    }

    // Every file once, in the order the rows name them; the first row that names a report decides it.
    QList<Job> jobs;
    QHash<QString, int> jobOf;
    auto plan = [&](const QString& rawName, int row, bool layout, ReportColumn column) {
        const QString name = rawName.trimmed();
        if (name.isEmpty()) return;
        const auto known = jobOf.constFind(name.toLower());
        if (known != jobOf.constEnd()) {
            if (layout && jobs[*known].layout) jobs[*known].layoutRows << row;
            return;
        }
        jobOf.insert(name.toLower(), static_cast<int>(jobs.size()));
        jobs.append({name, layout, row, column, layout ? QList<int>{row} : QList<int>{}});
    };
    for (int r = 0; r < rows.size(); ++r) {
        plan(rows[r].layoutFile, r, true, ReportColumn::Indexreport);
        for (int c = 0; c < kReportColumns; ++c) plan(rows[r].reports[static_cast<std::size_t>(c)], r, false, static_cast<ReportColumn>(c));
    }

    Databases dbs(folder);
    for (const Job& job : jobs) {
        FileOutcome result;
        result.file = job.name;
        result.database = false;
        if (!core::isPlainFileName(job.name)) {
            result.detail = QStringLiteral("not a plain file name (row %1)").arg(rows[job.row].code);
            out.append(result);
            continue;
        }
        const WriteResult written = writeWhole(folder, job.name, [&](const QString& partPath) {
            if (job.layout) {
                writeLayouts(partPath, rows, job.layoutRows, dbs);
            } else {
                writeReport(partPath, job.name, rows[job.row], job.column, dbs);
            }
        }, &result.detail);
        result.outcome = written == WriteResult::Written ? Outcome::Written
                         : written == WriteResult::AlreadyThere ? Outcome::LeftAlone : Outcome::Failed;
        if (result.outcome == Outcome::Failed) result.detail = QStringLiteral("%1 (row %2)").arg(result.detail, rows[job.row].code);
        out.append(result);
    }
    return out;
}

}  // namespace basemaker
