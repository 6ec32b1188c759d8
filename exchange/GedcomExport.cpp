#include "exchange/GedcomExport.h"

#include "core/Version.h"

#include <QLocale>

namespace exchange {

namespace {

constexpr int kLine = 200;    // the longest piece of a text on one line
constexpr int kShort = 30;    // the pieces of addresses and repository texts
constexpr qsizetype kBuffer = 64 * 1024;   // bytes gathered before they go to the device

bool blankAt(const QString& text, qsizetype i) { return text[i].isSpace(); }

// The number as the version line writes it: a blank in front of a number that is not negative.
QString signedNumber(int n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }

// Blanks taken off both ends; line breaks stay, they are part of the text.
QString trimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' ')) --end;
    return text.mid(begin, end - begin);
}

const QString kFormText = QStringLiteral("Tallyhold GEDCOM Data Entry Form");

// A text as a line's value: each "@" written twice, as GEDCOM has it, except in the escapes that
// name a date's calendar ("@#DJULIAN@"), which stay as written.
QString escapedAt(const QString& text) {
    if (!text.contains(QLatin1Char('@'))) return text;
    QString out;
    out.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('@')) {
            out += text[i];
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('@'), i + 2);
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('#') && close > 0) {
            out += QStringView(text).mid(i, close - i + 1);
            i = close;
            continue;
        }
        out += QStringLiteral("@@");
    }
    return out;
}

}  // namespace

const QString GedcomExport::kFormSource = QStringLiteral("@S1@");

GedcomExport::GedcomExport() = default;

GedcomExport::GedcomExport(QIODevice* device) : m_device(device) { m_out.reserve(kBuffer + 1024); }

void GedcomExport::beginRecords() { newEntry(m_sources, m_counts.SOUR, kFormText); }

QStringList GedcomExport::paragraphs(const QString& text) {
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) continue;
        out << text.mid(start, i - start);
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    out << text.mid(start);
    return out;
}

QStringList GedcomExport::pieces(const QString& text, int size) {
    QStringList out;
    QString rest = text;
    // A cut before position i keeps both neighbours: no blank on either side, no split surrogate.
    auto cutsWell = [&](qsizetype i) {
        return !blankAt(rest, i - 1) && !blankAt(rest, i) && !rest[i].isLowSurrogate();
    };
    while (rest.size() > size) {
        qsizetype cut = 0;
        for (qsizetype i = size; i > 0 && !cut; --i)
            if (cutsWell(i)) cut = i;
        for (qsizetype i = size + 1; i < rest.size() && !cut; ++i)
            if (cutsWell(i)) cut = i;
        if (!cut) break;
        out << rest.left(cut);
        rest = rest.mid(cut);
    }
    out << rest;
    return out;
}

void GedcomExport::line(const QString& text) {
    m_out += text.toUtf8();
    m_out += "\r\n";
    if (m_device && m_out.size() >= kBuffer) flush();
}

void GedcomExport::flush() {
    if (!m_device) return;
    if (!m_writeFailed && m_device->write(m_out) != m_out.size()) m_writeFailed = true;
    m_out.resize(0);   // the buffer keeps its room
}

void GedcomExport::text(int level, const QString& head, const QString& value, int size) {
    const QString next = QString::number(level + 1);
    QStringList paras = paragraphs(value);
    if (paras.size() > 1 && paras.back().isEmpty()) paras.removeLast();   // a text ends with its last piece
    for (qsizetype p = 0; p < paras.size(); ++p) {
        const QStringList parts = pieces(paras[p], size);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString lead = p == 0 && i == 0 ? head : next + (i == 0 ? QLatin1String(" CONT") : QLatin1String(" CONC"));
            line(parts[i].isEmpty() ? lead : lead + QLatin1Char(' ') + escapedAt(parts[i]));
        }
    }
}

QString GedcomExport::identifier(const Store& store, int index) {
    return QLatin1Char('@') + store.letter + QString::number(index + 1) + QLatin1Char('@');
}

