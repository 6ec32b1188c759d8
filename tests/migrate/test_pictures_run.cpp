// Whole runs over an installation whose pictures and Merchant Navy documents are both filled: each
// old record lands in exactly one new table, with a key, and each picture is shown by the main
// program's picture window on its migrated record.

#include "MigrateFixture.h"

#include "Migrate/Pictures.h"
#include "core/TallosMod.h"
#include "core/frmImage.h"
#include "dao/Recordset.h"
#include "jet/JetFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSet>

namespace {

using test::MigrateTest;
using test::pngBytes;

// A picture as the old program's database engine kept it: the Jet 3 sample file's first category
// picture, a bitmap wrapped in an OLE object of 10,746 bytes, read from the file itself.
QByteArray olePicture() {
    auto file = jet::JetFile::open(QStringLiteral(JET_TEST_DATA) + QStringLiteral("nwind.mdb"));
    auto rows = file->read(QStringLiteral("Categories"));
    if (!rows->next()) return {};
    return rows->value(rows->fieldIndex(QStringLiteral("Picture"))).toByteArray();
}

class PicturesRun : public MigrateTest {
protected:
    void SetUp() override {
        MigrateTest::SetUp();
        oldControl(QList<QStringList>{{"IM", "Pics1.mdb", "Names", "Pictures and Images"},
                                      {"SM", "Service1.mdb", "MerchantNavy", "Merchant Navy"}});
        // Two names on the first picture, one of them without a key of its own; a picture whose
        // caption is empty; a picture that is only a file name, its file in the old folder; a name
        // of a picture the Pictures table does not hold.
        oldTable(QStringLiteral("Pics1.mdb"), QStringLiteral("Names"),
                 QStringLiteral("[Uniquekey] LONG, [Surname] TEXT(50), [Forename] TEXT(50), [Pickey] LONG, "
                                "[Year] TEXT(10), [Place] TEXT(100), [DocREf] TEXT(50)"),
                 QList<QVariantList>{{700001, "Ward", "John", 1, "1890", "Bath", "Album 1"},
                                     {QVariant(), "Ward", "Ann", 1, "1890", "Bath", "Album 1"},
                                     {700003, "O'Brien", "Mary", 2, "1901", "Wells", QVariant()},
                                     {700004, "Cole", "Sam", 3, "1911", "Frome", QVariant()},
                                     {700005, "Hill", "Abel", 99, "1920", "Bath", QVariant()}});
        oldTable(QStringLiteral("Pics1.mdb"), QStringLiteral("Pictures"),
                 QStringLiteral("[Uniquekey] LONG, [Caption] TEXT(100), [Filename] TEXT(100), [Image] LONGBINARY"),
                 QList<QVariantList>{{1, "The mill", "C:\\Tallos16\\mill.bmp", olePicture()},
                                     {2, "", "church.png", pngBytes(QSize(30, 20))},
                                     {3, "Sam's house", "D:\\Photos\\House.PNG", QVariant()}});
        QFile house(oldFolder() + QStringLiteral("house.png"));
        ASSERT_TRUE(house.open(QIODevice::WriteOnly));
        house.write(pngBytes(QSize(40, 25)));
        house.close();
        oldTable(QStringLiteral("Service1.mdb"), QStringLiteral("MerchantNavy"),
                 QStringLiteral("[Uniquekey] LONG, [Surname] TEXT(50), [Forename] TEXT(50), [TypeofRecord] TEXT(50), "
                                "[Serial] TEXT(20), [Place] TEXT(100)"),
                 QList<QVariantList>{{700010, "Ward", "Tom", "Discharge", "123", "Bristol"},
                                     {QVariant(), "Hill", "Ann", "Crew list", "9", "Cardiff"}});
    }
    // The keys of a new table, in its order.
    QList<int> keysOf(const QString& db, const QString& table) {
        QList<int> keys;
        for (const auto& row : newRows(db, table)) keys << (row.value("Uniquekey").isNull() ? -1 : row.value("Uniquekey").toInt());
        return keys;
    }
    // The picture that the main program's picture window shows for a record of the pictures type.
    QSize shownPicture(int key, QString* caption) {
        core::TallosMod mod;
        mod.Data_folder = dataFolder();
        mod.link.Link_key = key;
        core::frmImage window(mod, dataFolder() + QStringLiteral("GenPictures.mdb"));
        window.Form_Activate();
        *caption = window.findChild<QPlainTextEdit*>(QStringLiteral("Textcaption"))->toPlainText();
        const QPixmap shown = window.findChild<QLabel*>(QStringLiteral("Picture1"))->pixmap();
        return shown.isNull() ? QSize() : shown.size();
    }
};

TEST_F(PicturesRun, EveryOldRecordLandsInOneTableWithItsKeyAndEveryPictureIsShown) {
    ASSERT_EQ(olePicture().size(), 10746);
    auto w = window();
    dialogs().answerNext(ui::Answer::OK);
    w->cmdMIGRATE_Click();
    ASSERT_EQ(dialogs().shown().size(), 1u) << dialogs().shown()[0].text.toStdString();
    EXPECT_EQ(dialogs().shown()[0].text, QStringLiteral("Migration Utility has Finished"));

    // The new codes that were the old codes of these two types copy nothing.
    EXPECT_TRUE(newRows(QStringLiteral("Ravudod.mdb"), QStringLiteral("MarriageCertificate")).isEmpty());
    EXPECT_TRUE(newRows(QStringLiteral("Geneire.mdb"), QStringLiteral("MarriageCatholic")).isEmpty());

    const auto navy = newRows(QStringLiteral("Genservice.mdb"), QStringLiteral("MerchantNavy"));
    ASSERT_EQ(navy.size(), 2);
    EXPECT_EQ(navy[0].value("Uniquekey").toInt(), 700010);
    EXPECT_EQ(navy[0].value("Typeofdocument"), QVariant("Discharge"));
    EXPECT_EQ(navy[0].value("Number"), QVariant("123"));
    EXPECT_GT(navy[1].value("Uniquekey").toInt(), 700010);

    // One record per name of a picture, keyed by the name's own key; the name without one, and
    // the name without a picture, as the join leaves them.
    const auto images = newRows(QStringLiteral("GenPictures.mdb"), QStringLiteral("Images"));
    ASSERT_EQ(images.size(), 4);
    struct Expect {
        int key;   // 0: a generated key
        const char* documenttext;
        const char* flag;
        QSize picture;
        const char* caption;
    };
    const Expect kImages[] = {
        {700001, "John Ward", "X", {172, 120}, "The mill"},
        {700003, "Mary O'Brien", "X", {30, 20}, "church.png"},
        {700004, "Sam Cole", "X", {40, 25}, "Sam's house"},
        {0, "Ann Ward", "X", {172, 120}, "The mill"},
    };
    QSet<int> keys;
    for (int i = 0; i < 4; ++i) {
        const auto& e = kImages[i];
        SCOPED_TRACE(e.documenttext);
        const int key = images[i].value("Uniquekey").toInt();
        if (e.key) EXPECT_EQ(key, e.key);
        else EXPECT_GT(key, 700010);
        keys << key;
        EXPECT_EQ(images[i].value("Documenttext"), QVariant(QString::fromUtf8(e.documenttext)));
        EXPECT_EQ(images[i].value("Imageflag"), QVariant(e.flag));
        QString caption;
        EXPECT_EQ(shownPicture(key, &caption), e.picture);
        EXPECT_EQ(caption, QString::fromUtf8(e.caption));
    }
    EXPECT_EQ(images[0].value("Generalinfo"), QVariant("Album 1"));
    EXPECT_EQ(keys.size(), 4);
    // Each record has its one picture row.
    EXPECT_EQ(keysOf(QStringLiteral("GenPictures.mdb"), QStringLiteral("Pictures")).size(), 4);

    // No key is held by two records, and each record is indexed under its own key.
    for (int key : keysOf(QStringLiteral("Genservice.mdb"), QStringLiteral("MerchantNavy"))) {
        EXPECT_FALSE(keys.contains(key)) << key;
        keys << key;
    }
    auto master = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
    auto index = master->OpenRecordset(QStringLiteral("SELECT Uniquekey, Formcode FROM MasterIndex ORDER BY Uniquekey"),
                                       dao::dbOpenSnapshot);
    QMap<int, QString> indexed;
    for (; !index->isEOF(); index->MoveNext()) {
        const int key = index->Fields(0).Value().toInt();
        EXPECT_FALSE(indexed.contains(key)) << key;
        indexed.insert(key, index->Fields(1).Value().toString());
    }
    EXPECT_EQ(QSet<int>(indexed.keyBegin(), indexed.keyEnd()), keys);
    for (int key : keysOf(QStringLiteral("GenPictures.mdb"), QStringLiteral("Images"))) EXPECT_EQ(indexed.value(key), "JM");
}

TEST(OldPictures, APictureWrappedAsAnOleObjectIsUnwrappedAndOthersStayAsStored) {
    const QByteArray png = pngBytes(QSize(7, 5));
    struct Case {
        const char* what;
        QByteArray stored;
        QSize shown;        // empty: not a picture
        bool asStored;
    };
    const Case kCases[] = {
        {"a picture file's bytes", png, {7, 5}, true},
        {"a picture after a wrapping", QByteArray("\x15\x1c/", 3) + QByteArray(3, '\0') + "OLE Package" + png + QByteArray(8, '\0'),
         {7, 5}, false},
        {"a bitmap in an OLE object", olePicture(), {172, 120}, false},
        {"bytes that hold no picture", QByteArray("BM not a bitmap at all"), {}, true},
        {"nothing", QByteArray(), {}, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const QByteArray shown = migrate::shownPicture(c.stored);
        QImage image;
        image.loadFromData(shown);
        EXPECT_EQ(image.isNull() ? QSize() : image.size(), c.shown);
        EXPECT_EQ(shown == c.stored, c.asStored);
    }
}

}  // namespace
