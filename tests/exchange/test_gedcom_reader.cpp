// The GEDCOM lexer (character sets, line ends, CONC and CONT, bad lines) and the import's passes
// into memory.

#include "GedcomSupport.h"

#include "dao/foreign/TextDecoder.h"
#include "exchange/GedcomImport.h"
#include "exchange/GedcomLexer.h"

#include <QFile>
#include <QIODevice>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using exchange::GedcomError;
using exchange::GedcomImport;
using exchange::GedcomLexer;
using exchange::GedcomLine;
using Enc = dao::foreign::TextDecoder::Encoding;

QList<GedcomLine> linesOf(const QByteArray& bytes) {
    GedcomLexer lexer(bytes);
    QList<GedcomLine> out;
    GedcomLine line;
    while (lexer.next(line)) out << line;
    return out;
}

// Writes each 16-bit unit of the text as two bytes with no mark, the high byte first when
// bigEndian. "É" becomes C9 00 little-endian and 00 C9 big-endian.
QByteArray utf16(const QString& text, bool bigEndian) {
    QByteArray out;
    for (const QChar c : text) {
        const char hi = static_cast<char>(c.unicode() >> 8), lo = static_cast<char>(c.unicode() & 0xFF);
        out += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1} : QByteArray{&lo, 1} + QByteArray{&hi, 1};
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Character sets and line ends

struct CharsetCase {
    const char* what;
    QByteArray bytes;
    Enc encoding;
};

// A five-line file (HEAD, CHAR, INDI, NAME, TRLR) with the given set, name bytes and line end; the
// tests expect the INDI at lines[2] and the NAME at lines[3].
QByteArray file8(const char* charset, const QByteArray& name, const char* end = "\r\n") {
    return QByteArray("0 HEAD") + end + "1 CHAR " + charset + end + "0 @I1@ INDI" + end + "1 NAME " + name + end + "0 TRLR" + end;
}

// Each case must report its encoding at construction, before any line is read, and decode the name
// to the same text. A byte-order mark decides first, then the CHAR line, and with no set or ASCII
// the bytes themselves.
TEST(GedcomLexer, AMarkWinsThenTheCharLineDecides) {
    // The UTF-16 cases encode this text, whose CHAR line names UNICODE.
    const QString text = QStringLiteral("0 HEAD\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Élise /O'Brien/\r\n0 TRLR\r\n");
    const CharsetCase cases[] = {
        {"UTF-8 mark over ANSI", "\xEF\xBB\xBF" + file8("ANSI", "\xC3\x89lise /O'Brien/"), Enc::Utf8},
        {"UTF-8 declared, no mark", file8("UTF-8", "\xC3\x89lise /O'Brien/"), Enc::Utf8},
        {"UTF-8 declared, LF ends", file8("UTF-8", "\xC3\x89lise /O'Brien/", "\n"), Enc::Utf8},
        {"UTF-8 declared, CR ends", file8("UTF-8", "\xC3\x89lise /O'Brien/", "\r"), Enc::Utf8},
        {"UTF-16LE with its mark", QByteArray("\xFF\xFE") + utf16(text, false), Enc::Utf16LE},
        {"UTF-16BE without a mark", utf16(text, true), Enc::Utf16BE},
        {"ANSEL: the acute comes before the E", file8("ANSEL", "\xE2\x45lise /O'Brien/"), Enc::Ansel},
        {"ANSI is Windows-1252", file8("ANSI", "\xC9lise /O'Brien/"), Enc::Cp1252},
        {"an unknown set is Windows-1252", file8("IBMPC", "\xC9lise /O'Brien/"), Enc::Cp1252},
        {"no CHAR line is Windows-1252", QByteArray("0 HEAD\n1 SOUR X\n0 @I1@ INDI\n1 NAME \xC9lise /O'Brien/\n0 TRLR\n"), Enc::Cp1252},
        // With no set named, bytes that are UTF-8 throughout are UTF-8; ASCII names no set beyond
        // its own half, so the bytes decide there too.
        {"no CHAR line, UTF-8 bytes", QByteArray("0 HEAD\n1 SOUR X\n0 @I1@ INDI\n1 NAME \xC3\x89lise /O'Brien/\n0 TRLR\n"), Enc::Utf8},
        {"ASCII over UTF-8 bytes", file8("ASCII", "\xC3\x89lise /O'Brien/"), Enc::Utf8},
        {"ASCII over Windows-1252 bytes", file8("ASCII", "\xC9lise /O'Brien/"), Enc::Cp1252},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GedcomLexer lexer(c.bytes);
        EXPECT_EQ(lexer.encoding(), c.encoding);
        const auto lines = linesOf(c.bytes);
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[2].xref, QStringLiteral("@I1@"));
        EXPECT_EQ(lines[3].tag, QStringLiteral("NAME"));
        EXPECT_EQ(lines[3].value, QStringLiteral("Élise /O'Brien/"));
        EXPECT_EQ(lines.back().tag, QStringLiteral("TRLR"));
        EXPECT_EQ(lines.back().bytesRead, c.bytes.size());   // progress ends at the file's size
    }
}

