// The GEDCOM writer: the lines of a record, the stores, texts cut into CONC and CONT lines, and a
// round trip through our own reader.

#include "GedcomSupport.h"

#include "core/Version.h"
#include "exchange/GedcomExport.h"
#include "exchange/GedcomImport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <QHash>

namespace {

using exchange::GedcomExport;
using exchange::GedcomImport;
using Record = QHash<QString, QString>;

// The table's fields; a record reads a field of the table it does not set as empty.
const QStringList kTableFields = [] {
    // There are 18 plain names here. The loop below adds 15 more, for 33 in all.
    QStringList f = {"Forename", "Surname", "TITL", "SEX", "PHON", "ADDR", "OCCU", "Personalref", "DIV", "Notes",
                     "Generalinfo", "Repository", "Dateseen", "DocRef", "Publication", "MARRdate", "MARRplace", "MARRsource"};
    // Each of the five event prefixes takes a date, a place and a source suffix. For example,
    // "BIRT" gives "BIRTdate", "BIRTplace" and "BIRTsource".
    for (const char* ev : {"BAPL", "BIRT", "BURI", "CHR", "DEAT"})
        for (const char* part : {"date", "place", "source"}) f << QLatin1String(ev) + QLatin1String(part);
    return f;
}();

// Builds the field callback the writer pulls every value through. The lambda captures copies of
// the record and the missing list, so it stays valid after the caller's arguments are gone.
exchange::GedcomFieldReader readerOf(const Record& r, const QStringList& missing = {}) {
    return [r, missing](const QString& field) -> std::optional<QString> {
        // A name in missing, or one outside kTableFields, yields nullopt, so the writer sees a
        // column the table lacks. Any other name yields QHash::value, which is an empty QString
        // when the record does not set the field.
        if (missing.contains(field) || !kTableFields.contains(field)) return std::nullopt;
        return r.value(field);
    };
}

// The lines written for records, from the first individual to the trailer.
QStringList linesOf(const QList<Record>& records, GedcomExport* out = nullptr, const QStringList& missing = {}) {
    // A caller passes its own exporter when it has already written a header, or when it wants the
    // bytes afterwards. Otherwise a local one is used and thrown away.
    GedcomExport local;
    GedcomExport& w = out ? *out : local;
    w.beginRecords();
    // The list index goes in as the record number. The expected lines show index 0 written as @I0@
    // and index 1 as @I1@.
    for (long i = 0; i < records.size(); ++i) w.record(i, readerOf(records[i], missing));
    w.finish();
    // Every line ends in CR LF, so splitting on CR LF leaves one empty string after "0 TRLR".
    // takeLast removes it and checks that it is empty.
    QStringList lines = QString::fromUtf8(w.bytes()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString());   // every line ends in CR LF
    return lines;
}

// This is the data-entry form's source record, with '|' standing for a line break. It comes after
// the last individual or family and before any other source or repository, and it is written even
// when there are no individuals.
const QString kForm = QStringLiteral("0 @S1@ SOUR|1 NOTE Tallyhold GEDCOM Data Entry Form");
// The maker's address, postcode and telephone come from core, so the header test follows whatever
// values core returns.
const QString kAddress = core::companyAddress();
const QString kPostcode = core::companyPostcode();
const QString kPhone = core::companyPhone();

// Each case is one row of a table-driven test: a label for the trace, the records to write and the
// expected lines.
struct RecordCase {
    const char* what;
    QList<Record> records;
    QString lines;    // joined by '|'
};

TEST(GedcomExport, RecordsAndStoresLineForLine) {
    // The 450 characters are cut into note pieces of 200, 200 and 50. The first piece stays on the
    // NOTE line and the other two go on CONC lines.
    const QString x450(450, QLatin1Char('x'));
    // The 45 characters hold no blank, so the address cut falls exactly at 30. The first 30
    // characters stay on the ADDR line and the last 15 go on a "2 CONC" line.
    const QString addr45 = QStringLiteral("123456789012345678901234567890ABCDEFGHIJKLMNO");
    // In these cases the writer chooses WIFE for SEX f and HUSB otherwise, and numbers families
    // from @F1@. Sources are compared after trimming, so " Reg " shares @S2@ with "Reg", while
    // "reg" differs in case and gets @S3@. Empty event values still write the bare event line, as
    // "1 BAPL" shows.
    const RecordCase cases[] = {
        {"only a name", {{{"Forename", "Ann"}, {"Surname", "Cole"}}},
         "0 @I0@ INDI|1 NAME Ann /Cole/|2 GIVN Ann|2 SURN Cole|1 SOUR @S1@|" + kForm + "|0 TRLR"},
        {"no forename gives two blanks", {{{"Surname", "Cole"}}}, "0 @I0@ INDI|1 NAME  /Cole/|2 GIVN|2 SURN Cole|1 SOUR @S1@|" + kForm + "|0 TRLR"},
        {"a wife and a husband with their own families",
         {{{"Surname", "A"}, {"SEX", "f"}, {"MARRdate", "1 JUN 1900"}}, {{"Surname", "B"}, {"MARRplace", "York"}}},
         "0 @I0@ INDI|1 NAME  /A/|2 GIVN|2 SURN A|1 SEX f|1 SOUR @S1@|1 FAMS @F1@|0 @F1@ FAM|1 WIFE @I0@|1 MARR|2 DATE 1 JUN 1900|"
         "0 @I1@ INDI|1 NAME  /B/|2 GIVN|2 SURN B|1 SOUR @S1@|1 FAMS @F2@|0 @F2@ FAM|1 HUSB @I1@|1 MARR|2 PLAC York|" + kForm + "|0 TRLR"},
        {"equal sources share a record, case makes two, the form's text is @S1@",
         {{{"Surname", "A"}, {"BIRTsource", "Reg"}, {"DEATsource", "Tallyhold GEDCOM Data Entry Form"}},
          {{"Surname", "B"}, {"BIRTsource", " Reg "}, {"BURIsource", "reg"}}},
         "0 @I0@ INDI|1 NAME  /A/|2 GIVN|2 SURN A|1 BIRT|2 SOUR @S2@|1 DEAT|2 SOUR @S1@|1 SOUR @S1@|"
         "0 @I1@ INDI|1 NAME  /B/|2 GIVN|2 SURN B|1 BIRT|2 SOUR @S2@|1 BURI|2 SOUR @S3@|1 SOUR @S1@|" + kForm +
         "|0 @S2@ SOUR|1 NOTE Reg|0 @S3@ SOUR|1 NOTE reg|0 TRLR"},
        {"a long note in pieces of 200 on the note's own line", {{{"Surname", "A"}, {"Notes", x450}}},
         "0 @I0@ INDI|1 NAME  /A/|2 GIVN|2 SURN A|1 NOTE @N1@|1 SOUR @S1@|" + kForm + "|0 @N1@ NOTE " + x450.left(200) + "|1 CONC " +
             x450.left(200) + "|1 CONC " + x450.left(50) + "|0 TRLR"},
        {"line breaks of every kind become CONT lines", {{{"Surname", "A"}, {"Notes", "abc\r\ndef\nghi\rjkl"}, {"Generalinfo", "more"}}},
         "0 @I0@ INDI|1 NAME  /A/|2 GIVN|2 SURN A|1 NOTE @N1@|1 SOUR @S1@|" + kForm +
             "|0 @N1@ NOTE abc|1 CONT def|1 CONT ghi|1 CONT jkl|1 CONT more|0 TRLR"},
        {"general information alone", {{{"Surname", "A"}, {"Generalinfo", "gen"}}},
         "0 @I0@ INDI|1 NAME  /A/|2 GIVN|2 SURN A|1 NOTE @N1@|1 SOUR @S1@|" + kForm + "|0 @N1@ NOTE|1 CONT gen|0 TRLR"},
        {"an address of 45 continues by CONC", {{{"Surname", "A"}, {"ADDR", addr45}}},
         "0 @I0@ INDI|1 NAME  /A/|2 GIVN|2 SURN A|1 ADDR " + addr45.left(30) + "|2 CONC " + addr45.mid(30) + "|1 SOUR @S1@|" + kForm + "|0 TRLR"},
        {"an address is cut away from blanks", {{{"Surname", "A"}, {"ADDR", "The Old Rectory, Church Lane, Little Snoring"}}},
         "0 @I0@ INDI|1 NAME  /A/|2 GIVN|2 SURN A|1 ADDR The Old Rectory, Church Lane|2 CONC , Little Snoring|1 SOUR @S1@|" + kForm + "|0 TRLR"},
        {"occupation on its own line; repository; date seen alone points nowhere",
         {{{"Surname", "A"}, {"OCCU", "Farmer"}, {"Repository", "Kew"}, {"DocRef", "RG9/1"}}, {{"Surname", "B"}, {"Dateseen", "2001"}}},
         "0 @I0@ INDI|1 NAME  /A/|2 GIVN|2 SURN A|1 OCCU Farmer|1 SOUR @S1@|1 REPO @R1@|2 PAGE RG9/1|"
         "0 @I1@ INDI|1 NAME  /B/|2 GIVN|2 SURN B|1 SOUR @S1@|2 DATE 2001|" + kForm + "|0 @R1@ REPO|1 NOTE Kew|0 TRLR"},
        {"events in their order with trimmed values", {{{"Surname", "A"}, {"DEATdate", "1900"}, {"BIRTplace", " Leeds "}, {"BAPLdate", " "}}},
         "0 @I0@ INDI|1 NAME  /A/|2 GIVN|2 SURN A|1 BAPL|1 BIRT|2 PLAC Leeds|1 DEAT|2 DATE 1900|1 SOUR @S1@|" + kForm + "|0 TRLR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both sides are compared as std::string so that a failure prints the two joined line
        // strings. SCOPED_TRACE above names the case.
        EXPECT_EQ(linesOf(c.records).join(QLatin1Char('|')).toStdString(), c.lines.toStdString());
    }
}

TEST(GedcomExport, AFieldTheTableLacksLeavesOutOnlyItsLine) {
    // With Forename reported absent, the NAME and GIVN lines are left out but "2 SURN Cole" is
    // still written. TITL is absent as well, which changes nothing here because the record does
    // not set it.
    const auto lines = linesOf({{{"Forename", "Ann"}, {"Surname", "Cole"}, {"SEX", "F"}}}, nullptr, {"Forename", "TITL"});
    EXPECT_EQ(lines.join(QLatin1Char('|')), "0 @I0@ INDI|2 SURN Cole|1 SEX F|1 SOUR @S1@|" + kForm + "|0 TRLR");
}

// The header names the file by its path as chosen, and the maker's address, postcode and telephone
// stand under its source, below the maker's name as GEDCOM 5.5 places an address.
TEST(GedcomExport, HeaderInUtf8WithAGedcomDateThePathAndTheMakersAddress) {
    GedcomExport w;
    exchange::GedcomHeader h;
    // The blanks and the doubled extension show that the FILE line carries the path exactly as
    // given.
    h.fileName = QStringLiteral("/home/ann/Family trees/FAMILY.GED.ged");
    h.date = QDate(2026, 12, 14);
    // Versions 2 and 8 come out as "2 VERS  2. 8", with a blank before each number.
    h.majorVersion = 2;
    h.minorVersion = 8;
    // The CR LF splits the address into an ADDR line and a CONT line. The 32-character CONT text
    // is then cut after 30, "Little Snoring, Norfolk NR21 0", leaving "AA" for a CONC line.
    // Neither side of that cut is a blank.
    h.submitter = exchange::GedcomSubmitter{QStringLiteral("Seán O'Brien"), QStringLiteral("1 High Street\r\nLittle Snoring, Norfolk NR21 0AA"),
                                            QStringLiteral("01234")};
    // header() returns the header lines it wrote. The returned echo lacks "1 SUBM @U1@" and the
    // submitter record, which go only into the bytes.
    const QStringList echo = w.header(h);
    // With no records, the bytes hold only the header, the submitter record, the form's source
    // record and the trailer.
    w.beginRecords();
    w.finish();
    const QString all = QString::fromUtf8(w.bytes());
    EXPECT_EQ(all,
              "0 HEAD\r\n1 SOUR Tallyhold II\r\n2 VERS  2. 8\r\n2 CORP Orlwen\r\n2 ADDR " + kAddress + "\r\n2 POST " + kPostcode +
                  "\r\n2 PHON " + kPhone + "\r\n1 DEST Tallyhold\r\n1 DATE 14 DEC 2026\r\n"
                  "1 CHAR UTF-8\r\n1 FILE /home/ann/Family trees/FAMILY.GED.ged\r\n1 SUBM @U1@\r\n1 GEDC\r\n2 VERS 5.5\r\n"
              "0 @U1@ SUBM\r\n1 NAME Seán O'Brien\r\n1 ADDR 1 High Street\r\n2 CONT Little Snoring, Norfolk NR21 0\r\n2 CONC AA\r\n"
              "1 PHON 01234\r\n" +
                  kForm.split(QLatin1Char('|')).join(QStringLiteral("\r\n")) + "\r\n0 TRLR\r\n");
    EXPECT_EQ(echo.join(QLatin1Char('|')), "0 HEAD|1 SOUR Tallyhold II|2 VERS  2. 8|2 CORP Orlwen|2 ADDR " + kAddress + "|2 POST " +
                                               kPostcode + "|2 PHON " + kPhone +
                                               "|1 DEST Tallyhold|1 DATE 14 DEC 2026|"
                                               "1 CHAR UTF-8|1 FILE /home/ann/Family trees/FAMILY.GED.ged|1 GEDC|2 VERS 5.5");
}

// An "@" of a text is written twice, as GEDCOM has it (a reader takes a single one for the start of
// a pointer), and our reader takes "@@" back as one; a date's calendar escape stays as it is.
TEST(GedcomExport, AnAtInATextIsWrittenTwiceAndReadBackOnce) {
    // The text mixes single '@' signs with an already doubled "@@". Each '@' is doubled on its
    // own, so "a@@b" goes out as "a@@@@b".
    const QString mail = QStringLiteral("ann@example.org, @home, a@@b");
    // The date begins with a calendar escape that must pass undoubled. The places put an '@' at
    // the start of a value and in the middle of the family's MARR place.
    const QList<Record> records = {{{"Forename", "Ann"}, {"Surname", "Cole"}, {"PHON", mail}, {"Notes", QStringLiteral("Write to ") + mail},
                                    {"BIRTdate", "@#DJULIAN@ 24 APR 1827"}, {"BIRTplace", "@Cork"}, {"MARRplace", "St Mary@Kew"}}};
    GedcomExport w;
    const QStringList lines = linesOf(records, &w);
    EXPECT_TRUE(lines.contains(QStringLiteral("1 PHON ann@@example.org, @@home, a@@@@b"))) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("2 DATE @#DJULIAN@ 24 APR 1827")));
    EXPECT_TRUE(lines.contains(QStringLiteral("2 PLAC @@Cork")));
    EXPECT_TRUE(lines.contains(QStringLiteral("0 @N1@ NOTE Write to ann@@example.org, @@home, a@@@@b")));
    // Reading our own bytes back must turn every "@@" into one '@'. That is why the PHON value,
    // and "a@@b" within it, come back exactly as they went out.
    GedcomImport gedcom(w.bytes());
    const auto sink = test::importAll(gedcom);
    ASSERT_EQ(sink.people.size(), 1);
    const auto& ann = sink.people[0];
    EXPECT_EQ(ann.get(QStringLiteral("PHON")), mail);
    EXPECT_EQ(ann.get(QStringLiteral("BIRTplace")), QStringLiteral("@Cork"));
    EXPECT_EQ(ann.get(QStringLiteral("BIRTdate")), QStringLiteral("@#DJULIAN@ 24 APR 1827"));
    EXPECT_EQ(ann.get(QStringLiteral("MARRplace")), QStringLiteral("St Mary@Kew"));
    // startsWith is used because the reader appends the form's source text to the notes, as the
    // round-trip test below shows.
    EXPECT_TRUE(ann.get(QStringLiteral("Notes")).startsWith(QStringLiteral("Write to ") + mail)) << ann.get(QStringLiteral("Notes")).toStdString();
}

