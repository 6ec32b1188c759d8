#include "exchange/GedcomImport.h"

#include "core/ErrorText.h"
#include "dao/Field.h"

#include <array>

namespace exchange {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The event tags whose date, place and source have fields of their own (BIRTdate, ...).
bool isEventTag(const QString& tag) {
    static const std::array<QLatin1String, 5> kEvents = {QLatin1String("BAPL"), QLatin1String("BIRT"), QLatin1String("CHR"),
                                                         QLatin1String("BURI"), QLatin1String("DEAT")};
    for (const auto& e : kEvents)
        if (tag == e) return true;
    return false;
}

GedcomError errorOf(int number, const QString& title, const QString& further, bool okCancel = false) {
    return {core::ErrorInfo::from(core::runtimeError(number)), title, further, okCancel};
}

// A value that points to a record ("@S1@"). A value that begins "@#" is no pointer but a date
// escape naming its calendar ("@#DJULIAN@ 24 APR 1827"), and stays as written.
// A value written "@@..." is a text that begins with an "@".
bool isPointer(const QString& value) {
    return value.startsWith(QLatin1Char('@')) && !value.startsWith(QLatin1String("@#")) && !value.startsWith(QLatin1String("@@"));
}

// The text of a value that is no pointer: GEDCOM writes each "@" of a text twice.
QString textOf(const QString& value) {
    if (!value.contains(QLatin1String("@@"))) return value;
    QString out = value;
    return out.replace(QLatin1String("@@"), QLatin1String("@"));
}

}  // namespace

void GedcomPerson::set(const QString& field, const QString& text) {
    if (!fields.contains(field)) order << field;
    fields.insert(field, text);
}

struct GedcomImport::Pass {
    std::array<bool, 7> kinds{};     // the kinds this pass processes
    Kind open = None;                // the kind of the open record, None when none is open
    QString id;                      // the identifier of the current level-0 record
    QString l1tag;                   // the level-1 tag of the current record
    QStringList parts;               // the values joined into the current source text
    GedcomFamily family;
    GedcomPerson person;
    GedcomRecordSink* sink = nullptr;
    QString correspondent;
    GedcomProgress* progress = nullptr;
};

GedcomImport::GedcomImport(QByteArray bytes, QString path) : m_lexer(std::move(bytes)), m_path(std::move(path)) {}

GedcomImport::GedcomImport(std::unique_ptr<QIODevice> device, QString path)
    : m_lexer(std::move(device)), m_path(std::move(path)) {}

QString GedcomImport::words(const QString& value) {
    QString out;
    for (const QString& w : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) out += w + QLatin1Char(' ');
    return out;
}

void GedcomImport::readHeader(GedcomProgress& progress) {
    m_counts = {};
    m_version.clear();
    Pass pass;
    pass.kinds[Head] = true;
    run(pass, progress);
}

void GedcomImport::readStores(GedcomProgress& progress) {
    m_sources.clear();
    Pass pass;
    pass.kinds[Sour] = pass.kinds[Repo] = pass.kinds[Note] = true;
    run(pass, progress);
}

void GedcomImport::readFamilies(GedcomProgress& progress) {
    m_families.clear();
    Pass pass;
    pass.kinds[Fam] = true;
    run(pass, progress);
}

void GedcomImport::readIndividuals(GedcomRecordSink& sink, const QString& correspondent, GedcomProgress& progress) {
    m_counts = {};
    m_dangling.clear();
    Pass pass;
    pass.kinds[Indi] = true;
    pass.sink = &sink;
    pass.correspondent = correspondent;
    run(pass, progress);
}