// A UTF-16 file whose last byte has no partner: that byte is read as one more character, and the
// progress still ends at the file's size, never past it.
TEST(GedcomLexer, AnOddLastByteOfUtf16TakesProgressNoFurtherThanTheFile) {
    // The mark, the encoded text and one extra byte make the size odd.
    const QByteArray bytes = QByteArray("\xFF\xFE") + utf16(QStringLiteral("0 HEAD\n1 CHAR UNICODE\n0 TRLR\n"), false) + 'x';
    const auto lines = linesOf(bytes);
    ASSERT_FALSE(lines.isEmpty());
    // Every line's count, not just the last, must stay within the file.
    for (const auto& line : lines) EXPECT_LE(line.bytesRead, bytes.size()) << line.number;
    EXPECT_EQ(lines.back().bytesRead, bytes.size());
}

// Plain ASCII bytes under an ASCII set read unchanged, five lines in all.
TEST(GedcomLexer, AsciiIsReadAsItsWindows1252Half) {
    const auto lines = linesOf(file8("ASCII", "Ann /Cole/"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[3].value, QStringLiteral("Ann /Cole/"));
}

TEST(GedcomLexer, ContinuationsFoldIntoTheLineTheyContinue) {
    // Traced: "CONC  half" keeps the space after its one delimiter, giving "first half". Each CONT
    // adds CR LF and its text, the empty one CR LF alone. The level-3 CONT folds into the level-2
    // SOUR above it, not into the NOTE. The bad and blank lines each come out as a line of their
    // own. Spaces before the level and around it are skipped, but only one space after the tag.
    // The last line has no end.
    const QByteArray bytes =
        "0 @N1@ NOTE first\r\n1 CONC  half\r\n1 CONT second\r\n1 CONT\r\n"
        "0 @I1@ INDI\r\n1 NOTE abc\r\n2 CONC def\r\n2 CONT ghi\r\n2 SOUR @S1@\r\n3 CONT not folded into NOTE\r\n"
        "not a line\r\n\r\n   2   DATE  1 JAN 1900\r\n0 TRLR";
    const auto lines = linesOf(bytes);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0].value, QStringLiteral("first half\r\nsecond\r\n"));
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[2].value, QStringLiteral("abcdef\r\nghi"));
    EXPECT_EQ(lines[3].tag, QStringLiteral("SOUR"));
    EXPECT_EQ(lines[3].value, QStringLiteral("@S1@\r\nnot folded into NOTE"));
    EXPECT_TRUE(lines[4].bad);
    EXPECT_EQ(lines[4].number, 11);
    EXPECT_TRUE(lines[5].bad);   // a blank line
    EXPECT_FALSE(lines[6].bad);
    EXPECT_EQ(lines[6].level, 2);
    EXPECT_EQ(lines[6].tag, QStringLiteral("DATE"));
    // Only one space after the tag is the delimiter; the second stays in the value.
    EXPECT_EQ(lines[6].value, QStringLiteral(" 1 JAN 1900"));
    EXPECT_EQ(lines[7].tag, QStringLiteral("TRLR"));
    // The trailer has no line end, yet the count still reaches the file's size.
    EXPECT_EQ(lines[7].bytesRead, bytes.size());
}

