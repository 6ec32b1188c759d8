// A whole run over a generated version-1 installation in which every record type of version 1 has
// records (pictures and Merchant Navy documents among them), each table shaped like its version-2
// table, with accented names, a name with an apostrophe, Null keys and dates before 1900: every old
// record lands in exactly one new table with a key of its own, every key is indexed under one form
// code only, and every picture is shown by the main program's picture window.

#include "MigrateFixture.h"

#include "Migrate/Translate.h"
#include "core/TallosMod.h"
#include "core/frmImage.h"
#include "dao/Constants.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/DateValue.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSet>

#include <ctime>
#include <map>

namespace {

using test::MigrateTest;
using test::pngBytes;

struct NewType {
    QString code, db, tb, keyField;
};

class WholeRun : public MigrateTest {
protected:
    // The record types of the new set that a version-1 installation can fill: every Control row with
    // a table, but the master index (MS), the settings copied whole (MK, MU), the two codes that
    // were other types' codes in version 1, and the address book, which version 1 did not have.
    std::vector<NewType> newTypes() {
        std::vector<NewType> out;
        auto master = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        auto rs = master->OpenRecordset(QStringLiteral("SELECT Code, Db, Tb FROM Control ORDER BY Code"), dao::dbOpenSnapshot);
        for (; !rs->isEOF(); rs->MoveNext()) {
            NewType t{rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(), rs->Fields(2).Value().toString(), {}};
            if (t.code == QLatin1String("MS") || t.code == QLatin1String("MK") || t.code == QLatin1String("MU") ||
                migrate::Code_of_another_type(t.code) || t.db.isEmpty() || t.tb.isEmpty())
                continue;
            if (!QFileInfo::exists(dataFolder() + t.db)) continue;   // the database version row
            auto db = dao::OpenDatabase(dataFolder() + t.db, false, true);
            if (!db->TableDefs().contains(t.tb)) continue;
            const auto& fields = db->TableDefs(t.tb).Fields();
            if (fields.contains(QStringLiteral("Uniquekey"))) t.keyField = QStringLiteral("Uniquekey");
            else if (t.code == QLatin1String("AC") || t.code == QLatin1String("AC1")) t.keyField = QStringLiteral("Reference");
            else continue;
            out.push_back(t);
        }
        return out;
    }

    // The old table of a type, shaped like its new table, with three records: a key, none, a key.
    void makeOldTable(const NewType& t, const QString& table) {
        auto db = dao::OpenDatabase(dataFolder() + t.db, false, true);
        QStringList columns;
        struct Column {
            QString name;
            int type;
            long size;
        };
        std::vector<Column> shape;
        bool keyed = false;
        for (auto& f : db->TableDefs(t.tb).Fields()) {
            QString name = f.Name();
            int type = f.Type();
            long size = f.Size();
            if (name == t.keyField) {
                name = QStringLiteral("Uniquekey");
                type = dao::dbLong;
                keyed = true;
            }
            // A free-format date of version 2 was a date field in version 1.
            if (type == dao::dbText && size == 20) type = dao::dbDate;
            shape.push_back({name, type, size});
        }
        if (!keyed) shape.insert(shape.begin(), {QStringLiteral("Uniquekey"), dao::dbLong, 4});
        for (const auto& c : shape) {
            QString declared;
            switch (c.type) {
            case dao::dbText: declared = QStringLiteral("TEXT(%1)").arg(c.size); break;
            case dao::dbMemo: declared = QStringLiteral("MEMO"); break;
            case dao::dbInteger: declared = QStringLiteral("SHORT"); break;
            case dao::dbBoolean: declared = QStringLiteral("YESNO"); break;
            case dao::dbDate: declared = QStringLiteral("DATETIME"); break;
            case dao::dbLongBinary: declared = QStringLiteral("LONGBINARY"); break;
            default: declared = QStringLiteral("LONG"); break;
            }
            columns << QStringLiteral("[%1] %2").arg(c.name, declared);
        }
        QList<QVariantList> rows;
        const char* const kSurnames[] = {"O'Brien", "Ward", "Núñez"};
        const char* const kForenames[] = {"Seán", "Ann", "José"};
        const QDate kDates[] = {{1847, 12, 1}, {}, {2018, 11, 4}};
        for (int r = 0; r < 3; ++r) {
            QVariantList row;
            for (const auto& c : shape) {
                auto text = [&](const QString& v) { return c.size > 0 ? v.left(int(c.size)) : v; };
                if (c.name == QLatin1String("Uniquekey")) row << (r == 1 ? QVariant() : QVariant(m_nextOldKey++));
                else if (c.name.compare(QLatin1String("Surname"), Qt::CaseInsensitive) == 0) row << text(QString::fromUtf8(kSurnames[r]));
                else if (c.name.compare(QLatin1String("Forename"), Qt::CaseInsensitive) == 0) row << text(QString::fromUtf8(kForenames[r]));
                else if (c.type == dao::dbDate) row << (kDates[r].isValid() ? QVariant(dao::dateValue(kDates[r])) : QVariant());
                else if (c.type == dao::dbText && c.name.compare(QLatin1String("Year"), Qt::CaseInsensitive) == 0) row << text(QStringLiteral("1881"));
                else if (c.type == dao::dbText && c.name.startsWith(QLatin1String("Age"), Qt::CaseInsensitive)) row << text(QStringLiteral("34"));
                else if (c.type == dao::dbText) row << text(QStringLiteral("Bath"));
                else if (c.type == dao::dbMemo) row << QStringLiteral("A note\r\nof two lines");
                else if (c.type == dao::dbBoolean) row << (r == 0 ? -1 : 0);
                else if (c.type == dao::dbLongBinary) row << QVariant();
                else row << 1;
            }
            rows << row;
        }
        oldTable(QStringLiteral("Old1.mdb"), table, columns.join(QStringLiteral(", ")), rows);
    }