QString GedcomExport::newEntry(Store& store, std::int32_t& count, const QString& text) {
    const QString key = trimBlanks(text);
    if (const auto it = store.index.constFind(key); it != store.index.constEnd()) return identifier(store, *it);
    store.index.insert(key, static_cast<int>(store.texts.size()));
    store.texts << key;
    count = static_cast<std::int32_t>(store.texts.size());
    return identifier(store, static_cast<int>(store.texts.size()) - 1);
}

QStringList GedcomExport::header(const GedcomHeader& h) {
    m_counts.HEAD = 1;
    const QString date = QLocale::c().toString(h.date, QStringLiteral("d MMM yyyy")).toUpper();
    QStringList lines = {
        QStringLiteral("0 HEAD"),
        QStringLiteral("1 SOUR Tallyhold II"),
        QStringLiteral("2 VERS ") + signedNumber(h.majorVersion) + QLatin1Char('.') + signedNumber(h.minorVersion),
        QStringLiteral("2 CORP ") + core::companyName(),
        // The maker's address, postcode and telephone stand beside its name under SOUR. Readers that
        // keep no maker's address (Gramps among them) pass over these three lines and say so.
        QStringLiteral("2 ADDR ") + escapedAt(core::companyAddress()),
        QStringLiteral("2 POST ") + escapedAt(core::companyPostcode()),
        QStringLiteral("2 PHON ") + escapedAt(core::companyPhone()),
        QStringLiteral("1 DEST Tallyhold"),
        QStringLiteral("1 DATE ") + date,
        QStringLiteral("1 CHAR UTF-8"),
        QStringLiteral("1 FILE ") + escapedAt(h.fileName),
    };
    for (const QString& l : lines) line(l);
    if (h.submitter) line(QStringLiteral("1 SUBM @U1@"));
    const QStringList gedc = {QStringLiteral("1 GEDC"), QStringLiteral("2 VERS 5.5")};
    for (const QString& l : gedc) line(l);
    lines += gedc;
    if (h.submitter) {
        line(QStringLiteral("0 @U1@ SUBM"));
        text(1, QStringLiteral("1 NAME"), h.submitter->name, kLine);
        text(1, QStringLiteral("1 ADDR"), h.submitter->address, kShort);
        text(1, QStringLiteral("1 PHON"), h.submitter->phone, kLine);
    }
    return lines;
}