// The file is read through a buffer that is refilled every 256 KB: a line end, a character or a
// CONC line that straddles a refill reads as it would in one piece, in every character set, and a
// rewind reads the same lines again.
TEST(GedcomLexer, LinesAcrossTheReadBufferReadAsInOnePiece) {
    constexpr qsizetype kChunk = 256 * 1024;
    struct StreamCase {
        const char* what;
        Enc encoding;
        const char* end;
    };
    const StreamCase cases[] = {
        {"UTF-8, CR LF", Enc::Utf8, "\r\n"},
        {"UTF-8, CR", Enc::Utf8, "\r"},
        {"UTF-8, LF", Enc::Utf8, "\n"},
        {"UTF-16LE, CR LF", Enc::Utf16LE, "\r\n"},
        {"UTF-16BE, CR", Enc::Utf16BE, "\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case other than UTF-8 is UTF-16, two bytes to a character.
        const bool wide = c.encoding != Enc::Utf8;
        const QString end = QString::fromLatin1(c.end);
        QString text = QStringLiteral("0 HEAD") + end + QStringLiteral("1 CHAR ") + (wide ? QStringLiteral("UNICODE") : QStringLiteral("UTF-8")) + end;
        auto bytesOf = [&](const QString& t) {
            // Each UTF-16 case gets the mark of its byte order; UTF-8 gets none.
            return wide ? QByteArray(c.encoding == Enc::Utf16LE ? "\xFF\xFE" : "\xFE\xFF") + utf16(t, c.encoding == Enc::Utf16BE)
                        : t.toUtf8();
        };
        // Notes whose lengths step by one, so that every kind of cut meets a refill somewhere.
        QStringList expected;
        // Grows the text until its size in bytes reaches three chunks, counting characters for
        // UTF-8 and two bytes each for UTF-16, so at least two refills fall among the notes. Each
        // value splits after its first five characters, "Liège", so its CONC part starts with a
        // space. The run of x grows with i modulo 97, moving the cut across each refill.
        for (int i = 0; text.size() * (wide ? 2 : 1) < 3 * kChunk; ++i) {
            const QString value = QStringLiteral("Liège ") + QString(i % 97, QLatin1Char('x')) + QString::number(i);
            text += QStringLiteral("0 @N%1@ NOTE ").arg(i) + value.left(5) + end + QStringLiteral("1 CONC ") + value.mid(5) + end;
            expected << value;
        }
        text += QStringLiteral("0 TRLR") + end;
        const QByteArray bytes = bytesOf(text);
        GedcomLexer lexer(bytes);
        ASSERT_EQ(lexer.encoding(), c.encoding);
        // The second round follows rewind and must give the same lines, numbers and byte counts.
        for (int round = 0; round < 2; ++round) {
            GedcomLine line;
            // Skips HEAD and CHAR; the CHAR line's count is where the notes' counts must rise
            // from.
            ASSERT_TRUE(lexer.next(line));
            ASSERT_TRUE(lexer.next(line));
            qint64 read = line.bytesRead;
            for (qsizetype i = 0; i < expected.size(); ++i) {
                ASSERT_TRUE(lexer.next(line)) << i;
                ASSERT_FALSE(line.bad) << i;
                ASSERT_EQ(line.tag, QStringLiteral("NOTE")) << i;
                ASSERT_EQ(line.value, expected[i]) << i;
                ASSERT_EQ(line.number, 3 + 2 * i) << i;
                ASSERT_GT(line.bytesRead, read);
                read = line.bytesRead;
            }
            ASSERT_TRUE(lexer.next(line));
            EXPECT_EQ(line.tag, QStringLiteral("TRLR"));
            EXPECT_EQ(line.bytesRead, bytes.size());
            // After the trailer, next returns false, so the end of the file is seen before the
            // rewind.
            EXPECT_FALSE(lexer.next(line));
            lexer.rewind();
        }
    }
}

// A CR as the last byte of one read and its LF as the first of the next are one line end.
TEST(GedcomLexer, ACrLfSplitByARefillIsOneLineEnd) {
    constexpr qsizetype kChunk = 256 * 1024;
    // The padding puts the CR at index kChunk - 1, the last byte of the first read, and its LF at
    // kChunk, the first byte of the next.
    QByteArray bytes = "0 HEAD\r\n1 CHAR UTF-8\r\n0 @N1@ NOTE ";
    const qsizetype before = bytes.size();
    bytes += QByteArray(kChunk - 1 - before, 'a');
    bytes += "\r\n0 TRLR\r\n";
    ASSERT_EQ(bytes[kChunk - 1], '\r');
    const auto lines = linesOf(bytes);
    // The four lines are HEAD, CHAR, NOTE and TRLR; the LF after the refill makes no empty line of
    // its own.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2].value.size(), kChunk - 1 - before);
    // The NOTE's count runs through the LF: kChunk bytes up to and including the CR, plus one.
    EXPECT_EQ(lines[2].bytesRead, kChunk + 1);
    EXPECT_EQ(lines[3].tag, QStringLiteral("TRLR"));
}

// A device that fails once some bytes have been read: the pass ends with the "Read_File" report
// rather than taking the lines so far for the whole file.
class FailingDevice : public QIODevice {
public:
    // Opens itself read-only, so the import can read from it straight away.
    FailingDevice(QByteArray bytes, qint64 failAt) : m_bytes(std::move(bytes)), m_failAt(failAt) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return false; }
    // Reports the full size, so progress is measured against the whole file while reads stop at
    // m_failAt.
    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char* data, qint64 max) override {
        // From m_failAt on, every read fails with -1.
        if (pos() >= m_failAt) return -1;
        // Before that, a read returns at most the bytes left before m_failAt, so a request that
        // crosses it stops short and the next read fails.
        const qint64 n = std::min(max, std::min<qint64>(m_failAt, m_bytes.size()) - pos());
        memcpy(data, m_bytes.constData() + pos(), size_t(n));
        return n;
    }
    // Writing is refused.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    // The byte offset from which every read fails.
    qint64 m_failAt;
};

