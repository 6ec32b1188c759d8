// Tables named alike but not the same, as other programs leave them side by side: files with a
// blank before or after their names, names that differ only in case, captions that differ beyond the
// letters A to Z. Each is listed under a name of its own, and each name reads its own table: as a
// table of the engine, and in a statement, whose field keeps its name. The text, dBase, page and
// database files were made by Python (tests/dao/data/names/make-names.py), the Paradox tables here
// by pxlib; every table's one row holds its own name, each blank shown as "_".

#include "DaoErrors.h"
#include "ParadoxFiles.h"
#include "TestFolders.h"

#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Sql.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using test::errorOf;

const QString kNames = QStringLiteral(DAO_NAMES_DATA);

struct Table {
    QString name;   // as listed, and as asked for
    QString row;    // the Surname of its one row
};

struct KindCase {
    const char* what;
    QString connect;
    QString place;                // the folder or file opened, under the test's folder
    std::vector<Table> tables;    // every table the place holds
    std::vector<Table> others;    // names that no table has exactly, which find one by the letters A to Z in either case
    QStringList strangers;        // names that are no table of it (3011, or 3078 for the engine's own)
};

class ForeignNamesTest : public test::TempFolderTest {
protected:
    // The sample, a folder or a file, copied into the test's folder.
    QString copied(const QString& sample) {
        const QString from = kNames + sample;
        if (QFileInfo(from).isFile()) {
            EXPECT_TRUE(QFile::copy(from, file(sample)));
            return file(sample);
        }
        QDir().mkpath(file(sample));
        for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(QFile::copy(from + QLatin1Char('/') + name, file(sample + QLatin1Char('/') + name))) << name.toStdString();
        return file(sample);
    }
    // Paradox tables of one Alpha field whose row is the file's name.
    void paradoxFolder(const QStringList& files) {
        QDir().mkpath(file(QStringLiteral("paradox")));
        for (const QString& name : files)
            test::makeTable(file(QStringLiteral("paradox/") + name), {{"Surname", pxfAlpha, 20}},
                            {{test::Px::bytes(QString(name).replace(QLatin1Char(' '), QLatin1Char('_')).toLatin1())}}, 1252);
    }
};

// The Surname (the first field) of the first row of a table or statement that source names; what
// went wrong instead.
QString surname(dao::Database& db, const QString& source, int type) {
    try {
        auto rs = db.OpenRecordset(source, type);
        if (rs->Fields(0).Name().compare(QLatin1String("Surname"), Qt::CaseInsensitive) != 0)
            return QStringLiteral("<the first field is named ") + rs->Fields(0).Name() + QLatin1Char('>');
        return rs->Fields(0).Value().toString();
    } catch (const dao::DaoError& e) {
        return QStringLiteral("<error %1: %2>").arg(e.number).arg(e.description);
    }
}