void GedcomImport::run(Pass& pass, GedcomProgress& progress) {
    // The level-0 kinds: which count each raises and which pass reads it.
    struct Level0 {
        const char* tag;
        Kind kind;
        std::int32_t GedcomCounts::*count;
    };
    static constexpr Level0 kLevel0[] = {{"HEAD", Head, &GedcomCounts::HEAD}, {"INDI", Indi, &GedcomCounts::INDI},
                                         {"FAM", Fam, &GedcomCounts::FAM},    {"SOUR", Sour, &GedcomCounts::SOUR},
                                         {"REPO", Repo, &GedcomCounts::REPO}, {"NOTE", Note, &GedcomCounts::NOTE}};
    pass.progress = &progress;
    m_lexer.rewind();
    const qint64 total = m_lexer.size();
    progress.bytesRead(0, total);
    GedcomLine line;
    while (m_lexer.next(line)) {
        progress.bytesRead(line.bytesRead, total);
        if (progress.aborted()) return;   // the record being read stays as it is
        // The report names the line that cannot be read, and shows it.
        if (line.bad) throw errorOf(13, QStringLiteral("Read_File"), m_path + QStringLiteral(", line %1: ").arg(line.number) + line.value.left(80));
        // A tag of the file's own ("_UID") is read as a note.
        if (line.tag.startsWith(QLatin1Char('_'))) line.tag = QStringLiteral("NOTE");
        if (line.level == 1) pass.l1tag = line.tag == QLatin1String("BAPM") ? QStringLiteral("BAPL") : line.tag;
        if (line.level == 0) {
            if (pass.open != None) close(pass);
            pass.id = line.xref;
            if (line.tag == QLatin1String("TRLR") && pass.kinds[Head]) {
                progress.echo(QStringLiteral("STATISTICS") + kCrLf);
                progress.echo(QStringLiteral("HEAD %1 - INDI %2 - FAM %3").arg(m_counts.HEAD).arg(m_counts.INDI).arg(m_counts.FAM) + kCrLf);
                progress.echo(QStringLiteral("SOUR %1 - REPO %2 - NOTE %3").arg(m_counts.SOUR).arg(m_counts.REPO).arg(m_counts.NOTE) + kCrLf);
            }
            for (const Level0& k : kLevel0) {
                if (line.tag != QLatin1String(k.tag)) continue;
                // The header pass counts the file's records and the import counts what it read; the
                // passes between leave the header's counts as they are.
                if (pass.kinds[Head] || pass.kinds[Indi]) ++(m_counts.*k.count);
                if (pass.kinds[k.kind]) pass.open = k.kind;
            }
        }
        switch (pass.open) {
        case Head: headerLine(pass, line); break;
        case Indi: individualLine(pass, line); break;
        case Fam: familyLine(pass, line); break;
        case Sour:
        case Repo:
        case Note: sourceLine(pass, line); break;
        case None: break;
        }
    }
    // A file that could not be read to its end ends the pass like a bad line.
    if (m_lexer.readFailed()) throw errorOf(57, QStringLiteral("Read_File"), m_path);
    // The last record ends with the file, whether or not a trailer closed it.
    if (pass.open != None) close(pass);
}

void GedcomImport::close(Pass& pass) {
    const Kind kind = pass.open;
    pass.open = None;
    switch (kind) {
    case Head:
        pass.progress->echo(kCrLf + QStringLiteral("VERSION ") + m_version + kCrLf);
        if (m_version != QLatin1String("5.5")) pass.progress->echo(QStringLiteral("WRONG VERSION") + kCrLf);
        break;
    case Indi:
        try {
            pass.sink->save(pass.person);
        } catch (...) {
            throw GedcomError{core::ErrorInfo::fromCurrent(), QStringLiteral("Read_File"), m_path, false};
        }
        break;
    case Fam:
        if (m_families.contains(pass.id)) throw errorOf(457, QStringLiteral("Read_File"), m_path);
        m_families.insert(pass.id, pass.family);
        break;
    case Sour:
    case Repo:
    case Note:
        // A record without an identifier cannot be pointed to.
        if (!pass.id.isEmpty()) {
            if (m_sources.contains(pass.id)) throw errorOf(457, QStringLiteral("Read_File"), m_path);
            m_sources.insert(pass.id, pass.parts.join(QStringLiteral("/ ")));
        }
        break;
    case None: break;
    }
    pass.parts.clear();
    pass.family = {};
}