TEST(GedcomImport, AFileThatCannotBeReadToItsEndEndsThePass) {
    QByteArray bytes = "0 HEAD\n1 GEDC\n2 VERS 5.5\n";
    // Each person takes at least thirty bytes, so 40000 of them run far past the 300 KB where the
    // device fails.
    for (int i = 1; i <= 40000; ++i) bytes += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Ann /Cole/\n";
    bytes += "0 TRLR\n";
    GedcomImport gedcom(std::make_unique<FailingDevice>(bytes, 300 * 1024), QStringLiteral("/tmp/x.ged"));
    test::RecordingProgress progress;
    test::MemorySink sink;
    try {
        gedcom.readIndividuals(sink, QString(), progress);
        ADD_FAILURE() << "no error";
    } catch (const GedcomError& e) {
        // Error 57 comes under "Read_File" with only the file's name as further information, where
        // a bad line's report also carries the line.
        EXPECT_EQ(e.error.number, 57);
        EXPECT_EQ(e.title, QStringLiteral("Read_File"));
        EXPECT_EQ(e.further, QStringLiteral("/tmp/x.ged"));
    }
    // People read before the failure stay saved, and not all 40000 are.
    EXPECT_GT(sink.people.size(), 0);
    EXPECT_LT(sink.people.size(), 40000);
}

// ---------------------------------------------------------------------------------------------
// The import's passes

// A file in the shapes peers write: a 5.5.1 header, shared notes with their text on the level-0
// line, CONC splits, an ANSEL-free UTF-8 file with accents and a quote.
const QByteArray kFamilyFile =
    "\xEF\xBB\xBF"
    "0 HEAD\r\n"
    "1 SOUR PEER\r\n"
    "2 VERS 5.1.5\r\n"
    "1 GEDC\r\n"
    "2 VERS 5.5.1\r\n"
    "2 FORM LINEAGE-LINKED\r\n"
    "1 CHAR UTF-8\r\n"
    "0 @S1@ SOUR\r\n"
    "1 TITL Parish register of Kentish Town\r\n"
    "1 AUTH Kent\r\n"
    "1 PUBL Kentish Town\r\n"
    "1 REPO @R1@\r\n"
    "0 @R1@ REPO\r\n"
    "1 NAME County Rec\r\n"
    "2 CONC ord Office\r\n"
    "0 @N1@ NOTE A shared note\r\n"
    "1 CONT on two lines\r\n"
    "0 @F1@ FAM\r\n"
    "1 HUSB @I1@\r\n"
    "1 WIFE @I2@\r\n"
    "1 MARR\r\n"
    "2 DATE 4 JUN 1872\r\n"
    "2 PLAC Saint-Étienne\r\n"
    "2 SOUR @S1@\r\n"
    "0 @I1@ INDI\r\n"
    "1 NAME Seán   Patrick /O'Brien/\r\n"
    "1 SEX M\r\n"
    "1 BIRT\r\n"
    "2 DATE 1 JAN 1850\r\n"
    "2 PLAC Cork\r\n"
    "2 SOUR @S1@\r\n"
    "3 PAGE p. 4\r\n"
    "1 BAPM\r\n"
    "2 DATE 3 MAR 1850\r\n"
    "1 OCCU Farmer\r\n"
    "2 DATE 1851\r\n"
    "1 NOTE abc\r\n"
    "2 CONC def\r\n"
    "2 CONT ghi\r\n"
    "1 _UID 1234\r\n"
    "1 FAMS @F1@\r\n"
    "1 FAMS @F9@\r\n"
    "1 RESI\r\n"
    "2 DATE 1861\r\n"
    "2 PLAC Leeds\r\n"
    "1 CHAN\r\n"
    "2 DATE 1 JAN 2020\r\n"
    "0 @I2@ INDI\r\n"
    "1 NAME Marie /Évrard/\r\n"
    "1 SEX F\r\n"
    "1 NOTE @N1@\r\n"
    "1 SOUR @S1@\r\n"
    "1 FAMS @F1@\r\n"
    "1 ADDR 12 Rue de la Paix\r\n"
    "2 CONT Saint-Étienne\r\n"
    "0 @I3@ INDI\r\n"
    "1 NAME /Cole/\r\n"
    "0 @I4@ INDI\r\n"
    "1 NAME Ann\r\n"
    "1 UNIQUEKEY 99\r\n"
    "1 FLAG Y\r\n"
    "1 CORRESPONDENT Z\r\n"
    "2 CONT injected\r\n"
    "1 SOUR injected\r\n"
    "2 CONT text\r\n"
    "0 TRLR\r\n";

// readHeader echoes each header line's value followed by CR LF, an empty value giving a bare CR
// LF. Then come a blank line, the version lines and the counts of level-0 records by tag. The
// version is taken from VERS under GEDC, not the one under SOUR.
TEST(GedcomImport, HeaderEchoVersionAndStatistics) {
    GedcomImport gedcom(kFamilyFile);
    test::RecordingProgress progress;
    gedcom.readHeader(progress);
    EXPECT_EQ(gedcom.version(), QStringLiteral("5.5.1"));
    EXPECT_EQ(progress.echoed, QStringLiteral("\r\nPEER\r\n5.1.5\r\n\r\n5.5.1\r\nLINEAGE-LINKED\r\nUTF-8\r\n"
                                              "\r\nVERSION 5.5.1\r\nWRONG VERSION\r\n"
                                              "STATISTICS\r\nHEAD 1 - INDI 4 - FAM 1\r\nSOUR 1 - REPO 1 - NOTE 1\r\n"));
    // Progress ends at the file's size, the UTF-8 mark included.
    EXPECT_EQ(progress.last, kFamilyFile.size());
}

