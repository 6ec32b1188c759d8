// Samples made by other tools (tests/exchange/data, with the script that made them) imported through
// the import window into the 1851 census, each giving the rows of its .expected file; and the files
// that cannot be imported, each refused with the file, the reason and, for text, the line.

#include "ImportSupport.h"
#include "WhenModal.h"

#include "dao/foreign/XlsxSheets.h"
#include "exchange/import/frmImpTbls.h"
#include "exchange/import/frmimport.h"
#include "grid/Column.h"
#include "grid/Grid.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QFileInfo>
#include <QPushButton>

namespace {

using exchange::frmimport;
using importtest::sheetOf;
using importtest::workbookParts;
using importtest::writeZip;

const QString kSamples = QStringLiteral(TALLYHOLD_EXCHANGE_SAMPLES);

// The rows a sample must give: its first line names the fields, each other line is a row.
struct Expected {
    QStringList fields;
    QStringList rows;
};

Expected expectedOf(const QString& sample) {
    QFile f(kSamples + sample + QStringLiteral(".expected"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << sample.toStdString();
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    Expected e;
    if (lines.isEmpty()) return e;
    e.fields = lines.takeFirst().split(QLatin1Char('|'));
    e.rows = lines;
    return e;
}

class SampleImportTest : public importtest::ImportTest {
protected:
    // Chooses a file of a conversion type through the file dialog, picking table in the chooser
    // when one shows.
    void choose(frmimport& w, int type, const QString& path, const QString& table = QString()) {
        if (!table.isEmpty())
            test::whenModal<exchange::frmImpTbls>([table](exchange::frmImpTbls* t) {
                const auto found = t->lstTables()->findItems(table, Qt::MatchFixedString);
                if (found.isEmpty()) return t->reject();
                t->lstTables()->setCurrentItem(found.first());
                t->lstTables_Click();
            });
        dialogs().fileNext(path);
        w.lstTypes_Click(type);
    }
    // Pairs every spreadsheet column with the field its heading names, as the user clicks them.
    void pairByHeadings(frmimport& w) {
        auto* excel = child<QListWidget>(w, "lstExcelCols");
        while (excel->count() > 0) {
            excel->setCurrentRow(0);
            w.Listfields_Click(excel->item(0)->text().section(QStringLiteral(", "), 1));
        }
    }
    QString boxText(std::size_t i = 0) {
        const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
        return i < boxes.size() ? boxes[i].text : QString();
    }
};

// The census samples, each through the path its kind takes: the grid with Retry, or the
// spreadsheet's pairing.
TEST_F(SampleImportTest, EachKindOfSampleGivesItsExpectedRows) {
    struct Case {
        const char* sample;
        int type;            // the conversion type's place in the list
        const char* table;   // as the chooser lists it, when it shows
        bool workbook;
    };
    const Case cases[] = {
        {"census-utf8.csv", 13, "", false},      // UTF-8 without a mark: read as UTF-8
        {"census-cp1252.csv", 13, "", false},    // Windows-1252: read as Windows-1252
        {"census.dbf", 1, "census.dbf", false},  // dBase III, names in capitals, a date field
        {"census.db", 5, "census", false},       // Paradox, made by pxlib, a date field
        {"census.html", 14, "Census", false},
        {"census.xls", 12, "Census", true},
        {"census.xlsx", 12, "Census", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        recordDb(QStringLiteral("C5"))->Execute(QStringLiteral("Delete * From [1851]"));
        dialogs().clearShown();
        // A copy of its own for each: the import never touches the sample.
        const QString folder = file(QStringLiteral("in/") + QString::fromLatin1(c.sample).replace(QLatin1Char('.'), QLatin1Char('_')));
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(c.sample);
        ASSERT_TRUE(QFile::copy(kSamples + QString::fromLatin1(c.sample), path));
        const Expected expected = expectedOf(QString::fromLatin1(c.sample));

        auto w = window(QStringLiteral("C5"));
        choose(*w, c.type, path, QString::fromLatin1(c.table));
        ASSERT_EQ(w->Stop_flag(), 0) << boxText().toStdString();
        if (c.workbook) {
            pairByHeadings(*w);
        } else {
            w->cmdRETRY_Click();
            ASSERT_EQ(panel1(*w), QStringLiteral("Records to process ") + QString::number(expected.rows.size()).prepend(QLatin1Char(' ')));
        }
        ASSERT_TRUE(child<QPushButton>(*w, "cmdIMPORT")->isEnabled());
        w->cmdIMPORT_Click();
        EXPECT_EQ(panel1(*w), QStringLiteral("Import complete. Please make new selection ...."));
        EXPECT_TRUE(dialogs().shownOf(test::Shown::MessageBox).empty()) << boxText().toStdString();
        EXPECT_EQ(rows(QStringLiteral("C5"), QStringLiteral("1851"), expected.fields), expected.rows);
    }
}

// With every column removed, Import Now adds nothing; Retry and Import Now say why.
TEST_F(SampleImportTest, ImportNowWithEveryColumnRemovedIsRefused) {
    const QString path = writeFile(QStringLiteral("in/census.csv"), "Surname,Forename\r\nCole,ann\r\nSmith,john\r\n");
    auto w = window(QStringLiteral("C5"));
    choose(*w, 13, path);
    w->cmdRETRY_Click();
    ASSERT_TRUE(child<QPushButton>(*w, "cmdIMPORT")->isEnabled());
    grid::Grid* g = w->findChild<grid::Grid*>(QStringLiteral("Gd"));
    g->setSelStartCol(0);
    g->setSelEndCol(1);
    w->Remove_Click();
    ASSERT_EQ(g->Columns().Count(), 0);
    // Import Now was enabled by the earlier Retry: pressed now, it refuses.
    dialogs().answerNext(ui::Answer::OK);
    w->cmdIMPORT_Click();
    dialogs().answerNext(ui::Answer::OK);
    w->cmdRETRY_Click();
    const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& b : boxes) {
        EXPECT_EQ(b.text, QStringLiteral("There must be at least one column."));
        EXPECT_EQ(b.title, QStringLiteral("Column Remove"));
    }
    EXPECT_FALSE(child<QPushButton>(*w, "cmdIMPORT")->isEnabled());
    EXPECT_TRUE(rows(QStringLiteral("C5"), QStringLiteral("1851"), {"Surname"}).isEmpty());
}

// Files that cannot be imported: the "Main Import Error" box keeps its own words and says beneath
// them which file, why and, for text, on which line; nothing is imported and the window is ready
// for another choice.
TEST_F(SampleImportTest, AFileThatCannotBeReadIsRefusedWithItsFileAndReason) {
    QFile dbf(kSamples + QStringLiteral("census.dbf"));
    ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
    QByteArray damaged = dbf.readAll();
    damaged[8] = '\x10';   // a header length shorter than a header
    damaged[9] = '\x00';
    QByteArray wide = "A";
    for (int i = 2; i <= 2100; ++i) wide += ",C" + QByteArray::number(i);
    wide += "\r\n1\r\n";
    struct Case {
        const char* what;
        const char* name;
        QByteArray bytes;
        int type;
        const char* table;   // picked in the chooser, when it shows
        const char* reason;  // what the box says beneath its own words
    };
    const Case cases[] = {
        {"a quote left open", "open.csv", "Surname,Forename\r\nCole,ann\r\nSmith,\"john\r\nDoe,jane\r\n", 13, "",
         "the quoted field that begins on line 3 is never closed"},
        {"a NUL byte", "nul.csv", QByteArray("Surname\r\nCole\r\nSm\0th\r\n", 21), 13, "", "line 3 holds a NUL byte"},
        {"an empty file", "empty.csv", "", 13, "", "it is empty"},
        {"too many columns", "wide.csv", wide, 13, "", "it has 2100 columns, and at most"},
        {"a damaged dBase header", "census.dbf", damaged, 2, "census.dbf", "its header claims 16 bytes"},
        {"a text file named .xlsx", "text.xlsx", "Surname,Forename\r\nCole,ann\r\n", 12, "", "it is no workbook"},
        {"a workbook cut short", "short.xlsx", QByteArray(), 12, "", "it is no whole zip archive"},
        {"broken XML", "broken.xlsx", QByteArray(), 12, "Census", "its part xl/worksheets/sheet1.xml is no sound XML (line 1"},
        {"a row beyond a sheet's last", "far.xlsx", QByteArray(), 12, "Census", "has a row 4000000000, beyond the last row a sheet has (1048576)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = file(QStringLiteral("bad/") + QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('_')));
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(c.name);
        const QString name = QString::fromLatin1(c.name);
        if (name == QLatin1String("short.xlsx")) {
            writeZip(path, workbookParts(sheetOf("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Surname</t></is></c></row>")));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.resize(f.size() / 2));
        } else if (name == QLatin1String("broken.xlsx")) {
            writeZip(path, workbookParts(sheetOf("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")));
        } else if (name == QLatin1String("far.xlsx")) {
            writeZip(path, workbookParts(sheetOf("<row r=\"4000000000\"><c><v>1</v></c></row>")));
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        recordDb(QStringLiteral("C5"))->Execute(QStringLiteral("Delete * From [1851]"));
        dialogs().clearShown();
        auto w = window(QStringLiteral("C5"));
        if (*c.table) {
            test::whenModal<exchange::frmImpTbls>([table = QString::fromLatin1(c.table)](exchange::frmImpTbls* t) {
                const auto found = t->lstTables()->findItems(table, Qt::MatchFixedString);
                if (found.isEmpty()) return t->reject();
                t->lstTables()->setCurrentItem(found.first());
                t->lstTables_Click();
            });
        }
        dialogs().fileNext(path);
        dialogs().answerNext(ui::Answer::OK);
        w->lstTypes_Click(c.type);
        const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
        ASSERT_EQ(boxes.size(), 1u);
        const bool sheetRead = name == QLatin1String("broken.xlsx") || name == QLatin1String("far.xlsx");
        // A sheet is read once it is chosen: its refusal is that step's own report.
        EXPECT_EQ(boxes[0].title, sheetRead ? QStringLiteral("Show_Excel_Names") : QStringLiteral("Main Import Error"));
        if (!sheetRead) {
            EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral(" 3011 Incorrect Import File\r\n(Not an LDS Companion File?" "?)\r\n")))
                << boxes[0].text.toStdString();
        }
        EXPECT_TRUE(boxes[0].text.contains(QDir::toNativeSeparators(path))) << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.contains(QString::fromLatin1(c.reason))) << boxes[0].text.toStdString();
        // Nothing imported; the window is ready for another choice.
        EXPECT_EQ(w->Stop_flag(), -1);
        EXPECT_EQ(panel1(*w), QStringLiteral("Please make a new Selection ...."));
        EXPECT_EQ(w->Locked_tab(), 4);
        EXPECT_FALSE(child<QPushButton>(*w, "cmdIMPORT")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(*w, "cmdClose")->isEnabled());
        EXPECT_TRUE(child<QListWidget>(*w, "lstTypes")->isEnabled());
        EXPECT_TRUE(rows(QStringLiteral("C5"), QStringLiteral("1851"), {"Surname"}).isEmpty());
    }
}

// A text file of as many columns as can be read opens on the grid like any other; one more is
// refused with the reason, not with an error of the engine's own.
TEST_F(SampleImportTest, AsManyColumnsAsCanBeReadOpenAndOneMoreIsRefused) {
    for (const int columns : {1999, 2000}) {
        SCOPED_TRACE(columns);
        QByteArray bytes = "Surname";
        for (int i = 2; i <= columns; ++i) bytes += ",C" + QByteArray::number(i);
        bytes += "\r\nCole\r\n";
        const QString path = file(QStringLiteral("wide%1/wide.csv").arg(columns));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        dialogs().clearShown();
        auto w = window(QStringLiteral("C5"));
        dialogs().fileNext(path);
        if (columns > 1999) dialogs().answerNext(ui::Answer::OK);
        w->lstTypes_Click(13);
        const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
        if (columns == 1999) {
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? std::string() : boxes[0].text.toStdString());
            EXPECT_EQ(w->Stop_flag(), 0);
            EXPECT_EQ(child<grid::Grid>(*w, "Gd")->Columns().Count(), columns);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("it has 2000 columns, and at most 1999 can be read"))) << boxes[0].text.toStdString();
            EXPECT_EQ(w->Stop_flag(), -1);
        }
    }
}

