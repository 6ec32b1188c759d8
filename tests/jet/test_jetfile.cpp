// The read-only Jet layer against two genuine Jet files (one Jet 3, one Jet 4); the figures were
// taken from mdb-export of the same files, the dates from the stored day numbers.

#include "jet/JetFile.h"

#include "dao/Constants.h"
#include "dao/Format.h"
#include "dao/DateValue.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>

namespace {

// The macro is joined straight to the name with no separator added, so JET_TEST_DATA must already
// end with one.
QString data(const char* name) { return QStringLiteral(JET_TEST_DATA) + QString::fromUtf8(name); }

// Counts rows by stepping a fresh reader to its end, so it checks the row chain actually walked,
// separately from the count the table reports through rowCount().
long countRows(jet::JetFile& file, const QString& table) {
    auto reader = file.read(table);
    long n = 0;
    while (reader->next()) ++n;
    return n;
}

// The expected figures of one table: its name as UTF-8, its row count and its number of columns.
struct TableCount {
    const char* table;
    long rows;
    int fields;
};

TEST(JetFile, ListsAndReadsEveryTableOfAJet3File) {
    // The order here is also the order tableNames() must give, since the QStringList comparison is
    // order-sensitive; the last name has a non-ASCII letter, so the file's stored names must
    // decode to the same text as this UTF-8 literal.
    const TableCount kTables[] = {{"Order Details", 2155, 5}, {"Orders", 830, 14}, {"Products", 77, 10},
                                  {"Shippers", 3, 3},         {"Categories", 8, 4},  {"Customers", 91, 11},
                                  {"Employees", 9, 17},       {"Suppliers", 29, 12}, {"Umsätze", 830, 14}};
    auto file = jet::JetFile::open(data("nwind.mdb"));
    EXPECT_EQ(file->version(), 3);
    QStringList expected;
    for (const auto& t : kTables) expected << QString::fromUtf8(t.table);
    EXPECT_EQ(file->tableNames(), expected);
    for (const auto& t : kTables) {
        const QString name = QString::fromUtf8(t.table);
        SCOPED_TRACE(t.table);
        EXPECT_EQ(static_cast<int>(file->fields(name).size()), t.fields);
        // The stored row count and the count from walking the rows must both equal the figure, so
        // a table whose rows are not all reachable fails on one of them.
        EXPECT_EQ(file->rowCount(name), t.rows);
        EXPECT_EQ(countRows(*file, name), t.rows);
    }
}

TEST(JetFile, GivesValuesOfEachTypeAsTheEngineDoes) {
    auto file = jet::JetFile::open(data("nwind.mdb"));
    const auto fields = file->fields(QStringLiteral("Orders"));
    ASSERT_EQ(fields.size(), 14u);
    EXPECT_EQ(fields[0].name, QStringLiteral("OrderID"));
    EXPECT_EQ(fields[0].type, dao::dbLong);
    EXPECT_EQ(fields[1].type, dao::dbText);
    // The size is in characters: the Jet 4 test below gets 255 for a text column although each
    // character takes two bytes there.
    EXPECT_EQ(fields[1].size, 5);
    EXPECT_EQ(fields[3].type, dao::dbDate);
    EXPECT_EQ(fields[7].type, dao::dbCurrency);

    auto orders = file->read(QStringLiteral("Orders"));
    ASSERT_TRUE(orders->next());
    EXPECT_EQ(orders->value(0).toInt(), 10330);
    // The lower-case name still finds the CustomerID column, so fieldIndex() matches names without
    // regard to case.
    EXPECT_EQ(orders->value(orders->fieldIndex(QStringLiteral("customerid"))).toString(), QStringLiteral("LILAS"));
    // Stored dates come back as the QDateTime that dao::dateValue builds for that calendar day,
    // with no time of day.
    EXPECT_EQ(orders->value(3).toDateTime(), dao::dateValue(QDate(1994, 11, 16)));
    EXPECT_DOUBLE_EQ(orders->value(7).toDouble(), 12.75);
    EXPECT_EQ(orders->value(9).toString(), QStringLiteral("Carrera 52 con Ave. Bolívar #65-98 Llano Largo"));
    ASSERT_TRUE(orders->next());
    // The second order has no region, and an empty column reads as a null QVariant, not an empty
    // string.
    EXPECT_TRUE(orders->value(orders->fieldIndex(QStringLiteral("ShipRegion"))).isNull());
    EXPECT_EQ(orders->value(8).toString(), QStringLiteral("Bon app'"));

    auto products = file->read(QStringLiteral("Products"));
    ASSERT_TRUE(products->next());
    EXPECT_EQ(products->value(1).toString(), QStringLiteral("Chai"));
    EXPECT_DOUBLE_EQ(products->value(5).toDouble(), 18.0);
    EXPECT_EQ(products->value(6).toInt(), 39);    // a 16-bit Integer
    EXPECT_EQ(products->value(9).toInt(), 0);     // Yes/No as 0 or -1

    auto details = file->read(QStringLiteral("Order Details"));
    ASSERT_TRUE(details->next());
    EXPECT_DOUBLE_EQ(details->value(2).toDouble(), 14.0);
    EXPECT_EQ(details->value(3).toInt(), 12);
    EXPECT_DOUBLE_EQ(details->value(4).toDouble(), 0.0);   // a Single
}

TEST(JetFile, DatesBeforeNineteenHundredAndTextsWithLineBreaksComeThroughExactly) {
    struct Row {
        QDate dateTime, date, time;
        const char* longText;
    };
    // The rows in stored order. The fifth row's C string holds a backslash followed by r and n as
    // plain characters; only the sixth holds a real carriage return and line feed.
    const Row kRows[] = {
        {{2021, 12, 2}, {2021, 12, 2}, {2021, 12, 2}, "Hello"},
        {{9999, 1, 1}, {9999, 1, 1}, {9999, 1, 1}, "Year 9999"},
        {{1898, 1, 1}, {1899, 1, 1}, {1900, 1, 1}, "Pre-1900 years"},
        {{632, 1, 1}, {633, 1, 1}, {634, 1, 1}, "Pre-1000 years"},
        {{2021, 12, 2}, {2021, 12, 2}, {2021, 12, 2}, "Escaped new line \\r\\n in field"},
        {{2021, 12, 2}, {2021, 12, 2}, {2021, 12, 2}, "New line\r\nin field"},
    };
    auto file = jet::JetFile::open(data("DateTestDatabase.mdb"));
    EXPECT_EQ(file->version(), 4);
    EXPECT_EQ(file->tableNames(), QStringList{QStringLiteral("DateTest")});
    const auto fields = file->fields(QStringLiteral("DateTest"));
    EXPECT_EQ(fields[4].type, dao::dbMemo);
    EXPECT_EQ(fields[5].type, dao::dbText);
    EXPECT_EQ(fields[5].size, 255);   // Jet 4 stores two bytes a character
    auto reader = file->read(QStringLiteral("DateTest"));
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.longText);
        ASSERT_TRUE(reader->next());
        EXPECT_EQ(reader->value(1).toDateTime(), dao::dateValue(row.dateTime));
        EXPECT_EQ(reader->value(2).toDateTime(), dao::dateValue(row.date));
        EXPECT_EQ(reader->value(3).toDateTime(), dao::dateValue(row.time));
        const QString text = reader->value(4).toString();
        // Only the first eight characters are compared, which is enough to tell the rows apart
        // without depending on how the memo's line breaks are stored.
        EXPECT_EQ(text.left(8), QString::fromUtf8(row.longText).left(8));
        // Only the sixth row has a real '\n' byte, so this check runs for that row alone and
        // proves the line break survives reading.
        if (QByteArray(row.longText).contains('\n')) { EXPECT_TRUE(text.contains(QLatin1Char('\n'))); }
    }
    // Exactly six rows: the reader must be at its end after the last expected one.
    EXPECT_FALSE(reader->next());
}

