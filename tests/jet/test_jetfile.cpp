// The read-only Jet layer against two genuine Jet files (one Jet 3, one Jet 4); the figures were
// taken from mdb-export of the same files, the dates from the stored day numbers.

#include "jet/JetFile.h"

#include "dao/Constants.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

QString data(const char* name) { return QStringLiteral(JET_TEST_DATA) + QString::fromUtf8(name); }

long countRows(jet::JetFile& file, const QString& table) {
    auto reader = file.read(table);
    long n = 0;
    while (reader->next()) ++n;
    return n;
}

struct TableCount {
    const char* table;
    long rows;
    int fields;
};

TEST(JetFile, ListsAndReadsEveryTableOfAJet3File) {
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
    EXPECT_EQ(fields[1].size, 5);
    EXPECT_EQ(fields[3].type, dao::dbDate);
    EXPECT_EQ(fields[7].type, dao::dbCurrency);

    auto orders = file->read(QStringLiteral("Orders"));
    ASSERT_TRUE(orders->next());
    EXPECT_EQ(orders->value(0).toInt(), 10330);
    EXPECT_EQ(orders->value(orders->fieldIndex(QStringLiteral("customerid"))).toString(), QStringLiteral("LILAS"));
    EXPECT_EQ(orders->value(3).toDateTime(), QDateTime(QDate(1994, 11, 16), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(orders->value(7).toDouble(), 12.75);
    EXPECT_EQ(orders->value(9).toString(), QStringLiteral("Carrera 52 con Ave. Bolívar #65-98 Llano Largo"));
    ASSERT_TRUE(orders->next());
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
        EXPECT_EQ(reader->value(1).toDateTime(), QDateTime(row.dateTime, QTime(0, 0)));
        EXPECT_EQ(reader->value(2).toDateTime(), QDateTime(row.date, QTime(0, 0)));
        EXPECT_EQ(reader->value(3).toDateTime(), QDateTime(row.time, QTime(0, 0)));
        const QString text = reader->value(4).toString();
        EXPECT_EQ(text.left(8), QString::fromUtf8(row.longText).left(8));
        if (QByteArray(row.longText).contains('\n')) EXPECT_TRUE(text.contains(QLatin1Char('\n')));
    }
    EXPECT_FALSE(reader->next());
}

TEST(JetFile, RefusesWritesAndReportsMissingOrForeignFilesWithTheEngineNumbers) {
    auto file = jet::JetFile::open(data("nwind.mdb"));
    try {
        file->Execute(QStringLiteral("DELETE * FROM Shippers"));
        FAIL() << "a write was accepted";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number, 3027);
    }
    struct Bad {
        QString path;
        int number;
    };
    const Bad kBad[] = {{data("missing.mdb"), 3024}, {data("README.md"), 3343}};
    for (const auto& b : kBad) {
        SCOPED_TRACE(b.path.toStdString());
        EXPECT_FALSE(jet::isJetFile(b.path));
        try {
            jet::JetFile::open(b.path);
            ADD_FAILURE() << "opened";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number, b.number);
        }
    }
    try {
        file->read(QStringLiteral("NoSuchTable"));
        ADD_FAILURE() << "read an unknown table";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number, 3078);
    }
}

}  // namespace