TEST(GedcomExport, PiecesAreNeverCutBesideABlank) {
    struct PieceCase {
        const char* text;
        int size;
        QStringList pieces;
    };
    // A cut may not fall beside a blank, so the cut point moves back until neither neighbour is a
    // blank. For "ab cdef" with size 3, "ab " ends in a blank and "ab" is followed by one, so the
    // first piece is "a". The next piece is "b c", because 'd' follows it. "a b c" with size 2 has
    // no allowed cut, so the text stays whole, and empty text gives one empty piece rather than no
    // pieces.
    const PieceCase cases[] = {
        {"abcdef", 3, {"abc", "def"}},
        {"ab cdef", 3, {"a", "b c", "def"}},
        {"abc  def", 4, {"ab", "c  d", "ef"}},
        {"a b c", 2, {"a b c"}},      // no cut keeps both sides: the text stays whole
        {"short", 30, {"short"}},
        {"", 30, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GedcomExport::pieces(QString::fromUtf8(c.text), c.size), c.pieces);
    }
}

// Export, then our own import: the fields come back as they were.
TEST(GedcomExport, OurOwnImportReadsEveryExportedFieldBack) {
    // The CR LF and the long second line make the address go out through CONT and CONC lines at
    // once.
    const QString longAddress = QStringLiteral("Flat 3, The Old Rectory\r\nChurch Lane, Little Snoring, near Fakenham, Norfolk NR21 0AA");
    QList<Record> records = {
        {{"Forename", "Seán"}, {"Surname", "O'Brien"}, {"SEX", "M"}, {"TITL", "Dr"}, {"PHON", "01234 567"}, {"ADDR", longAddress},
         {"OCCU", "Farmer"}, {"Personalref", "P1"}, {"DIV", "N"}, {"BIRTdate", "@#DJULIAN@ 24 APR 1827"}, {"BIRTplace", "Cork"},
         {"BIRTsource", "Cork register"}, {"BAPLdate", "3 MAR 1850"}, {"CHRplace", "St Finbarr's"}, {"DEATdate", "1900"},
         {"DEATsource", "GRO\ncertificate"}, {"BURIplace", "Évrard's Field"}, {"Notes", "Line one\r\nLine two"}, {"Generalinfo", "General"},
         {"Repository", "National Archives of a very long name indeed, Kew"}, {"MARRdate", "4 JUN 1872"}, {"MARRplace", "Saint-Étienne"},
         {"MARRsource", "Cork register"}},
        {{"Forename", "Élise Marie"}, {"Surname", "Évrard"}, {"SEX", "F"}, {"Notes", QString(450, QLatin1Char('n'))}},
    };
    GedcomExport w;
    exchange::GedcomHeader h;
    h.fileName = QStringLiteral("x.ged");
    h.date = QDate(2026, 1, 1);
    // The header goes first into the same exporter, then linesOf adds the records and the trailer.
    w.header(h);
    linesOf(records, &w);
    // A date with its calendar escape goes out as it was stored.
    EXPECT_TRUE(QString::fromUtf8(w.bytes()).contains(QStringLiteral("\r\n1 BIRT\r\n2 DATE @#DJULIAN@ 24 APR 1827\r\n")));
    GedcomImport gedcom(w.bytes());
    const auto sink = test::importAll(gedcom);
    ASSERT_EQ(sink.people.size(), records.size());
    // These fields must come back unchanged. Forename, Notes and DEATsource are checked separately
    // below, and Generalinfo comes back inside Notes. A field a record does not set is expected
    // back as an empty string.
    const QStringList same = {"Surname", "SEX", "TITL", "PHON", "ADDR", "OCCU", "Personalref", "DIV", "BIRTdate", "BIRTplace", "BIRTsource",
                              "BAPLdate", "CHRplace", "DEATdate", "BURIplace", "Repository", "MARRdate", "MARRplace", "MARRsource"};
    for (int i = 0; i < records.size(); ++i) {
        const auto& got = sink.people[i];
        for (const QString& f : same) {
            SCOPED_TRACE(f.toStdString());
            EXPECT_EQ(got.get(f), records[i].value(f));
        }
        // Forename is compared after trimming, so only blanks at its ends may differ.
        EXPECT_EQ(got.get(QStringLiteral("Forename")).trimmed(), records[i].value(QStringLiteral("Forename")));
        // Ids follow the record index: the first record is @I0@ and the second is @I1@.
        EXPECT_EQ(got.id, QStringLiteral("@I%1@").arg(i));
    }
    // A line break of any kind comes back as CR LF. The note carries the general information, and
    // the data-entry form that every individual cites joins the notes as any level-1 source does.
    const QString form = QStringLiteral(" Tallyhold GEDCOM Data Entry Form");
    EXPECT_EQ(sink.people[0].get(QStringLiteral("DEATsource")), QStringLiteral("GRO\r\ncertificate"));
    // Notes and Generalinfo are joined by CR LF, then the form's text follows.
    EXPECT_EQ(sink.people[0].get(QStringLiteral("Notes")), QStringLiteral("Line one\r\nLine two\r\nGeneral") + form);
    // The 450-character note, written as pieces of 200, 200 and 50, comes back whole.
    EXPECT_EQ(sink.people[1].get(QStringLiteral("Notes")), QString(450, QLatin1Char('n')) + form);
}