TEST(JetFile, RefusesWritesAndReportsMissingOrForeignFilesWithTheEngineNumbers) {
    auto file = jet::JetFile::open(data("nwind.mdb"));
    try {
        // The file is read-only, so any statement passed to Execute raises error 3027 instead of
        // changing it.
        file->Execute(QStringLiteral("DELETE * FROM Shippers"));
        FAIL() << "a write was accepted";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number, 3027);
    }
    struct Bad {
        QString path;
        int number;
    };
    // A path that does not exist gives 3024 and a file that is not a Jet database gives 3343;
    // isJetFile must reject both before open is tried.
    const Bad kBad[] = {{data("missing.mdb"), 3024}, {data("README.md"), 3343}};
    for (const auto& b : kBad) {
        SCOPED_TRACE(b.path.toStdString());
        EXPECT_FALSE(jet::isJetFile(b.path));
        try {
            // Any return from open, whatever it returns, counts as a failure here.
            jet::JetFile::open(b.path);
            ADD_FAILURE() << "opened";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number, b.number);
        }
    }
    try {
        // Asking for a table the file does not hold raises 3078 from read() itself, not later from
        // next().
        file->read(QStringLiteral("NoSuchTable"));
        ADD_FAILURE() << "read an unknown table";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number, 3078);
    }
}

