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

class PicturesTest : public MigrateTest {
protected:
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
    // The master index's entries under a key.
    int entriesOf(int key) {
        auto master = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"), false, true);
        auto rs = master->OpenRecordset(QStringLiteral("SELECT Formcode FROM MasterIndex WHERE Uniquekey = ?"),
                                        {QVariant(key)}, dao::dbOpenSnapshot);
        int n = 0;
        for (; !rs->isEOF(); rs->MoveNext(), ++n) EXPECT_EQ(rs->Fields(0).Value(), QVariant("JM"));
        return n;
    }
};

class PicturesRun : public PicturesTest {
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
    // the name whose picture the old Pictures table does not hold, which keeps its key and has no
    // picture.
    const auto images = newRows(QStringLiteral("GenPictures.mdb"), QStringLiteral("Images"));
    ASSERT_EQ(images.size(), 5);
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
        {700005, "Abel Hill", "", {}, ""},
        {0, "Ann Ward", "X", {172, 120}, "The mill"},
    };
    const QList<int> pictureKeys = keysOf(QStringLiteral("GenPictures.mdb"), QStringLiteral("Pictures"));
    QSet<int> keys;
    for (int i = 0; i < 5; ++i) {
        const auto& e = kImages[i];
        SCOPED_TRACE(e.documenttext);
        const int key = images[i].value("Uniquekey").toInt();
        if (e.key) EXPECT_EQ(key, e.key);
        else EXPECT_GT(key, 700010);
        keys << key;
        EXPECT_EQ(images[i].value("Documenttext"), QVariant(QString::fromUtf8(e.documenttext)));
        EXPECT_EQ(images[i].value("Imageflag"), QVariant(e.flag));
        if (e.picture.isEmpty()) {
            EXPECT_FALSE(pictureKeys.contains(key));
            continue;
        }
        QString caption;
        EXPECT_EQ(shownPicture(key, &caption), e.picture);
        EXPECT_EQ(caption, QString::fromUtf8(e.caption));
    }
    EXPECT_EQ(images[0].value("Generalinfo"), QVariant("Album 1"));
    EXPECT_EQ(keys.size(), 5);
    // Each record with a picture has its one picture row.
    EXPECT_EQ(pictureKeys.size(), 4);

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