// Written to a device, the file goes out a buffer at a time and is the same file, byte for byte, as
// the one made in memory; a device that refuses a write is told apart.
TEST(GedcomExport, ADeviceGetsTheSameFileAndAFailedWriteIsSeen) {
    QList<Record> records;
    // Sources repeat every 50 records and notes every 70, so many individuals share a source or
    // repeat a note's text across 3000 records.
    for (int i = 0; i < 3000; ++i)
        records.append({{"Forename", "Seán"}, {"Surname", QStringLiteral("O'Brien%1").arg(i)}, {"BIRTplace", "Liège"},
                         {"BIRTsource", QStringLiteral("register %1").arg(i % 50)}, {"Notes", QStringLiteral("note %1\r\nmore").arg(i % 70)}});
    // Each exporter gets the same header and the same records, so their outputs can be compared
    // byte for byte.
    auto write = [&](GedcomExport& w) {
        exchange::GedcomHeader h;
        h.fileName = QStringLiteral("x.ged");
        h.date = QDate(2026, 1, 1);
        w.header(h);
        linesOf(records, &w);
    };
    GedcomExport memory;
    write(memory);
    // The file must exceed 4 × 64 × 1024 = 262,144 bytes, so that it is large enough to reach the
    // device in several pieces.
    ASSERT_GT(memory.bytes().size(), 4 * 64 * 1024);
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    // An exporter built on a device sends its output there. The in-memory exporter's bytes() serve
    // as the reference.
    GedcomExport streamed(&device);
    write(streamed);
    EXPECT_FALSE(streamed.writeFailed());
    EXPECT_EQ(device.data(), memory.bytes());

    QBuffer closed;   // never opened: every write fails
    GedcomExport refused(&closed);
    write(refused);
    // The whole write still runs through. A refusal shows only through writeFailed, not by
    // stopping the calls.
    EXPECT_TRUE(refused.writeFailed());
}

}  // namespace