// A database someone sent that is damaged is refused when it is chosen, with a box that names the
// file, instead of a table chooser with nothing in it; nothing is written beside the file (a hot
// journal stays as it came), and the window is ready for another choice.
TEST_F(SampleImportTest, ADamagedDatabaseIsRefusedNamingTheFile) {
    QByteArray noise(40960, '\0');
    for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    struct Case {
        const char* what;
        QStringList samples;   // the file first, then what came with it
        QByteArray bytes;      // or these bytes, when there is no sample
    };
    const Case cases[] = {
        {"random bytes", {}, noise},
        {"cut short", {QStringLiteral("damaged-short.mdb")}, {}},
        {"a schema that is no statement", {QStringLiteral("damaged-schema.mdb")}, {}},
        {"a hot journal beside it", {QStringLiteral("damaged-hot.mdb"), QStringLiteral("damaged-hot.mdb-journal")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = file(QStringLiteral("sent/") + QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('_')));
        QDir().mkpath(folder);
        QString path = folder + QStringLiteral("/noise.mdb");
        if (c.samples.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        } else {
            path = folder + QLatin1Char('/') + c.samples.first();
            for (const QString& sample : c.samples) ASSERT_TRUE(QFile::copy(kSamples + sample, folder + QLatin1Char('/') + sample));
        }
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        dialogs().clearShown();
        auto w = window(QStringLiteral("C5"));
        bool chooserShown = false;
        test::whenModal<exchange::frmImpTbls>([&chooserShown](exchange::frmImpTbls* t) {
            chooserShown = true;
            t->reject();
        });
        dialogs().fileNext(path);
        dialogs().answerNext(ui::Answer::OK);
        w->lstTypes_Click(0);
        EXPECT_FALSE(chooserShown);
        const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Main Import Error"));
        EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
        EXPECT_TRUE(boxes[0].text.contains(QDir::toNativeSeparators(path))) << boxes[0].text.toStdString();
        EXPECT_EQ(w->Stop_flag(), -1);
        EXPECT_EQ(panel1(*w), QStringLiteral("Please make a new Selection ...."));
        EXPECT_TRUE(child<QListWidget>(*w, "lstTypes")->isEnabled());
        w.reset();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    }
}

// A workbook whose sheet inflates beyond what a workbook may take is refused from the sizes its
// archive states, before the memory is spent.
TEST_F(SampleImportTest, AWorkbookThatInflatesBeyondItsBoundIsRefused) {
    const QString path = file(QStringLiteral("bomb/bomb.xlsx"));
    QDir().mkpath(file(QStringLiteral("bomb")));
    // A sheet of one repeated row: a few hundred kilobytes of zip, more than the bound inflated.
    const QByteArray row = "<row><c t=\"inlineStr\"><is><t>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</t></is></c></row>";
    const qsizetype rows = dao::foreign::XlsxSheets::kMaxInflated / row.size() + 1;
    writeZip(path, workbookParts(sheetOf(row.repeated(rows))));
    ASSERT_LT(QFileInfo(path).size(), 4 * 1024 * 1024);
    auto w = window(QStringLiteral("C5"));
    test::whenModal<exchange::frmImpTbls>([](exchange::frmImpTbls* t) {
        t->lstTables()->setCurrentRow(0);
        t->lstTables_Click();
    });
    dialogs().fileNext(path);
    dialogs().answerNext(ui::Answer::OK);
    w->lstTypes_Click(12);
    const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Show_Excel_Names"));
    EXPECT_TRUE(boxes[0].text.contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("inflate to more than the 256 MB a workbook may take"))) << boxes[0].text.toStdString();
    EXPECT_EQ(panel1(*w), QStringLiteral("Please make a new Selection ...."));
    EXPECT_TRUE(child<QPushButton>(*w, "cmdRETRY")->isEnabled());
}

// The Excel kinds list the workbooks the export writes.
TEST_F(SampleImportTest, TheExcelFilterListsXlsxToo) {
    auto w = window(QStringLiteral("C5"));
    dialogs().cancelNext();
    w->lstTypes_Click(12);
    const auto files = dialogs().shownOf(test::Shown::OpenFile);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].title, QStringLiteral("Select Microsoft Excel File"));
    EXPECT_EQ(files[0].defaultText, QStringLiteral("Excel (*.xls *.xlsx)|*.xls;*.xlsx"));
}

}  // namespace