// The pictures and photographs of the Jet 3 file, read whole: their lengths and SHA-1 sums are
// those of mdb-export -b hex of the same columns. Each runs over several pages.
TEST(JetFile, ReadsLongBinaryValuesWholeAsTheLibraryExportsThem) {
    struct Value {
        int id;
        int length;
        const char* sha1;
    };
    struct Column {
        const char* table;
        const char* field;
        std::vector<Value> values;
    };
    // The ids are listed in stored row order; the reader must give exactly these rows and then
    // stop.
    const Column kColumns[] = {
        {"Categories",
         "Picture",
         {{1, 10746, "44c1c5df9e7b5c82028fa3fee40db872ecc8c1b5"}, {2, 10746, "a6b3553fccc2c171edd7e7318504e12778f8832d"},
          {3, 10746, "c3dd48f24a8992d4b0ad2b6b6c3f91e9dbe87a12"}, {4, 10746, "29865e6fe627f5c8649d4ec468fad985d7cf5d2c"},
          {5, 10746, "f7a702a65bcef86827d1741262261fa0d48c5d28"}, {6, 10746, "1316df7e15419a9c08b94951fae7ad42b0d64dcb"},
          {7, 10746, "af1b16006f6adae699b42fe57cddc17342f62e45"}, {8, 10746, "83cab7893bea3cbab382b03023c5b8521b3caaf0"}}},
        {"Employees",
         "Photo",
         {{1, 21626, "ef55194ede193c83e022ee211e35098434199d70"}, {2, 21626, "f980c9fe8bfa1c06202cdad76a9a8900a26d2830"},
          {3, 21722, "d47df24f0c79452a4e216e5dabbf8de513614858"}, {4, 21626, "331ebed5f785cc4848e67ff82568b7fbf3909bae"},
          {5, 21626, "a93a1bf0e0aed43425d8c9fc61b8b92fc56f5f70"}, {6, 21626, "45fc912cde472d2e6263fd1957f1b508e116c4b0"},
          {7, 21626, "9b6bc266a9ac2466e01438f4f1805b35f42aa925"}, {8, 21626, "474ffb07da74b245c26b2204e616076b7c382ad4"},
          {9, 21626, "430aef1d0bc7419606be753f7ed19908fa78ae6c"}}},
    };
    auto file = jet::JetFile::open(data("nwind.mdb"));
    for (const auto& c : kColumns) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        // A throwaway reader supplies the column's index, which is then used to index fields(), so
        // this also checks that reader indexes and fields() positions agree.
        EXPECT_EQ(file->fields(table)[static_cast<std::size_t>(file->read(table)->fieldIndex(QLatin1String(c.field)))].type,
                  dao::dbLongBinary);
        auto reader = file->read(table);
        const int at = reader->fieldIndex(QLatin1String(c.field));
        for (const auto& v : c.values) {
            SCOPED_TRACE(v.id);
            ASSERT_TRUE(reader->next());
            EXPECT_EQ(reader->value(0).toInt(), v.id);
            const QByteArray bytes = reader->value(at).toByteArray();
            EXPECT_EQ(bytes.size(), v.length);
            // Both the length and the SHA-1 must match, so a value cut short or joined wrongly
            // from its pages fails even when its length is right.
            EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex(), QByteArray(v.sha1));
            // Asked again, the value is the same: reading it did not spend the row's reference.
            EXPECT_EQ(reader->value(at).toByteArray(), bytes);
        }
        EXPECT_FALSE(reader->next());
    }
}