// ---- The header: every line is echoed; the version is the VERS under GEDC ----

void GedcomImport::headerLine(Pass& pass, const GedcomLine& line) {
    pass.progress->echo(textOf(line.value) + kCrLf);
    if (line.tag == QLatin1String("VERS") && pass.l1tag == QLatin1String("GEDC")) m_version = line.value.trimmed();
}

// ---- SOUR, REPO and NOTE: every value joins the record's text ----

void GedcomImport::sourceLine(Pass& pass, const GedcomLine& line) {
    // The text on the level-0 line of a shared note ("0 @N1@ NOTE text") is its first part.
    const QString value = line.value.trimmed();
    if (value.isEmpty() || isPointer(value)) return;   // a pointer adds nothing
    // A value is dropped only when it equals a part already joined, so "Kent" stays beside
    // "Kentish Town".
    const QString text = textOf(value);
    if (!pass.parts.contains(text)) pass.parts << text;
}

// ---- FAM: the marriage's date, place and source ----

void GedcomImport::familyLine(Pass& pass, const GedcomLine& line) {
    if (line.level == 0 || pass.l1tag != QLatin1String("MARR")) return;
    using Handler = void (*)(GedcomImport&, GedcomFamily&, const QString&);
    static const QHash<QString, Handler> kFamily = {
        // n DATE <date value>
        {QStringLiteral("DATE"), [](GedcomImport&, GedcomFamily& f, const QString& v) { f.date = textOf(v); }},
        // n PLAC <place name>
        {QStringLiteral("PLAC"), [](GedcomImport&, GedcomFamily& f, const QString& v) { f.place = textOf(v); }},
        // n SOUR @<XREF:SOUR>@ | n SOUR <source description>
        {QStringLiteral("SOUR"),
         [](GedcomImport& self, GedcomFamily& f, const QString& v) {
             if (isPointer(v)) f.source = self.source(v);
             else f.source = (f.source + QLatin1Char(' ') + textOf(v)).trimmed();
         }},
    };
    if (const auto it = kFamily.constFind(line.tag); it != kFamily.constEnd()) (*it)(*this, pass.family, line.value.trimmed());
}

// ---- INDI: one record per individual ----

void GedcomImport::individualLine(Pass& pass, const GedcomLine& line) {
    GedcomPerson& p = pass.person;
    if (line.level == 0) {
        p = {};
        p.id = pass.id;
        p.set(QStringLiteral("Year"), QStringLiteral("0"));
        p.set(QStringLiteral("Notes"), QString());
        p.set(QStringLiteral("Relative"), QString());
        p.set(QStringLiteral("County"), QString());
        p.set(QStringLiteral("Correspondent"), pass.correspondent);
        p.set(QStringLiteral("GedcomIDref"), dao::leftCharacters(pass.id, 50));
        try {
            pass.sink->start(p);
        } catch (...) {
            throw GedcomError{core::ErrorInfo::fromCurrent(), QStringLiteral("Process_Indi"), line.value, true};
        }
        return;
    }
    if (line.value.trimmed().isEmpty()) return;
    if (line.level == 1 && line.tag == QLatin1String("NAME")) {
        // Forename up to the first "/", surname between the first and the second.
        const QString w = words(textOf(line.value));
        const qsizetype slash = w.indexOf(QLatin1Char('/'));
        QString forename = slash < 0 ? w : w.left(slash);
        if (forename.trimmed().isEmpty()) forename = QStringLiteral("?");
        p.set(QStringLiteral("Forename"), forename);
        if (slash >= 0) {
            const qsizetype second = w.indexOf(QLatin1Char('/'), slash + 1);
            if (second < 0) throw errorOf(5, QStringLiteral("Process_Indi"), line.value, true);
            QString surname = w.mid(slash + 1, second - slash - 1);
            if (surname.trimmed().isEmpty()) surname = QStringLiteral("?");
            p.set(QStringLiteral("Surname"), surname);
        }
        p.set(QStringLiteral("Fullname"), forename + QLatin1Char(' ') + p.get(QStringLiteral("Surname")));
        return;
    }
    individualData(pass, pass.l1tag, line.level, line.tag.toUpper(), line.value.trimmed());
}