    // The whole run, and what it leaves, in a time zone.
    void runIn(const char* zone);
    int m_nextOldKey = 1000;
};

// The machine's time zone for the length of a test.
class TimeZone {
public:
    explicit TimeZone(const char* zone) : m_saved(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone() {
        if (m_saved.isNull()) qunsetenv("TZ");
        else qputenv("TZ", m_saved);
        tzset();
    }

private:
    QByteArray m_saved;
};

void WholeRun::runIn(const char* zone) {
    const TimeZone tz(zone);
    const std::vector<NewType> types = newTypes();
    ASSERT_GT(types.size(), 60u);
    QList<QStringList> control;
    std::map<QString, int> expected;   // records each new table should receive
    for (const auto& t : types) {
        const QString old = migrate::Translate_code(t.code);
        if (t.code == QLatin1String("JM")) {
            control << QStringList{QStringLiteral("IM"), QStringLiteral("Pics1.mdb"), QStringLiteral("Names"), QStringLiteral("Pictures")};
            continue;
        }
        QString table = QStringLiteral("T_") + t.code;
        if (old == QLatin1String("CS")) table = t.tb;
        if (t.code == QLatin1String("AC")) table = QStringLiteral("Correspondants");
        if (t.code == QLatin1String("AC1")) table = QStringLiteral("ActivityLog");
        control << QStringList{old, QStringLiteral("Old1.mdb"), table, t.code + QStringLiteral(" records")};
        makeOldTable(t, table);
        expected[t.code] = 3;
    }
    oldControl(control);
    // Three names on two pictures: one a bitmap file's bytes, one a PNG; one name without a key.
    oldTable(QStringLiteral("Pics1.mdb"), QStringLiteral("Names"),
             QStringLiteral("[Uniquekey] LONG, [Surname] TEXT(50), [Forename] TEXT(50), [Pickey] LONG, [Year] TEXT(10)"),
             QList<QVariantList>{{m_nextOldKey++, "Núñez", "José", 1, "1890"},
                                 {QVariant(), "O'Brien", "Seán", 1, "1890"},
                                 {m_nextOldKey++, "Ward", "Ann", 2, "1901"}});
    QImage bitmap(12, 9, QImage::Format_RGB32);
    bitmap.fill(Qt::yellow);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "BMP");
    oldTable(QStringLiteral("Pics1.mdb"), QStringLiteral("Pictures"),
             QStringLiteral("[Uniquekey] LONG, [Caption] TEXT(100), [Image] LONGBINARY"),
             QList<QVariantList>{{1, "The mill", bmp}, {2, "The church", pngBytes(QSize(20, 30))}});
    expected[QStringLiteral("JM")] = 3;

