// Paradox tables: read from files that pxlib makes here, written by SELECT ... INTO and read back.

#include "DaoErrors.h"
#include "ParadoxFiles.h"
#include "TestFolders.h"

#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "dao/foreign/ParadoxDatabase.h"
#include "dao/foreign/ParadoxLibrary.h"
#include "dao/foreign/ParadoxWriter.h"
#include "dao/foreign/SelectInto.h"
#include "files/ReplaceFile.h"
#include "dao/DateValue.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

namespace {

using dao::foreign::FieldInfo;
using dao::foreign::ParadoxTable;
using test::errorOf;
using test::makeTable;
using test::Px;
using test::PxField;

// Each value of a row, told apart by its place when one differs.
void expectRow(const QVariantList& actual, const QVariantList& expected) {
    // A length mismatch returns from this helper before the loop can index past the shorter list;
    // the calling test goes on to its next check.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "field " << i << ": " << actual[i].toString().left(40).toStdString() << " / "
                                          << expected[i].toString().left(40).toStdString();
}

// The day count handed to pxlib for date fields is Qt's Julian day less 1721425. The timestamp in
// makePeople builds on the same count in milliseconds, and the reader has to map both back to the
// very QDate they started from.
long paradoxDays(const QDate& d) { return static_cast<long>(d.toJulianDay() - 1721425); }

// A file that cannot be opened yields the text "(missing)" rather than empty bytes, so a check
// that expects an empty or cut file can never pass on a file that is absent.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Opening a QFile WriteOnly truncates it, so every damaged copy written here is exactly as long as
// the bytes given. A failed open returns from this helper only.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives each test a temporary folder and a pxlib-made table whose values the tests read back; the
// export fixture below builds on it.
class ParadoxTest : public test::TempFolderTest {
protected:
    // People.DB with a memo file: every type pxlib writes, names in Windows-1252, a row of Nulls.
    void makePeople(const QString& folder) {
        QDir().mkpath(folder);
        // Four thousand letters are far more than the 10-byte Notes field holds in its record, so
        // this text goes into the .MB file. The closing É checks that memo text is decoded as
        // Windows-1252 too.
        const QString memo = QString(4000, QLatin1Char('m')) + QStringLiteral(" Évrard");
        // Thirteen fields and three rows. The second row sets fields 7 to 12 to Null, and the
        // third is thirteen default Px values, which read back as Null. Stamp is days times
        // 86,400,000 ms plus 13 h 5 min, and At is 7 h 9 s, which is 25,209,000 ms.
        makeTable(folder + QStringLiteral("/People.DB"),
                  {{"Surname", pxfAlpha, 20}, {"Count", pxfShort, 2}, {"Key", pxfLong, 4}, {"Fee", pxfCurrency, 8},
                   {"Weight", pxfNumber, 8}, {"Alive", pxfLogical, 1}, {"Born", pxfDate, 4}, {"Stamp", pxfTimestamp, 8},
                   {"At", pxfTime, 4}, {"Notes", pxfMemoBLOb, 10}, {"Short note", pxfMemoBLOb, 30}, {"Picture", pxfBLOb, 10},
                   {"Pr\xE9nom", pxfAlpha, 10}},
                  {{Px::bytes("\xC9vrard"), Px::whole(3), Px::whole(100000), Px::number(12.5), Px::number(2.25), Px::whole(1),
                    Px::whole(paradoxDays(QDate(1881, 4, 3))), Px::number(paradoxDays(QDate(1900, 2, 28)) * 86400000.0 + 3600000.0 * 13 + 60000 * 5),
                    Px::whole(3600000 * 7 + 1000 * 9), Px::bytes(dao::foreign::TextDecoder::encode(memo, dao::foreign::TextDecoder::Encoding::Cp1252)),
                    Px::bytes("in the record"), Px::bytes(QByteArray("\x00\x01\x02\xFF", 4)), Px::bytes("Ren\xE9")},
                   {Px::bytes("O'Brien"), Px::whole(-2), Px::whole(-7), Px::number(0), Px::number(-1.5), Px::whole(0),
                    Px::whole(paradoxDays(QDate(1066, 10, 14))), Px::null(), Px::null(), Px::null(), Px::null(), Px::null(), Px::null()},
                   std::vector<Px>(13)},
                  1252, folder + QStringLiteral("/People.MB"));
        // Kept so the tests can compare the memo read back with the text that went in.
        m_memo = memo;
    }
    QString m_memo;
};

// Reads through ParadoxDatabase itself rather than the engine. The table is listed as "People",
// without its extension, and opened as "people", so the name is looked up regardless of case.
TEST_F(ParadoxTest, ReadsTypesSizesValuesAndNullsOfAPxlibTable) {
    makePeople(file("px"));
    auto db = dao::foreign::ParadoxDatabase::open(file("px"), QStringLiteral("Paradox 4.X;"));
    EXPECT_EQ(db->tableNames(), QStringList{QStringLiteral("People")});
    auto t = db->openTable(QStringLiteral("people"));
    struct FieldCase {
        const char* name;
        int type;
        long size;
    };
    // All three kinds of date and time read as dbDate of size 8, and memo and binary fields report
    // size 0. The name Prénom is UTF-8 in this source and was written as the Windows-1252 byte E9.
    const FieldCase fields[] = {
        {"Surname", dao::dbText, 20}, {"Count", dao::dbInteger, 2},  {"Key", dao::dbLong, 4},     {"Fee", dao::dbCurrency, 8},
        {"Weight", dao::dbDouble, 8}, {"Alive", dao::dbBoolean, 1},  {"Born", dao::dbDate, 8},    {"Stamp", dao::dbDate, 8},
        {"At", dao::dbDate, 8},       {"Notes", dao::dbMemo, 0},     {"Short note", dao::dbMemo, 0}, {"Picture", dao::dbLongBinary, 0},
        {"Prénom", dao::dbText, 10},
    };
    // Stops before the loop indexes fields that are not there.
    ASSERT_EQ(t->fields().size(), std::size(fields));
    for (size_t i = 0; i < std::size(fields); ++i) {
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(t->fields()[i].name, QString::fromUtf8(fields[i].name));
        EXPECT_EQ(t->fields()[i].type, fields[i].type);
        EXPECT_EQ(t->fields()[i].size, fields[i].size);
    }
    // The count includes the third row, in which every value is Null.
    ASSERT_EQ(t->rowCount(), 3);
    const QVariantList first = t->row(0);
    EXPECT_EQ(first[0], QVariant(QStringLiteral("Évrard")));
    EXPECT_EQ(first[1].toInt(), 3);
    EXPECT_EQ(first[2].toInt(), 100000);
    EXPECT_DOUBLE_EQ(first[3].toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(first[4].toDouble(), 2.25);
    // The logical 1 that was written reads as -1, the engine's value for true.
    EXPECT_EQ(first[5].toInt(), -1);
    EXPECT_EQ(first[6].toDate(), QDate(1881, 4, 3));
    EXPECT_EQ(first[7].toDateTime(), dao::dateValue(QDate(1900, 2, 28), QTime(13, 5)));
    // Only the time of day is checked; the date part of an At value is not.
    EXPECT_EQ(first[8].toDateTime().time(), QTime(7, 0, 9));
    EXPECT_EQ(first[9].toString(), m_memo);
    EXPECT_EQ(first[10].toString(), QStringLiteral("in the record"));
    // pxlib writes no value into a binary field, so the one given reads as Null.
    EXPECT_TRUE(first[11].isNull());
    EXPECT_EQ(first[12], QVariant(QStringLiteral("René")));
    const QVariantList second = t->row(1);
    EXPECT_EQ(second[0], QVariant(QStringLiteral("O'Brien")));
    EXPECT_EQ(second[1].toInt(), -2);
    EXPECT_EQ(second[2].toInt(), -7);
    EXPECT_EQ(second[5].toInt(), 0);
    EXPECT_EQ(second[6].toDate(), QDate(1066, 10, 14));
    // Fields 3 and 4 of this row hold 0 and -1.5 and are not checked. From field 7 onward
    // everything was written as Null.
    for (int i = 7; i < 13; ++i) EXPECT_TRUE(second[i].isNull()) << i;
    // Even the logical and numeric fields of this row come back Null, not 0 or false.
    for (const QVariant& v : t->row(2)) EXPECT_TRUE(v.isNull());
}

// Each of the three Paradox connect strings opens the same folder. The lookups use another case
// ("PEOPLE") and a parameter, and the delete must fail with 3027. Each later pass still counts
// three rows, which shows the refused delete removed nothing.
TEST_F(ParadoxTest, TheEngineReachesTheFolderThroughEachParadoxConnectString) {
    makePeople(file("px"));
    for (const char* connect : {"Paradox 3.X;", "Paradox 4.X;", "Paradox 5.X;"}) {
        SCOPED_TRACE(connect);
        auto db = dao::OpenDatabase(file("px"), false, false, QString::fromLatin1(connect));
        EXPECT_EQ(db->TableDefs().Count(), 1);
        EXPECT_EQ(db->TableDefs(0).Name(), QStringLiteral("People"));
        auto rs = db->OpenRecordset(QStringLiteral("Select * From People Where Surname = ?"), {QStringLiteral("O'Brien")}, dao::dbOpenSnapshot);
        ASSERT_FALSE(rs->isEOF());
        EXPECT_EQ(rs->Fields(QStringLiteral("Key")).Value().toInt(), -7);
        auto all = db->OpenRecordset(QStringLiteral("PEOPLE"), dao::dbOpenTable);
        // MoveLast comes before RecordCount, so the count covers every row and not just those
        // visited so far.
        all->MoveLast();
        EXPECT_EQ(all->RecordCount(), 3);
        EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Delete * From People")); }), 3027);
    }
}

// The same bytes read differently by code page: 80 is Ç under 437 but € under 932. That page has
// no table here, so it falls back to Windows-1252, while codePage() still reports 932.
TEST_F(ParadoxTest, TheCodePageDecidesTheEncoding) {
    struct Case {
        const char* what;
        int codePage;
        QByteArray stored;
        QString read;
    };
    const Case cases[] = {
        {"Windows-1252", 1252, "\xC9vrard", QStringLiteral("Évrard")},
        {"UTF-8", 65001, "\xC3\x89vrard", QStringLiteral("Évrard")},
        {"DOS 437", 437, "O'Brien \x80", QStringLiteral("O'Brien Ç")},
        {"DOS 852", 852, "\x9Dukasz", QStringLiteral("Łukasz")},
        {"Windows 1251", 1251, "\xCF\xE5\xF2\xF0", QStringLiteral("Петр")},
        {"a code page we have no table for read as Windows-1252", 932, "O'Brien \x80", QStringLiteral("O'Brien €")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter gives each case its own file, cp1.db to cp6.db, so no case reads a table
        // left by another.
        const QString path = file(QStringLiteral("cp%1.db").arg(++n));
        makeTable(path, {{"Name", pxfAlpha, 30}}, {{Px::bytes(c.stored)}}, c.codePage);
        auto t = ParadoxTable::open(path, QStringLiteral("t"));
        EXPECT_EQ(t->codePage(), c.codePage);
        EXPECT_EQ(t->row(0), QVariantList{c.read});
    }
}

// With the .MB file removed, Notes reads as Null. Picture was Null already, since pxlib stored no
// value for it.
TEST_F(ParadoxTest, AMissingMemoFileReadsAsNull) {
    makePeople(file("px"));
    ASSERT_TRUE(QFile::remove(file("px/People.MB")));
    auto t = ParadoxTable::open(file("px/People.DB"), QStringLiteral("People"));
    const QVariantList row = t->row(0);
    EXPECT_EQ(row[0], QVariant(QStringLiteral("Évrard")));
    EXPECT_TRUE(row[9].isNull());
    EXPECT_TRUE(row[11].isNull());
    // The part of a memo kept in the record still reads.
    EXPECT_EQ(row[10].toString(), QStringLiteral("in the record"));
}

TEST_F(ParadoxTest, AFileThatIsNoParadoxTableRaises3011) {
    makePeople(file("px"));
    const QByteArray good = readAll(file("px/People.DB"));
    QByteArray indexFile = good;
    indexFile[4] = 1;   // a primary index (.PX), not a table
    QByteArray badType = good;
    // Each edit changes a single byte of a sound copy, so only the fault its case names sets it
    // apart from good.
    badType[0x78] = 0x30;
    QByteArray longRecord = good;
    longRecord[0] = static_cast<char>(good[0] + 1);
    QByteArray loop = good;
    loop[0x800] = 1;   // the first block names itself as the next
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("Surname,Forename\r\nSmith,John\r\n")},
        {"cut in the header", good.left(0x100)},
        {"cut in the data", good.left(good.size() - 100)},
        {"an index file", indexFile},
        {"a field of no known type", badType},
        {"fields that do not fill the record", longRecord},
        {"a looping block chain", loop},
    };
    // Counts the files written, so that the engine's table count can be checked against it
    // afterwards.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The byte check and the open refuse the same input, one without a file and one through
        // it.
        EXPECT_FALSE(dao::foreign::paradoxFileProblem(c.bytes).isEmpty());
        const QString path = file(QStringLiteral("bad%1.db").arg(++n));
        writeAll(path, c.bytes);
        EXPECT_EQ(errorOf([&] { ParadoxTable::open(path, QStringLiteral("bad")); }), 3011);
    }
    // The check must pass the sound table, or it would prove nothing about the damaged ones.
    EXPECT_TRUE(dao::foreign::paradoxFileProblem(good).isEmpty());
    // Through the engine the files are listed all the same, and opening one says which and why.
    auto db = dao::OpenDatabase(path(), false, false, QStringLiteral("Paradox 4.X;"));
    // Only the top of the folder is listed: the px subfolder is not, and the eight bad*.db files
    // are, although none of them opens.
    EXPECT_EQ(db->TableDefs().Count(), n);
    // errorOf gives only the number, so the description is caught by hand. It must name the file
    // with native separators and begin the reason.
    try {
        db->OpenRecordset(QStringLiteral("bad1"), dao::dbOpenTable);
        ADD_FAILURE() << "no error";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number, 3011);
        EXPECT_TRUE(e.description.startsWith(QStringLiteral("The file '") + QDir::toNativeSeparators(file("bad1.db")) +
                                             QStringLiteral("' cannot be read: it is no sound Paradox table (")))
            << e.description.toStdString();
    }
    auto px = dao::foreign::ParadoxDatabase::open(path(), QStringLiteral("Paradox 4.X;"));
    // openTable looks only in its own folder. A name with a path part is refused even where it
    // leads to a real table, as px/People does.
    for (const char* name : {"missing", "../px/People", "px/People"}) EXPECT_EQ(errorOf([&] { px->openTable(QString::fromLatin1(name)); }), 3011) << name;
}