void GedcomImport::individualData(Pass& pass, const QString& l1tag, int level, const QString& tag, const QString& value) {
    struct Line {
        GedcomImport& self;
        GedcomPerson& person;
        const QString& l1tag;
        int level;
        const QString& value;
        void add(const char* field) const { self.appendData(person, QString::fromLatin1(field), value); }
        void addEvent(const char* suffix) const {
            if (isEventTag(l1tag)) self.appendData(person, l1tag + QLatin1String(suffix), value);
        }
        bool under(const char* tag) const { return l1tag == QLatin1String(tag); }
    };
    using Handler = void (*)(const Line&);
    // The lines of an individual record, by tag; a tag that is not here writes nothing.
    static const QHash<QString, Handler> kIndividual = {
        {QStringLiteral("SEX"), [](const Line& l) { l.add("SEX"); }},
        {QStringLiteral("OCCU"), [](const Line& l) { l.add("OCCU"); }},
        {QStringLiteral("PHON"), [](const Line& l) { l.add("PHON"); }},
        {QStringLiteral("DIV"), [](const Line& l) { l.add("DIV"); }},
        {QStringLiteral("REFN"), [](const Line& l) { l.add("Personalref"); }},
        {QStringLiteral("ADDR"), [](const Line& l) { l.add("ADDR"); }},
        {QStringLiteral("REPO"), [](const Line& l) { l.add("Repository"); }},
        {QStringLiteral("COMM"), [](const Line& l) { l.add("Generalinfo"); }},
        // An occupation's title, date, place and source join its text.
        {QStringLiteral("TITL"), [](const Line& l) { l.add(l.under("OCCU") ? "OCCU" : "TITL"); }},
        {QStringLiteral("DATE"),
         [](const Line& l) {
             if (l.under("CHAN") || l.under("EVEN")) return;
             if (l.under("OCCU")) l.add("OCCU");
             else l.addEvent("date");
         }},
        {QStringLiteral("PLAC"),
         [](const Line& l) {
             if (l.under("OCCU")) l.add("OCCU");
             else if (l.level == 1) l.add("Place");
             else l.addEvent("place");
         }},
        {QStringLiteral("SOUR"),
         [](const Line& l) {
             if (l.under("OCCU")) l.add("OCCU");
             else if (l.level == 1) l.add("Notes");
             else l.addEvent("source");
         }},
        {QStringLiteral("NOTE"),
         [](const Line& l) {
             l.add("Notes");
             l.person.set(QStringLiteral("Flag"), QStringLiteral("X"));
         }},
        // The family lends its marriage to each spouse that points to it.
        {QStringLiteral("FAMS"),
         [](const Line& l) {
             const auto it = l.self.m_families.constFind(l.value);
             if (it == l.self.m_families.constEnd()) {
                 l.self.m_dangling << l.value;
                 return;
             }
             l.self.appendText(l.person, QStringLiteral("MARRdate"), it->date);
             l.self.appendText(l.person, QStringLiteral("MARRplace"), it->place);
             l.self.appendText(l.person, QStringLiteral("MARRsource"), it->source);
         }},
    };
    if (const auto it = kIndividual.constFind(tag); it != kIndividual.constEnd())
        (*it)(Line{*this, pass.person, l1tag, level, value});
}

void GedcomImport::appendData(GedcomPerson& person, const QString& field, const QString& value) {
    if (field.isEmpty() || value.isEmpty()) return;
    appendText(person, field, isPointer(value) ? source(value.trimmed()) : textOf(value));
}

void GedcomImport::appendText(GedcomPerson& person, const QString& field, const QString& text) {
    if (field.isEmpty() || text.isEmpty()) return;
    const QString present = person.get(field);
    person.set(field, present.isEmpty() ? text : present + QLatin1Char(' ') + text);
}

}  // namespace exchange