    migrateWithNoOtherBox();

    // Every new table holds its old records, each under a key no other record of any table holds;
    // the tables of the codes SM and IM hold none.
    std::map<qint64, QString> owner;
    for (const auto& t : types) {
        SCOPED_TRACE(t.code.toStdString());
        const auto rows = newRows(t.db, t.tb, t.keyField);
        ASSERT_EQ(rows.size(), expected[t.code]);
        for (const auto& row : rows) {
            const QVariant key = row.value(t.keyField);
            ASSERT_FALSE(key.isNull() || key.toString().trimmed().isEmpty());
            const auto [at, fresh] = owner.emplace(key.toLongLong(), t.code);
            EXPECT_TRUE(fresh) << "key " << key.toLongLong() << " also in " << at->second.toStdString();
        }
    }
    EXPECT_TRUE(newRows(QStringLiteral("Ravudod.mdb"), QStringLiteral("MarriageCertificate")).isEmpty());
    EXPECT_TRUE(newRows(QStringLiteral("Geneire.mdb"), QStringLiteral("MarriageCatholic")).isEmpty());

    // Each key in the master index belongs to a record of the form code it is indexed under.
    auto master = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
    auto index = master->OpenRecordset(QStringLiteral("SELECT Uniquekey, Formcode, Tag FROM MasterIndex"), dao::dbOpenSnapshot);
    int entries = 0;
    for (; !index->isEOF(); index->MoveNext(), ++entries) {
        const qint64 key = index->Fields(0).Value().toLongLong();
        const QString code = index->Fields(1).Value().toString();
        const auto it = owner.find(key);
        ASSERT_NE(it, owner.end()) << key;
        EXPECT_EQ(code, it->second) << key << " " << index->Fields(2).Value().toString().toStdString();
    }
    EXPECT_GT(entries, 100);

    // Every picture is shown on its record.
    core::TallosMod mod;
    mod.Data_folder = dataFolder();
    const auto images = newRows(QStringLiteral("GenPictures.mdb"), QStringLiteral("Images"));
    QMap<QString, QSize> shown;
    for (const auto& image : images) {
        mod.link.Link_key = image.value("Uniquekey").toInt();
        core::frmImage window(mod, dataFolder() + QStringLiteral("GenPictures.mdb"));
        window.Form_Activate();
        const QPixmap picture = window.findChild<QLabel*>(QStringLiteral("Picture1"))->pixmap();
        shown.insert(image.value("Documenttext").toString(), picture.isNull() ? QSize() : picture.size());
    }
    const QMap<QString, QSize> kShown = {{QStringLiteral("José Núñez"), {12, 9}},
                                         {QStringLiteral("Seán O'Brien"), {12, 9}},
                                         {QStringLiteral("Ann Ward"), {20, 30}}};
    EXPECT_EQ(shown, kShown);

    // Dates, one of them a midnight that the clocks of both zones skipped, arrive as written.
    const auto births = newRows(QStringLiteral("Gencivil.mdb"), QStringLiteral("BirthCertificate"));
    ASSERT_EQ(births.size(), 3);
    EXPECT_EQ(births[0].value("Whenborn"), QVariant("1 Dec 1847"));
    EXPECT_EQ(births[1].value("Whenborn"), QVariant("4 Nov 2018"));
    EXPECT_EQ(births[2].value("Whenborn"), QVariant(""));
}

TEST_F(WholeRun, EveryOldRecordLandsInExactlyOneTableWithAKeyAndEveryPictureIsShownInLondon) { runIn("Europe/London"); }

TEST_F(WholeRun, EveryOldRecordLandsInExactlyOneTableWithAKeyAndEveryPictureIsShownInSaoPaulo) {
    runIn("America/Sao_Paulo");
}

}  // namespace