TEST(GedcomImport, AVersUnderTheHeadersSourceDoesNotCount) {
    // VERS under SOUR is not taken as the file's version, so with no GEDC the version stays empty
    // and the echo shows "VERSION " with nothing after it.
    GedcomImport gedcom("0 HEAD\n1 SOUR X\n2 VERS 5.5\n0 TRLR\n");
    test::RecordingProgress progress;
    gedcom.readHeader(progress);
    EXPECT_EQ(gedcom.version(), QString());
    EXPECT_TRUE(progress.echoed.contains(QStringLiteral("\r\nVERSION \r\nWRONG VERSION\r\n")));
}

TEST(GedcomImport, StoresKeepEveryDistinctValueAndTheLevel0NoteText) {
    GedcomImport gedcom(kFamilyFile);
    test::RecordingProgress progress;
    gedcom.readHeader(progress);
    // The passes run in order over the same bytes: header, stores, then families.
    gedcom.readStores(progress);
    gedcom.readFamilies(progress);
    EXPECT_EQ(gedcom.counts().INDI, 4);   // the header's counts stand until the import
    EXPECT_EQ(gedcom.counts().FAM, 1);
    // "Kent" equals no part before it, so it stays beside "Kentish Town"; the second
    // "Kentish Town" is dropped.
    EXPECT_EQ(gedcom.source(QStringLiteral("@S1@")), QStringLiteral("Parish register of Kentish Town/ Kent/ Kentish Town"));
    // The REPO name's CONC joins with no space, "County Rec" with "ord Office"; the REPO pointer
    // under S1 adds nothing to S1's text.
    EXPECT_EQ(gedcom.source(QStringLiteral("@R1@")), QStringLiteral("County Record Office"));
    // A shared note's text starts on its level-0 line, and its CONT joins with CR LF.
    EXPECT_EQ(gedcom.source(QStringLiteral("@N1@")), QStringLiteral("A shared note\r\non two lines"));
    const auto& fam = gedcom.families().value(QStringLiteral("@F1@"));
    EXPECT_EQ(fam.date, QStringLiteral("4 JUN 1872"));
    EXPECT_EQ(fam.place, QStringLiteral("Saint-Étienne"));
    // The family's SOUR pointer is resolved to the source's whole text.
    EXPECT_EQ(fam.source, gedcom.source(QStringLiteral("@S1@")));
}