void GedcomExport::record(long position, const GedcomFieldReader& field) {
    ++m_counts.INDI;
    const QString id = QStringLiteral("@I%1@").arg(position);
    // A field the table lacks leaves out only its own line.
    auto value = [&](const char* name) { return field(QString::fromLatin1(name)); };
    auto text0 = [&](const char* name) { return value(name).value_or(QString()); };
    auto simple = [&](const char* tag, const char* name) {
        const auto v = value(name);
        if (v && !trimBlanks(*v).isEmpty()) text(1, QStringLiteral("1 ") + QLatin1String(tag), *v, kLine);
    };

    line(QStringLiteral("0 ") + id + QStringLiteral(" INDI"));
    const auto forename = value("Forename");
    const auto surname = value("Surname");
    if (forename && surname)
        text(1, QStringLiteral("1 NAME"), *forename + QStringLiteral(" /") + *surname + QLatin1Char('/'), kLine);
    if (forename) text(2, QStringLiteral("2 GIVN"), *forename, kLine);
    if (surname) text(2, QStringLiteral("2 SURN"), *surname, kLine);
    simple("TITL", "TITL");
    simple("SEX", "SEX");
    simple("PHON", "PHON");
    if (const auto addr = value("ADDR"); addr && !trimBlanks(*addr).isEmpty()) text(1, QStringLiteral("1 ADDR"), *addr, kShort);
    // The occupation stands on its own line, where readers look for it.
    if (const auto occu = value("OCCU"); occu && !occu->isEmpty()) text(1, QStringLiteral("1 OCCU"), *occu, kLine);
    simple("REFN", "Personalref");
    simple("DIV", "DIV");

    for (const char* ev : {"BAPL", "BIRT", "BURI", "CHR", "DEAT"}) {
        const QString e = QLatin1String(ev);
        const auto date = field(e + QLatin1String("date"));
        const auto place = field(e + QLatin1String("place"));
        const auto src = field(e + QLatin1String("source"));
        if (date.value_or(QString()).size() + place.value_or(QString()).size() + src.value_or(QString()).size() == 0) continue;
        line(QStringLiteral("1 ") + e);
        if (date && !trimBlanks(*date).isEmpty()) text(2, QStringLiteral("2 DATE"), trimBlanks(*date), kLine);
        if (place && !trimBlanks(*place).isEmpty()) text(2, QStringLiteral("2 PLAC"), trimBlanks(*place), kLine);
        if (src && !trimBlanks(*src).isEmpty()) line(QStringLiteral("2 SOUR ") + newEntry(m_sources, m_counts.SOUR, *src));
    }

    const QString notes = trimBlanks(text0("Notes"));
    const QString general = trimBlanks(text0("Generalinfo"));
    if (!notes.isEmpty() || !general.isEmpty())
        line(QStringLiteral("1 NOTE ") + newEntry(m_notes, m_counts.NOTE, notes + QStringLiteral("\r\n") + general));
    line(QStringLiteral("1 SOUR ") + kFormSource);
    // A repository line only for a repository: a date seen alone points nowhere.
    if (const QString repo = trimBlanks(text0("Repository")); !repo.isEmpty())
        line(QStringLiteral("1 REPO ") + newEntry(m_repositories, m_counts.REPO, repo));
    for (const auto& [tag, name] : {std::pair{"DATE", "Dateseen"}, std::pair{"PAGE", "DocRef"}, std::pair{"PUBL", "Publication"}}) {
        const QString v = trimBlanks(text0(name));
        if (!v.isEmpty()) text(2, QStringLiteral("2 ") + QLatin1String(tag), v, kLine);
    }

    const auto mdate = value("MARRdate");
    const auto mplace = value("MARRplace");
    const auto msrc = value("MARRsource");
    if (mdate.value_or(QString()).size() + mplace.value_or(QString()).size() + msrc.value_or(QString()).size() == 0) return;
    const QString fam = QStringLiteral("@F%1@").arg(++m_counts.FAM);
    line(QStringLiteral("1 FAMS ") + fam);
    line(QStringLiteral("0 ") + fam + QStringLiteral(" FAM"));
    const bool wife = text0("SEX").left(1).toUpper() == QLatin1String("F");
    line((wife ? QStringLiteral("1 WIFE ") : QStringLiteral("1 HUSB ")) + id);
    line(QStringLiteral("1 MARR"));
    if (mdate && !trimBlanks(*mdate).isEmpty()) text(2, QStringLiteral("2 DATE"), trimBlanks(*mdate), kLine);
    if (mplace && !trimBlanks(*mplace).isEmpty()) text(2, QStringLiteral("2 PLAC"), trimBlanks(*mplace), kLine);
    if (msrc && !trimBlanks(*msrc).isEmpty()) line(QStringLiteral("2 SOUR ") + newEntry(m_sources, m_counts.SOUR, *msrc));
}

void GedcomExport::finish() {
    for (int i = 0; i < m_sources.texts.size(); ++i) {
        line(QStringLiteral("0 ") + identifier(m_sources, i) + QStringLiteral(" SOUR"));
        if (!m_sources.texts[i].isEmpty()) text(1, QStringLiteral("1 NOTE"), m_sources.texts[i], kLine);
    }
    for (int i = 0; i < m_repositories.texts.size(); ++i) {
        line(QStringLiteral("0 ") + identifier(m_repositories, i) + QStringLiteral(" REPO"));
        text(1, QStringLiteral("1 NOTE"), m_repositories.texts[i], kShort);
    }
    // A shared note's text stands on its level-0 line.
    for (int i = 0; i < m_notes.texts.size(); ++i)
        text(0, QStringLiteral("0 ") + identifier(m_notes, i) + QStringLiteral(" NOTE"), m_notes.texts[i], kLine);
    line(QStringLiteral("0 TRLR"));
    flush();
}

}  // namespace exchange