// Damaged copies of a sound table, cut short and with bytes changed at random, are either refused
// or read to their end; none reaches pxlib in a state that it reads past its buffers on.
TEST_F(ParadoxTest, DamagedFilesAreRefusedOrReadNeverCrash) {
    makePeople(file("px"));
    const QByteArray good = readAll(file("px/People.DB"));
    const QByteArray memo = readAll(file("px/People.MB"));
    // A fixed seed makes every run try the same damaged bytes, so a failure can be repeated.
    QRandomGenerator random(39);
    const QString path = file("px/People.DB");
    // Any DaoError must be 3011. Any other exception fails the test, and a crash stops it.
    auto tryRead = [&](const QByteArray& bytes) {
        writeAll(path, bytes);
        try {
            auto t = ParadoxTable::open(path, QStringLiteral("People"));
            for (long r = 0; r < t->rowCount(); ++r) t->row(r);
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number, 3011);
        }
    };
    // Prefixes of 0, 61, 122 bytes and so on, up to the whole file less at most 61 bytes.
    for (qsizetype n = 0; n < good.size(); n += 61) tryRead(good.left(n));
    for (int i = 0; i < 400; ++i) {
        QByteArray bytes = good;
        const int changes = 1 + random.bounded(6);
        for (int k = 0; k < changes; ++k) {
            // Three times out of four the byte changed lies in the first 0x200 bytes, the rest of
            // the time anywhere in the file.
            const qsizetype at = random.bounded(4) ? random.bounded(0x200) : random.bounded(static_cast<int>(bytes.size()));
            bytes[at] = static_cast<char>(random.bounded(256));
        }
        tryRead(bytes);
    }
    // A damaged memo file beside a sound table.
    for (int i = 0; i < 100; ++i) {
        QByteArray bytes = memo;
        for (int k = 0; k < 4; ++k) bytes[random.bounded(static_cast<int>(bytes.size()))] = static_cast<char>(random.bounded(256));
        // Every third pass, i = 0, 3, 6 and so on, also cuts the changed memo to a random length.
        // The table itself is written sound on each pass.
        writeAll(file("px/People.MB"), i % 3 ? bytes : bytes.left(random.bounded(static_cast<int>(bytes.size()))));
        tryRead(good);
    }
}