TEST(GedcomImport, IndividualsTakeTheFieldsTheTagTableNames) {
    GedcomImport gedcom(kFamilyFile);
    // Passes "ABC", which becomes every person's Correspondent whatever their file says.
    const test::MemorySink sink = test::importAll(gedcom, QStringLiteral("ABC"));
    ASSERT_EQ(sink.people.size(), 4);
    const auto sean = sink.byId(QStringLiteral("@I1@"));
    const QString s1 = gedcom.source(QStringLiteral("@S1@"));
    struct FieldCase {
        const char* field;
        QString value;
    };
    // Traced for "Seán   Patrick /O'Brien/": the run of spaces shrinks to one and the forename
    // ends with a space, and Fullname is the forename, a space and the surname, hence two spaces.
    // BAPM fills BAPLdate, and OCCU joins its value and date with a space. The NOTE's CONC and
    // CONT fold, with _UID's value after a space. PAGE adds nothing to BIRTsource, and MARR comes
    // from family @F1@.
    const FieldCase seanFields[] = {
        {"Forename", QStringLiteral("Seán Patrick ")},
        {"Surname", QStringLiteral("O'Brien")},
        {"Fullname", QStringLiteral("Seán Patrick  O'Brien")},
        {"SEX", QStringLiteral("M")},
        {"BIRTdate", QStringLiteral("1 JAN 1850")},
        {"BIRTplace", QStringLiteral("Cork")},
        {"BIRTsource", s1},
        {"BAPLdate", QStringLiteral("3 MAR 1850")},
        {"OCCU", QStringLiteral("Farmer 1851")},
        {"Notes", QStringLiteral("abcdef\r\nghi 1234")},
        {"Flag", QStringLiteral("X")},
        {"MARRdate", QStringLiteral("4 JUN 1872")},
        {"MARRplace", QStringLiteral("Saint-Étienne")},
        {"MARRsource", s1},
        {"GedcomIDref", QStringLiteral("@I1@")},
        {"Correspondent", QStringLiteral("ABC")},
        {"Year", QStringLiteral("0")},
        {"Uniquekey", QStringLiteral("1")},
    };
    for (const auto& c : seanFields) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(sean.get(QString::fromLatin1(c.field)), c.value);
    }
    // Event fields only for the five events: a residence's date writes nothing, and a change date
    // never did.
    for (const auto& f : sean.order) EXPECT_FALSE(f.startsWith(QLatin1String("RESI")) || f.startsWith(QLatin1String("CHAN"))) << f.toStdString();
    // @F9@ is named by FAMS but has no record, so it is reported as dangling instead of failing
    // the import.
    EXPECT_EQ(gedcom.danglingFamilies(), QStringList{QStringLiteral("@F9@")});

    const auto marie = sink.byId(QStringLiteral("@I2@"));
    EXPECT_EQ(marie.get(QStringLiteral("Surname")), QStringLiteral("Évrard"));
    // A NOTE pointer gives the shared note's text, and a person-level SOUR pointer adds the
    // source's text after a space.
    EXPECT_EQ(marie.get(QStringLiteral("Notes")), QStringLiteral("A shared note\r\non two lines ") + s1);
    EXPECT_EQ(marie.get(QStringLiteral("ADDR")), QStringLiteral("12 Rue de la Paix\r\nSaint-Étienne"));
    EXPECT_EQ(marie.get(QStringLiteral("MARRdate")), QStringLiteral("4 JUN 1872"));

    const auto cole = sink.byId(QStringLiteral("@I3@"));
    // With no given name the forename is "?", and Fullname puts it before the surname.
    EXPECT_EQ(cole.get(QStringLiteral("Forename")), QStringLiteral("?"));
    EXPECT_EQ(cole.get(QStringLiteral("Fullname")), QStringLiteral("? Cole"));

    // The last individual, closed by the trailer; the tags of its own making write nothing.
    const auto ann = sink.byId(QStringLiteral("@I4@"));
    // A name with no slashes gives no Surname field; Fullname still adds the space and an empty
    // surname.
    EXPECT_EQ(ann.get(QStringLiteral("Forename")), QStringLiteral("Ann "));
    EXPECT_FALSE(ann.fields.contains(QStringLiteral("Surname")));
    EXPECT_EQ(ann.get(QStringLiteral("Fullname")), QStringLiteral("Ann  "));
    // Uniquekey is 4, not the file's 99, matching her place as the fourth individual. The file's
    // FLAG and CORRESPONDENT lines change nothing, and the plain-text SOUR with its CONT lands in
    // Notes.
    EXPECT_EQ(ann.get(QStringLiteral("Uniquekey")), QStringLiteral("4"));
    EXPECT_EQ(ann.get(QStringLiteral("Correspondent")), QStringLiteral("ABC"));
    EXPECT_FALSE(ann.fields.contains(QStringLiteral("Flag")));
    EXPECT_EQ(ann.get(QStringLiteral("Notes")), QStringLiteral("injected\r\ntext"));
}

// A date value that begins "@#" names its calendar and is no pointer: the date stays as written,
// in an event, a family's marriage and a source's text alike.
TEST(GedcomImport, ADateWithACalendarEscapeIsKeptAsWritten) {
    // One date of each kind: under a source's DATA, under a family's MARR, and under two of a
    // person's events.
    GedcomImport gedcom(QByteArray("0 HEAD\n1 CHAR UTF-8\n"
                                   "0 @S1@ SOUR\n1 TITL Register\n1 DATA\n2 DATE @#DJULIAN@ 1 JAN 1700\n"
                                   "0 @F1@ FAM\n1 MARR\n2 DATE @#DJULIAN@ 4 JUN 1672\n"
                                   "0 @I1@ INDI\n1 NAME Ann /Cole/\n1 BIRT\n2 DATE @#DJULIAN@ 24 APR 1827\n1 DEAT\n2 DATE @#DGREGORIAN@ 1890\n"
                                   "1 FAMS @F1@\n0 TRLR\n"));
    const test::MemorySink sink = test::importAll(gedcom);
    ASSERT_EQ(sink.people.size(), 1);
    const auto ann = sink.people[0];
    EXPECT_EQ(ann.get(QStringLiteral("BIRTdate")), QStringLiteral("@#DJULIAN@ 24 APR 1827"));
    EXPECT_EQ(ann.get(QStringLiteral("DEATdate")), QStringLiteral("@#DGREGORIAN@ 1890"));
    EXPECT_EQ(ann.get(QStringLiteral("MARRdate")), QStringLiteral("@#DJULIAN@ 4 JUN 1672"));
    // The DATA date joins the title in the source's text after "/ ".
    EXPECT_EQ(gedcom.source(QStringLiteral("@S1@")), QStringLiteral("Register/ @#DJULIAN@ 1 JAN 1700"));
}