TEST_F(ForeignNamesTest, EachNameListedReadsItsOwnTableAndNoOther) {
    paradoxFolder({QStringLiteral("census.db"), QStringLiteral("census.DB"), QStringLiteral("Census.db"), QStringLiteral(" census.db")});
    const KindCase cases[] = {
        {"text", QStringLiteral("Text;"), copied(QStringLiteral("text")),
         {{QStringLiteral(" census.csv"), QStringLiteral("_census.csv")},
          {QStringLiteral("Census.csv"), QStringLiteral("Census.csv")},
          {QStringLiteral("census.csv"), QStringLiteral("census.csv")},
          {QStringLiteral("odd.csv "), QStringLiteral("odd.csv_")}},
         {{QStringLiteral(" CENSUS.CSV"), QStringLiteral("_census.csv")}, {QStringLiteral("ODD.csv "), QStringLiteral("odd.csv_")}},
         {QStringLiteral("census.csv "), QStringLiteral("odd.csv"), QStringLiteral(" odd.csv ")}},
        {"dBase", QStringLiteral("dBASE III;"), copied(QStringLiteral("dbase")),
         {{QStringLiteral(" census.dbf"), QStringLiteral("_census.dbf")},
          {QStringLiteral("Census.dbf"), QStringLiteral("Census.dbf")},
          {QStringLiteral("census.dbf"), QStringLiteral("census.dbf")}},
         {{QStringLiteral(" Census.DBF"), QStringLiteral("_census.dbf")}},
         {QStringLiteral("census.dbf "), QStringLiteral("  census.dbf")}},
        // Two files of one base name are listed by their whole names.
        {"Paradox", QStringLiteral("Paradox 4.X;"), file(QStringLiteral("paradox")),
         {{QStringLiteral(" census"), QStringLiteral("_census.db")},
          {QStringLiteral("Census"), QStringLiteral("Census.db")},
          {QStringLiteral("census.DB"), QStringLiteral("census.DB")},
          {QStringLiteral("census.db"), QStringLiteral("census.db")}},
         {{QStringLiteral(" CENSUS"), QStringLiteral("_census.db")}},
         {QStringLiteral("census "), QStringLiteral(" census ")}},
        {"HTML", QStringLiteral("HTML Import;"), copied(QStringLiteral("names.html")),
         {{QStringLiteral("\u00C4RZTE"), QStringLiteral("\u00C4RZTE")},
          {QStringLiteral("\u00E4rzte"), QStringLiteral("\u00E4rzte")},
          {QStringLiteral("\u212Ain"), QStringLiteral("\u212Ain")},
          {QStringLiteral("kin"), QStringLiteral("kin")},
          {QStringLiteral("\u017Fecret"), QStringLiteral("\u017Fecret")},
          {QStringLiteral("secret"), QStringLiteral("secret")},
          {QStringLiteral("CAF\u00C9"), QStringLiteral("CAF\u00C9")},
          {QStringLiteral("caf\u00E9"), QStringLiteral("caf\u00E9")}},
         // Only the letters A to Z are matched in the other case: never the Kelvin sign, the long s or an accent.
         {{QStringLiteral("\u00C4rzte"), QStringLiteral("\u00C4RZTE")}, {QStringLiteral("KIN"), QStringLiteral("kin")},
          {QStringLiteral("SECRET"), QStringLiteral("secret")}, {QStringLiteral("\u017FECRET"), QStringLiteral("\u017Fecret")},
          {QStringLiteral("Caf\u00C9"), QStringLiteral("CAF\u00C9")}},
         {QStringLiteral(" kin"), QStringLiteral("secret "), QStringLiteral("\u00C4RZTE ")}},
        {"the engine's own", QString(), copied(QStringLiteral("names.mdb")),
         {{QStringLiteral(" census"), QStringLiteral("_census")}, {QStringLiteral("census"), QStringLiteral("census")}},
         {{QStringLiteral(" CENSUS"), QStringLiteral("_census")}},
         {QStringLiteral("census "), QStringLiteral("  census")}},
    };
    for (const KindCase& k : cases) {
        SCOPED_TRACE(k.what);
        auto db = dao::OpenDatabase(k.place, false, true, k.connect);
        QStringList listed, expected;
        for (int i = 0; i < db->TableDefs().Count(); ++i) listed << db->TableDefs(i).Name();
        for (const Table& t : k.tables) expected << t.name;
        listed.sort();
        expected.sort();
        EXPECT_EQ(listed, expected);
        std::vector<Table> asked = k.tables;
        asked.insert(asked.end(), k.others.begin(), k.others.end());
        for (const Table& t : asked) {
            SCOPED_TRACE("[" + t.name.toStdString() + "]");
            EXPECT_EQ(surname(*db, t.name, dao::dbOpenSnapshot), t.row);
            // A statement reads the same table, and its field is the table's field.
            const QString name = dao::quoteName(t.name);
            for (const int type : {dao::dbOpenSnapshot, dao::dbOpenDynaset}) {
                EXPECT_EQ(surname(*db, QStringLiteral("SELECT Surname FROM %1 WHERE 1=1").arg(name), type), t.row) << type;
                EXPECT_EQ(surname(*db, QStringLiteral("SELECT %1.Surname FROM %1 ORDER BY %1.Surname").arg(name), type), t.row) << type;
            }
        }
        const int missing = k.connect.isEmpty() ? 3078 : 3011;
        for (const QString& name : k.strangers)
            EXPECT_EQ(errorOf([&] { db->OpenRecordset(name, dao::dbOpenSnapshot); }), missing) << "[" << name.toStdString() << "]";
    }
}

}  // namespace