// ---------------------------------------------------------------------------------------------
// SELECT ... INTO a Paradox table

class ParadoxExportTest : public ParadoxTest {
protected:
    // Builds an .mdb with one table of ten field types, holding a row of values and a row that is
    // Null everywhere except Alive. The "out" folder is where exports go.
    void SetUp() override {
        ParadoxTest::SetUp();
        QDir(path()).mkdir(QStringLiteral("out"));
        db = dao::CreateDatabase(file("Ruravar.mdb"));
        db->Execute(QStringLiteral("Create Table People (Surname Text(12), Notes Memo, Born Date, Age Long, Weight Double, Alive YesNo, "
                                   "Kids Short, Fee Currency, Seen Date, Pic LongBinary)"));
        db->Execute(QStringLiteral("Insert Into People Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("O'Brien"), QString(3000, QLatin1Char('n')) + QStringLiteral(" Évrard"), QDate(1881, 4, 3), 7, 2.5, -1, 3,
                     12.25, dao::dateValue(QDate(1901, 1, 2), QTime(10, 30)), QByteArray("\x01\xFF", 2)});
        db->Execute(QStringLiteral("Insert Into People Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("Évrard"), QVariant(), QVariant(), QVariant(), QVariant(), 0, QVariant(), QVariant(), QVariant(), QVariant()});
    }
    void TearDown() override {
        // The database is released before the base class's TearDown, the reverse of the order
        // SetUp used.
        db.reset();
        ParadoxTest::TearDown();
    }
    std::unique_ptr<dao::Database> db;
};

// Table names holding brackets, semicolons, quotes or text like a connect string become file names
// as they stand, table plus ".db". The filter excludes no one, so two rows are written.
TEST_F(ParadoxExportTest, RowsRoundTripThroughTheReaderWhateverTheTableIsCalled) {
    struct Case {
        const char* kind;
        const char* table;
    };
    const Case cases[] = {{"Paradox 3.X", "people"}, {"Paradox 4.X", "a]b;c'd"}, {"Paradox 5.X", "[Paradox 5.X;database=x].t"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromUtf8(c.table);
        const dao::foreign::ExportTarget target{QString::fromLatin1(c.kind), file("out"), table};
        EXPECT_EQ(dao::foreign::selectInto(*db, QStringLiteral("Select * From People Where Surname <> ?"), target, {QStringLiteral("Nobody")}), 2);
        const QByteArray bytes = readAll(file("out/") + table + QStringLiteral(".db"));
        // pxlib writes the header of Paradox 7 for every kind; the code page is 1252.
        EXPECT_EQ(static_cast<quint8>(bytes[0x39]), 0x0C);
        // The code page is stored low byte first: 1252 is 0x04E4, with E4 at 0x6A and 04 at 0x6B.
        EXPECT_EQ(static_cast<quint8>(bytes[0x6A]) | static_cast<quint8>(bytes[0x6B]) << 8, 1252);
        // The memo file is a whole number of 4096-byte blocks.
        EXPECT_EQ(readAll(file("out/") + table + QStringLiteral(".mb")).size() % 4096, 0);

        auto t = ParadoxTable::open(file("out/") + table + QStringLiteral(".db"), table);
        struct FieldCase {
            const char* name;
            int type;
            long size;
        };
        // Pic was LongBinary but reads back as dbMemo. Its bytes 01 and FF come back as the
        // characters U+0001 and U+00FF, as the expected row shows.
        const FieldCase fields[] = {{"Surname", dao::dbText, 12}, {"Notes", dao::dbMemo, 0},    {"Born", dao::dbDate, 8},
                                    {"Age", dao::dbLong, 4},      {"Weight", dao::dbDouble, 8}, {"Alive", dao::dbBoolean, 1},
                                    {"Kids", dao::dbInteger, 2},  {"Fee", dao::dbCurrency, 8},  {"Seen", dao::dbDate, 8},
                                    {"Pic", dao::dbMemo, 0}};
        ASSERT_EQ(t->fields().size(), std::size(fields));
        for (size_t i = 0; i < std::size(fields); ++i) {
            EXPECT_EQ(t->fields()[i].name, QString::fromLatin1(fields[i].name));
            EXPECT_EQ(t->fields()[i].type, fields[i].type) << fields[i].name;
            EXPECT_EQ(t->fields()[i].size, fields[i].size) << fields[i].name;
        }
        ASSERT_EQ(t->rowCount(), 2);
        expectRow(t->row(0), (QVariantList{QStringLiteral("O'Brien"), QString(3000, QLatin1Char('n')) + QStringLiteral(" Évrard"), QDate(1881, 4, 3), 7,
                                           2.5, -1, 3, 12.25, dao::dateValue(QDate(1901, 1, 2), QTime(10, 30)),
                                           QString(QChar(1)) + QChar(0xFF)}));
        expectRow(t->row(1), (QVariantList{QStringLiteral("Évrard"), QVariant(), QVariant(), QVariant(), QVariant(), 0, QVariant(), QVariant(),
                                           QVariant(), QVariant()}));
        // And through the engine's connect string.
        auto in = dao::OpenDatabase(file("out"), false, false, QString::fromLatin1(c.kind) + QLatin1Char(';'));
        auto rs = in->OpenRecordset(table, dao::dbOpenTable);
        rs->MoveLast();
        EXPECT_EQ(rs->Fields(QStringLiteral("Surname")).Value(), QVariant(QStringLiteral("Évrard")));
    }
}

// "Montgomery" has ten letters in a field of size 5, so the field comes back widened to 10. The
// 300 letters in Wide come back as a memo field, with the text whole.
TEST_F(ParadoxExportTest, TextIsNeverCut) {
    // Values longer than their field's size, as a query's computed text may be.
    dao::foreign::writeParadoxTable(file("out"), QStringLiteral("long"), {{QStringLiteral("Short"), dao::dbText, 5}, {QStringLiteral("Wide"), dao::dbText, 10}},
                                    {{QStringLiteral("Montgomery"), QString(300, QLatin1Char('w'))}});
    auto t = ParadoxTable::open(file("out/long.db"), QStringLiteral("long"));
    EXPECT_EQ(t->fields()[0].type, dao::dbText);
    EXPECT_EQ(t->fields()[0].size, 10);
    EXPECT_EQ(t->fields()[1].type, dao::dbMemo);
    EXPECT_EQ(t->row(0), (QVariantList{QStringLiteral("Montgomery"), QString(300, QLatin1Char('w'))}));
}

// Names are cut to 25 characters: "A very long field name in". The second would clash with the
// first, so it is cut to 24 and given "1". A short name with an accent stays as it is.
TEST_F(ParadoxExportTest, LongAndClashingNamesAreCutAndNumbered) {
    const std::vector<FieldInfo> fields{{QStringLiteral("A very long field name indeed, longer than any"), dao::dbText, 5},
                                        {QStringLiteral("A very long field name indeed, and another"), dao::dbText, 5},
                                        {QStringLiteral("Prénom"), dao::dbText, 5}};
    dao::foreign::writeParadoxTable(file("out"), QStringLiteral("names"), fields, {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}});
    auto t = ParadoxTable::open(file("out/names.db"), QStringLiteral("names"));
    EXPECT_EQ(t->fields()[0].name, QStringLiteral("A very long field name in"));
    EXPECT_EQ(t->fields()[1].name, QStringLiteral("A very long field name i1"));
    EXPECT_EQ(t->fields()[2].name, QStringLiteral("Prénom"));
}

// An existing file of either extension, in any case, blocks the export with 3010. It is left as it
// was and nothing is added beside it, then removed so the next pass starts empty.
TEST_F(ParadoxExportTest, AnExistingTargetRaises3010AndStaysByteIdentical) {
    for (const char* existing : {"Taken.DB", "TAKEN.mb"}) {
        SCOPED_TRACE(existing);
        const QString path = file("out/") + QString::fromLatin1(existing);
        writeAll(path, "keep me");
        const dao::foreign::ExportTarget target{QStringLiteral("Paradox 4.X"), file("out"), QStringLiteral("taken")};
        EXPECT_EQ(errorOf([&] { dao::foreign::selectInto(*db, QStringLiteral("Select * From People"), target); }), 3010);
        EXPECT_EQ(readAll(path), QByteArray("keep me"));
        EXPECT_EQ(QDir(file("out")).entryList(QDir::Files), QStringList{QString::fromLatin1(existing)});
        QFile::remove(path);
    }
}

TEST_F(ParadoxExportTest, AFailedWriteLeavesNoFileBehind) {
    // The memo file's rename failing, and then the table's, after its memo file took its name.
    for (const char* failing : {".mb", ".db"}) {
        SCOPED_TRACE(failing);
        // Returns ENOSPC only for the rename of a file with the failing extension; every other
        // step reports 0 and goes through.
        files::FaultScope fault([&](const QString& target, files::Step step) {
            return step == files::Step::Rename && target.endsWith(QString::fromLatin1(failing)) ? ENOSPC : 0;
        });
        const dao::foreign::ExportTarget target{QStringLiteral("Paradox 5.X"), file("out"), QStringLiteral("people")};
        EXPECT_EQ(errorOf([&] { dao::foreign::selectInto(*db, QStringLiteral("Select * From People"), target); }), 3043);
        // Hidden files are listed too, so no temporary file the write made may remain.
        EXPECT_TRUE(QDir(file("out")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(ParadoxExportTest, BadTargetsAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        QString location;
        const char* table;
        int error;
    };
    // A location that does not exist gives 3044. A table name that is empty, is "..", or holds a
    // path gives 3125.
    const Case cases[] = {
        {file("nowhere"), "t", 3044},
        {file("out"), "../escape", 3125},
        {file("out"), "", 3125},
        {file("out"), "..", 3125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const dao::foreign::ExportTarget target{QStringLiteral("Paradox 4.X"), c.location, QString::fromLatin1(c.table)};
        EXPECT_EQ(errorOf([&] { dao::foreign::selectInto(*db, QStringLiteral("Select * From People"), target); }), c.error);
    }
    EXPECT_TRUE(QDir(file("out")).entryList(QDir::Files).isEmpty());
    // The "../escape" name would lead out of "out" into the test's folder itself, and nothing may
    // appear there.
    EXPECT_FALSE(QFile::exists(file("escape.db")));
}

}  // namespace