// Sample files another tool wrote (tests/exchange/data, with the script that made them), one in each
// character set a header may name, give the rows of their .expected file.
TEST(GedcomImport, SamplesInEveryCharacterSetGiveTheirExpectedRows) {
    // The macro is a folder path ending in its separator, since file names are appended to it
    // directly.
    const QString folder = QStringLiteral(TALLYHOLD_EXCHANGE_SAMPLES);
    for (const char* sample : {"people-utf8.ged", "people-cp1252.ged", "people-utf16.ged", "people-ansel.ged"}) {
        SCOPED_TRACE(sample);
        QFile in(folder + QLatin1String(sample));
        QFile expected(folder + QLatin1String(sample) + QStringLiteral(".expected"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
        // The .expected file's first line names the fields, separated by "|". Each later line is
        // one person's values in import order. Empty parts, including the one after the final
        // newline, are dropped.
        QStringList lines = QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList fields = lines.takeFirst().split(QLatin1Char('|'));
        GedcomImport gedcom(in.readAll());
        const test::MemorySink sink = test::importAll(gedcom);
        QStringList got;
        for (const auto& person : sink.people) {
            QStringList values;
            for (const QString& f : fields) values << person.get(f);
            got << values.join(QLatin1Char('|'));
        }
        // Whole rows are compared in order, so a person missing, extra or out of place fails.
        EXPECT_EQ(got, lines);
    }
}

// The same people from every shape a file comes in: character sets, marks and line ends.
TEST(GedcomImport, EveryShapeOfAFileGivesTheSamePeople) {
    // %1 is the CHAR value. The note folds a CONC onto its level-0 text and a CONT after it.
    const QString text = QStringLiteral(
        "0 HEAD\r\n1 CHAR %1\r\n1 GEDC\r\n2 VERS 5.5.1\r\n0 @N1@ NOTE Née à Liège\r\n1 CONC , baptisée\r\n1 CONT à Namur\r\n"
        "0 @F1@ FAM\r\n1 MARR\r\n2 DATE 4 JUN 1872\r\n2 PLAC Saint-Étienne\r\n"
        "0 @I1@ INDI\r\n1 NAME Seán /O'Brien/\r\n1 BIRT\r\n2 PLAC Cork\r\n1 FAMS @F1@\r\n"
        "0 @I2@ INDI\r\n1 NAME Élise /Évrard/\r\n1 NOTE @N1@\r\n1 FAMS @F1@\r\n0 TRLR\r\n");
    // Rewrites the CR LF ends for the LF and CR shapes.
    auto withEnds = [](QString t, const char* end) { return t.replace(QStringLiteral("\r\n"), QLatin1String(end)); };
    using TD = dao::foreign::TextDecoder;
    struct Shape {
        const char* what;
        QByteArray bytes;
    };
    const Shape shapes[] = {
        {"UTF-8 with a mark, CR LF", TD::byteOrderMark(Enc::Utf8) + TD::encode(text.arg(QStringLiteral("UTF-8")), Enc::Utf8)},
        {"UTF-8 without a mark, LF", TD::encode(withEnds(text.arg(QStringLiteral("UTF-8")), "\n"), Enc::Utf8)},
        {"UTF-8, CR", TD::encode(withEnds(text.arg(QStringLiteral("UTF-8")), "\r"), Enc::Utf8)},
        {"UTF-16LE with a mark", TD::byteOrderMark(Enc::Utf16LE) + TD::encode(text.arg(QStringLiteral("UNICODE")), Enc::Utf16LE)},
        {"UTF-16BE without a mark", TD::encode(text.arg(QStringLiteral("UNICODE")), Enc::Utf16BE)},
        {"ANSEL, LF", TD::encode(withEnds(text.arg(QStringLiteral("ANSEL")), "\n"), Enc::Ansel)},
        {"Windows-1252 under ANSI", TD::encode(text.arg(QStringLiteral("ANSI")), Enc::Cp1252)},
    };
    // The first shape is the baseline. Its values are checked here; then every shape, the baseline
    // included, must give the same fields for the same people in the same order.
    GedcomImport baseline(shapes[0].bytes);
    const auto want = test::importAll(baseline);
    ASSERT_EQ(want.people.size(), 2);
    EXPECT_EQ(want.people[0].get(QStringLiteral("Surname")), QStringLiteral("O'Brien"));
    EXPECT_EQ(want.people[0].get(QStringLiteral("MARRplace")), QStringLiteral("Saint-Étienne"));
    // CONT joins with CR LF whatever the file's own line ends, so the LF and CR shapes must give
    // this same note.
    EXPECT_EQ(want.people[1].get(QStringLiteral("Notes")), QStringLiteral("Née à Liège, baptisée\r\nà Namur"));
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.what);
        GedcomImport gedcom(shape.bytes);
        const auto got = test::importAll(gedcom);
        ASSERT_EQ(got.people.size(), want.people.size());
        for (int i = 0; i < got.people.size(); ++i) EXPECT_EQ(got.people[i].fields, want.people[i].fields);
    }
}

TEST(GedcomImport, TheLastIndividualIsSavedAtTheEndOfTheFile) {
    // There is no trailer: the last person is saved when the bytes run out.
    GedcomImport gedcom("0 HEAD\n1 GEDC\n2 VERS 5.5\n0 @I1@ INDI\n1 NAME Ann /Cole/\n0 @I2@ INDI\n1 NAME Bo /Lund/\n");
    const auto sink = test::importAll(gedcom);
    ASSERT_EQ(sink.people.size(), 2);
    EXPECT_EQ(sink.people[1].get(QStringLiteral("Surname")), QStringLiteral("Lund"));
}