// Each shape of an old row of names and pictures that has no partner, and each Null key: every
// old row lands once, under a key of its own, with its names, its index entry and its picture when
// it has them.
TEST_F(PicturesTest, NamesAndPicturesWithoutTheirPartnersAreCopiedEachOnce) {
    oldControl(QList<QStringList>{{"IM", "Pics1.mdb", "Names", "Pictures and Images"}});
    oldTable(QStringLiteral("Pics1.mdb"), QStringLiteral("Names"),
             QStringLiteral("[Uniquekey] LONG, [Surname] TEXT(50), [Forename] TEXT(50), [Pickey] LONG, "
                            "[Year] TEXT(10), [Place] TEXT(100)"),
             QList<QVariantList>{{800001, "Ward", "John", 1, "1890", "Bath"},
                                 {800002, "Hill", "Abel", 99, "1920", "Wells"},
                                 {800003, "Cole", "Sam", QVariant(), "1911", "Frome"},
                                 {QVariant(), "Lee", "Amy", QVariant(), "1930", "Bath"}});
    oldTable(QStringLiteral("Pics1.mdb"), QStringLiteral("Pictures"),
             QStringLiteral("[Uniquekey] LONG, [Caption] TEXT(100), [Image] LONGBINARY"),
             QList<QVariantList>{{1, "The mill", pngBytes(QSize(30, 20))},
                                 {2, "Unnamed", pngBytes(QSize(10, 10))},
                                 {QVariant(), "Keyless", pngBytes(QSize(8, 6))}});
    migrateWithNoOtherBox();

    struct Case {
        const char* what;
        int key;                  // 0: a generated key
        const char* documenttext; // the names the record was given
        const char* place;
        QSize picture;            // empty: the record has no picture row
        const char* caption;
        int entries;              // its master-index entries
    };
    const Case kCases[] = {
        {"a name with its picture", 800001, "John Ward", "Bath", {30, 20}, "The mill", 1},
        {"a name whose Pickey no picture holds", 800002, "Abel Hill", "Wells", {}, "", 1},
        {"a name with a Null Pickey", 800003, "Sam Cole", "Frome", {}, "", 1},
        {"a name with neither key nor Pickey", 0, "Amy Lee", "Bath", {}, "", 1},
        {"a picture that no name points at", 0, " ", "", {10, 10}, "Unnamed", 0},
        {"a picture without a key", 0, " ", "", {8, 6}, "Keyless", 0},
    };
    const auto images = newRows(QStringLiteral("GenPictures.mdb"), QStringLiteral("Images"));
    ASSERT_EQ(images.size(), static_cast<int>(std::size(kCases)));
    const QList<int> pictureKeys = keysOf(QStringLiteral("GenPictures.mdb"), QStringLiteral("Pictures"));
    EXPECT_EQ(pictureKeys.size(), 3);
    QSet<int> keys;
    QSet<const Case*> met;
    for (const auto& image : images) {
        const int key = image.value("Uniquekey").toInt();
        ASSERT_FALSE(image.value("Uniquekey").isNull());
        EXPECT_FALSE(keys.contains(key)) << key;
        keys << key;
        QString caption;
        const QSize picture = pictureKeys.contains(key) ? shownPicture(key, &caption) : QSize();
        // The case this record is: by its key where the old row had one, else by its names and picture.
        const Case* found = nullptr;
        for (const auto& c : kCases) {
            if (c.key ? c.key == key
                      : key > 800003 && image.value("Documenttext") == QVariant(QString::fromUtf8(c.documenttext)) &&
                            caption == QString::fromUtf8(c.caption))
                found = &c;
        }
        ASSERT_NE(found, nullptr) << key << " " << image.value("Documenttext").toString().toStdString();
        SCOPED_TRACE(found->what);
        EXPECT_FALSE(met.contains(found));
        met << found;
        EXPECT_EQ(image.value("Documenttext"), QVariant(QString::fromUtf8(found->documenttext)));
        EXPECT_EQ(image.value("Place"), QVariant(QString::fromUtf8(found->place)));
        EXPECT_EQ(image.value("Imageflag"), QVariant(found->picture.isEmpty() ? "" : "X"));
        EXPECT_EQ(picture, found->picture);
        EXPECT_EQ(caption, QString::fromUtf8(found->caption));
        EXPECT_EQ(entriesOf(key), found->entries);
    }
}

// An empty table of names does not hide the pictures beside it.
TEST_F(PicturesTest, PicturesAreCopiedWhenTheTableOfNamesIsEmpty) {
    oldControl(QList<QStringList>{{"IM", "Pics1.mdb", "Names", "Pictures and Images"}});
    oldTable(QStringLiteral("Pics1.mdb"), QStringLiteral("Names"),
             QStringLiteral("[Uniquekey] LONG, [Surname] TEXT(50), [Forename] TEXT(50), [Pickey] LONG"), {});
    oldTable(QStringLiteral("Pics1.mdb"), QStringLiteral("Pictures"),
             QStringLiteral("[Uniquekey] LONG, [Caption] TEXT(100), [Image] LONGBINARY"),
             QList<QVariantList>{{5, "Alone", pngBytes(QSize(9, 7))}});
    migrateWithNoOtherBox();
    const QList<int> keys = keysOf(QStringLiteral("GenPictures.mdb"), QStringLiteral("Images"));
    ASSERT_EQ(keys.size(), 1);
    EXPECT_GE(keys[0], 500000);
    QString caption;
    EXPECT_EQ(shownPicture(keys[0], &caption), QSize(9, 7));
    EXPECT_EQ(caption, QStringLiteral("Alone"));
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