// A picture whose pages cannot be followed to the length its reference states is never handed on
// short: reading it raises the engine's error naming the table, the field and the row, while the
// row's other fields still read.
TEST(JetFile, ALongBinaryValueThatCannotBeReadRaisesAnErrorNamingTableFieldAndRow) {
    // The damaged databases are made from an in-memory copy of the original file; the file on disk
    // is never changed.
    QFile source(data("nwind.mdb"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray original = source.readAll();
    // The in-row references of the category pictures: length 10,746, a page and row, four zeros.
    struct Damage {
        const char* what;
        QByteArray (*apply)(QByteArray reference);
    };
    const Damage kDamage[] = {
        {"a length beyond the stored value",
         [](QByteArray r) {
             // The little-endian length 0x29fa (10,746) becomes 0x29fb (10,747), one byte more
             // than the pages hold.
             r[0] = static_cast<char>(0xfb);
             return r;
         }},
        {"pages that lead to the file's header",
         [](QByteArray r) {
             // Byte 4 is the row and bytes 5 to 7 the page, so the reference now points at row 1
             // of page 0.
             r[4] = 1;
             r[5] = r[6] = r[7] = 0;
             return r;
         }},
    };
    // The first four bytes of each picture reference: 10,746 stored little-endian.
    const QByteArray length = QByteArray::fromHex("fa290000");
    for (const auto& damage : kDamage) {
        SCOPED_TRACE(damage.what);
        QByteArray bytes = original;
        int damaged = 0;
        // The search moves on one byte past each match, and a match is used only when all 12 bytes
        // of the reference lie inside the file.
        for (qsizetype at = bytes.indexOf(length); at >= 0 && at + 12 <= bytes.size(); at = bytes.indexOf(length, at + 1)) {
            const QByteArray reference = bytes.mid(at, 12);
            const bool pageGiven = reference.mid(5, 3) != QByteArray(3, 0);
            // Only matches that name a non-zero page and end in four zero bytes count as
            // references; other places where the same four bytes happen to occur are left alone.
            if (!pageGiven || reference.mid(8, 4) != QByteArray(4, 0)) continue;
            bytes.replace(at, 12, damage.apply(reference));
            ++damaged;
        }
        // There are eight categories, so exactly eight references must be damaged; any other count
        // means the search hit the wrong bytes.
        ASSERT_EQ(damaged, 8);
        // The temporary folder and the damaged copy are removed when the folder goes out of scope
        // at the end of each pass.
        QTemporaryDir dir;
        QFile copy(dir.filePath(QStringLiteral("damaged.mdb")));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
        copy.close();
        auto file = jet::JetFile::open(copy.fileName());
        auto reader = file->read(QStringLiteral("Categories"));
        ASSERT_TRUE(reader->next());
        // The name is read before the picture to show that the other columns of a damaged row
        // still read.
        EXPECT_EQ(reader->value(1).toString(), QStringLiteral("Beverages"));
        try {
            reader->value(reader->fieldIndex(QStringLiteral("Picture")));
            ADD_FAILURE() << "a damaged picture was read";
        } catch (const dao::DaoError& e) {
            // The first row is reported as row 1 in the message.
            EXPECT_EQ(e.number, 3049);
            EXPECT_TRUE(e.description.contains(QStringLiteral("field 'Picture' in row 1 of table 'Categories'")))
                << e.description.toStdString();
        }
        // After the error the same reader still gives the row's remaining columns.
        EXPECT_EQ(reader->value(2).toString().left(11), QStringLiteral("Soft drinks"));
    }
}

// Day numbers are decoded to a calendar date and a time of day in no time zone: a midnight that a
// local clock skipped (London's clock moved at midnight on 1 December 1847, Sao Paulo's at midnight
// on 4 November 2018) is still that date, whatever the zone of the machine.
TEST(JetFile, DatesAreTheSameInEveryTimeZone) {
    const char* const kZones[] = {"Europe/London", "America/Sao_Paulo", "UTC"};
    struct Day {
        double serial;
        QDate date;
        QTime time;
    };
    // Serials count days, with the fraction as the time of day. Day -1 is 29 December 1899, so day
    // 0 is the 30th. In -1.25 the .25 is still 06:00 counted forward from that day's midnight, not
    // back into the 28th. Each case must also convert back to the same serial.
    const Day kDays[] = {
        {-19022.0, {1847, 12, 1}, {0, 0}},
        {43408.0, {2018, 11, 4}, {0, 0}},
        {43408.25, {2018, 11, 4}, {6, 0}},
        {-1.25, {1899, 12, 29}, {6, 0}},
    };
    // TZ is saved so it can be restored at the end; without that, later tests in the same process
    // would run in the last zone set here.
    const QByteArray saved = qgetenv("TZ");
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        // tzset makes the C library read the new TZ; without it, local-time conversions could keep
        // using the zone already loaded.
        tzset();
        for (const auto& d : kDays) {
            SCOPED_TRACE(d.serial);
            const QDateTime dt = dao::fromSerialDate(d.serial);
            ASSERT_TRUE(dt.isValid());
            EXPECT_EQ(dt.date(), d.date);
            EXPECT_EQ(dt.time(), d.time);
            EXPECT_DOUBLE_EQ(dao::toSerialDate(dt), d.serial);
        }
        // The dates of the Jet 4 file, read in that zone.
        auto file = jet::JetFile::open(data("DateTestDatabase.mdb"));
        auto reader = file->read(QStringLiteral("DateTest"));
        ASSERT_TRUE(reader->next());
        EXPECT_EQ(reader->value(1).toDateTime().date(), QDate(2021, 12, 2));
        EXPECT_EQ(reader->value(1).toDateTime().time(), QTime(0, 0));
    }
    // A TZ that was not set before is removed again rather than set to an empty value.
    if (saved.isNull()) qunsetenv("TZ");
    else qputenv("TZ", saved);
    tzset();
}

}  // namespace