TEST(GedcomImport, FamiliesWithoutStoresStillLendTheirMarriage) {
    // A SOUR value that is no pointer is kept as written. The marriage reaches the person through
    // FAMS even though the file has no source or note records.
    GedcomImport gedcom("0 HEAD\n0 @F1@ FAM\n1 MARR\n2 DATE 1900\n2 PLAC York\n2 SOUR banns book\n0 @I1@ INDI\n1 FAMS @F1@\n0 TRLR\n");
    const auto sink = test::importAll(gedcom);
    ASSERT_EQ(sink.people.size(), 1);
    EXPECT_EQ(sink.people[0].get(QStringLiteral("MARRdate")), QStringLiteral("1900"));
    EXPECT_EQ(sink.people[0].get(QStringLiteral("MARRplace")), QStringLiteral("York"));
    EXPECT_EQ(sink.people[0].get(QStringLiteral("MARRsource")), QStringLiteral("banns book"));
}

// One pass that must throw, the error it must throw, and the people saved before it.
struct PassErrorCase {
    const char* what;
    QByteArray bytes;
    int pass;            // the pass that ends: 1 header, 2 stores, 3 families, 4 individuals
    // The error number expected in the report.
    int number;
    const char* title;
    // The number of people the sink must hold once the error is thrown.
    int peopleSaved;
    const char* further;   // the report's further information: the file and, for a bad line, the line
};

TEST(GedcomImport, ErrorsEndThePassWithTheirReport) {
    const PassErrorCase cases[] = {
        {"a line without a level", "0 HEAD\nnot a line\n0 TRLR\n", 1, 13, "Read_File", 0, "/tmp/x.ged, line 2: not a line"},
        {"a blank line", "0 HEAD\n\n0 TRLR\n", 1, 13, "Read_File", 0, "/tmp/x.ged, line 2: "},
        {"a repeated source", "0 @S1@ SOUR\n1 TITL a\n0 @S1@ NOTE b\n0 TRLR\n", 2, 457, "Read_File", 0, "/tmp/x.ged"},
        {"a repeated family", "0 @F1@ FAM\n0 @F1@ FAM\n0 TRLR\n", 3, 457, "Read_File", 0, "/tmp/x.ged"},
        {"a name with one slash", "0 @I1@ INDI\n1 NAME Ann /Cole\n0 @I2@ INDI\n0 TRLR\n", 4, 5, "Process_Indi", 0, "Ann /Cole"},
        {"a bad line after a person", "0 @I1@ INDI\n1 NAME Ann /Cole/\n0 @I2@ INDI\nxx\n0 TRLR\n", 4, 13, "Read_File", 1,
         "/tmp/x.ged, line 4: xx"},
        {"a bad line after folded lines", "0 HEAD\n1 NOTE a\n2 CONC b\n2 CONT c\nnonsense here\n0 TRLR\n", 1, 13, "Read_File", 0,
         "/tmp/x.ged, line 5: nonsense here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh import, given the file name that appears in its report.
        GedcomImport gedcom(c.bytes, QStringLiteral("/tmp/x.ged"));
        test::RecordingProgress progress;
        test::MemorySink sink;
        try {
            // Only the named pass runs, on bytes made for it, with no pass before it.
            switch (c.pass) {
            case 1: gedcom.readHeader(progress); break;
            case 2: gedcom.readStores(progress); break;
            case 3: gedcom.readFamilies(progress); break;
            default: gedcom.readIndividuals(sink, QString(), progress); break;
            }
            // Reached only if the pass returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (const GedcomError& e) {
            EXPECT_EQ(e.error.number, c.number);
            EXPECT_EQ(e.title, QLatin1String(c.title));
            EXPECT_EQ(e.further, QString::fromLatin1(c.further));
        }
        // Checked after the throw: a person whose name fails is not saved, while one completed
        // before a bad line is.
        EXPECT_EQ(sink.people.size(), c.peopleSaved);
    }
}

TEST(GedcomImport, AbortStopsAfterTheCurrentLineAndLeavesThePersonUnsaved) {
    GedcomImport gedcom("0 @I1@ INDI\n1 NAME Ann /Cole/\n0 @I2@ INDI\n1 NAME Bo /Lund/\n0 TRLR\n");
    test::RecordingProgress progress;
    progress.abortAfter = 4;   // the first line read and three more
    test::MemorySink sink;
    // An abort returns normally instead of throwing. @I1@ was saved when @I2@ began on the third
    // line; @I2@ is still open at the fourth and is not saved.
    gedcom.readIndividuals(sink, QString(), progress);
    ASSERT_EQ(sink.people.size(), 1);
    EXPECT_EQ(sink.people[0].id, QStringLiteral("@I1@"));
}

}  // namespace
