// Samples made by other tools (tests/exchange/data, with the script that made them) imported through
// the import window into the 1851 census, each giving the rows of its .expected file; and the files
// that cannot be imported, each refused with the file, the reason and, for text, the line.

#include "ImportSupport.h"
#include "ParadoxFiles.h"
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
#include <QScopeGuard>
#include <QTimer>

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

// The file chosen is the file read. Beside each sample (made by another tool) lies a file whose name
// differs from it only in case, or by a look-alike letter (the long s, the Kelvin sign): choosing
// either imports its own rows, and the table chooser lists the two apart.
TEST_F(SampleImportTest, TheFileChosenIsReadAndNotOneWhoseNameDiffersInCase) {
    const QList<QByteArray> names{"SURNAME", "FORENAME"};
    struct Case {
        const char* what;
        int type;
        const char* sample;      // copied in under the first name
        QString first, second;   // the two files' names
        QString firstTable, secondTable;   // as the chooser lists them; empty for text
    };
    const Case cases[] = {
        {"text", 13, "census-utf8.csv", QStringLiteral("Census.csv"), QStringLiteral("census.csv"), {}, {}},
        {"text, long s", 13, "census-utf8.csv", QStringLiteral("secret.csv"), QStringLiteral("\u017Fecret.csv"), {}, {}},
        {"text, Kelvin sign", 13, "census-utf8.csv", QStringLiteral("kin.csv"), QStringLiteral("\u212Ain.csv"), {}, {}},
        {"dBase", 1, "census.dbf", QStringLiteral("Census.dbf"), QStringLiteral("census.dbf"), QStringLiteral("Census.dbf"), QStringLiteral("census.dbf")},
        {"Paradox", 5, "census.db", QStringLiteral("Census.db"), QStringLiteral("census.db"), QStringLiteral("Census"), QStringLiteral("census")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = file(QStringLiteral("same/") + QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('_')));
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::copy(kSamples + QString::fromLatin1(c.sample), folder + QLatin1Char('/') + c.first));
        const QString second = folder + QLatin1Char('/') + c.second;
        if (c.type == 13) {
            writeFile(QStringLiteral("same/") + QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('_')) + QLatin1Char('/') + c.second,
                      "Surname,Forename\r\nLook-alike,ann\r\n");
        } else if (c.type == 1) {
            QFile f(second);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(importtest::dbaseTable(names, {{"Look-alike", "ann"}}));
        } else {
            test::makeTable(second, {{"Surname", pxfAlpha, 30}, {"Forename", pxfAlpha, 30}},
                            {{test::Px::bytes("Look-alike"), test::Px::bytes("ann")}}, 1252);
            ASSERT_FALSE(HasFatalFailure());
        }
        for (const bool chooseSecond : {true, false}) {
            SCOPED_TRACE(chooseSecond ? "the second" : "the sample");
            recordDb(QStringLiteral("C5"))->Execute(QStringLiteral("Delete * From [1851]"));
            dialogs().clearShown();
            auto w = window(QStringLiteral("C5"));
            QStringList listed;
            const QString table = chooseSecond ? c.secondTable : c.firstTable;
            if (!table.isEmpty())
                test::whenModal<exchange::frmImpTbls>([&](exchange::frmImpTbls* t) {
                    for (int i = 0; i < t->lstTables()->count(); ++i) listed << t->lstTables()->item(i)->text();
                    const int row = static_cast<int>(listed.indexOf(table));
                    if (row < 0) return t->reject();
                    t->lstTables()->setCurrentRow(row);
                    t->lstTables_Click();
                });
            dialogs().fileNext(chooseSecond ? second : folder + QLatin1Char('/') + c.first);
            w->lstTypes_Click(c.type);
            ASSERT_EQ(w->Stop_flag(), 0) << boxText().toStdString();
            if (!table.isEmpty()) {
                EXPECT_EQ(listed.count(c.firstTable), 1);
                EXPECT_EQ(listed.count(c.secondTable), 1);
            }
            w->cmdRETRY_Click();
            ASSERT_TRUE(child<QPushButton>(*w, "cmdIMPORT")->isEnabled()) << panel1(*w).toStdString();
            w->cmdIMPORT_Click();
            const QStringList surnames = rows(QStringLiteral("C5"), QStringLiteral("1851"), {"Surname"});
            if (chooseSecond) EXPECT_EQ(surnames, QStringList{QStringLiteral("Look-alike")});
            else EXPECT_EQ(surnames.value(0), QStringLiteral("\u00D3 Briain"));
        }
    }
}

// A text longer than its field is cut on whole characters: a character beyond the Basic
// Multilingual Plane (an emoji, a rarer CJK name) that straddles the field's size is kept whole
// when it is the last that fits and never becomes a '?' that was never in the file, whether the
// rows come through the engine (text) or cell by cell (a workbook).
TEST_F(SampleImportTest, AFieldsSizeCutsOnWholeCharacters) {
    // Pieceno holds 10 characters, Householdref 50.
    const QString fits = QStringLiteral("123456789\U0001F600");        // the tenth character is the emoji
    const QString cut = QStringLiteral("12345678\U0002000B\U0001F600x");  // ten characters and one more
    const QString wide = QString(49, QLatin1Char('a')) + QStringLiteral("\U0001F600\U0001F600");
    struct Case {
        const char* what;
        int type;
        bool workbook;
    };
    const Case cases[] = {{"text", 13, false}, {"workbook", 12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recordDb(QStringLiteral("C5"))->Execute(QStringLiteral("Delete * From [1851]"));
        dialogs().clearShown();
        QString path;
        if (c.workbook) {
            path = file(QStringLiteral("cut/cut.xlsx"));
            QDir().mkpath(file(QStringLiteral("cut")));
            auto cell = [](const char* ref, const QString& text) {
                return "<c r=\"" + QByteArray(ref) + "\" t=\"inlineStr\"><is><t>" + text.toUtf8() + "</t></is></c>";
            };
            writeZip(path, workbookParts(sheetOf(
                               "<row r=\"1\">" + cell("A1", QStringLiteral("Surname")) + cell("B1", QStringLiteral("Pieceno")) +
                               cell("C1", QStringLiteral("Householdref")) + "</row><row r=\"2\">" + cell("A2", QStringLiteral("Fits")) +
                               cell("B2", fits) + cell("C2", wide) + "</row><row r=\"3\">" + cell("A3", QStringLiteral("Cut")) + cell("B3", cut) +
                               cell("C3", QStringLiteral("h")) + "</row>")));
        } else {
            path = writeFile(QStringLiteral("cut/cut.csv"), ("Surname,Pieceno,Householdref\r\nFits," + fits + "," + wide + "\r\nCut," + cut + ",h\r\n").toUtf8());
        }
        auto w = window(QStringLiteral("C5"));
        choose(*w, c.type, path, c.workbook ? QStringLiteral("Census") : QString());
        ASSERT_EQ(w->Stop_flag(), 0) << boxText().toStdString();
        if (c.workbook) pairByHeadings(*w);
        else w->cmdRETRY_Click();
        ASSERT_TRUE(child<QPushButton>(*w, "cmdIMPORT")->isEnabled());
        w->cmdIMPORT_Click();
        EXPECT_TRUE(dialogs().shownOf(test::Shown::MessageBox).empty()) << boxText().toStdString();
        EXPECT_EQ(rows(QStringLiteral("C5"), QStringLiteral("1851"), {"Surname", "Pieceno", "Householdref"}),
                  (QStringList{QStringLiteral("Fits|") + fits + QLatin1Char('|') + QString(49, QLatin1Char('a')) + QStringLiteral("\U0001F600"),
                               QStringLiteral("Cut|12345678\U0002000B\U0001F600|h")}));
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
// journal stays as it came, and is named as what it is), and the window is ready for another choice.
TEST_F(SampleImportTest, ADamagedDatabaseIsRefusedNamingTheFile) {
    QByteArray noise(40960, '\0');
    for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    struct Case {
        const char* what;
        QStringList samples;   // the file first, then what came with it
        QByteArray bytes;      // or these bytes, when there is no sample
        QString said = {};     // what the box says beyond the file's name, where it says more
    };
    const Case cases[] = {
        {"random bytes", {}, noise},
        {"cut short", {QStringLiteral("damaged-short.mdb")}, {}},
        {"a schema that is no statement", {QStringLiteral("damaged-schema.mdb")}, {}},
        {"a hot journal beside it", {QStringLiteral("damaged-hot.mdb"), QStringLiteral("damaged-hot.mdb-journal")}, {},
         QStringLiteral("the journal of a change to it that was never finished")},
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
        const QPointer<QTimer> watch = test::whenModal<exchange::frmImpTbls>([&chooserShown](exchange::frmImpTbls* t) {
            chooserShown = true;
            t->reject();
        });
        // The chooser is not meant to open: the watch for it must not outlive this case.
        const auto unwatch = qScopeGuard([&watch] { delete watch; });
        dialogs().fileNext(path);
        dialogs().answerNext(ui::Answer::OK);
        w->lstTypes_Click(0);
        EXPECT_FALSE(chooserShown);
        const auto boxes = dialogs().shownOf(test::Shown::MessageBox);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Main Import Error"));
        EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
        EXPECT_TRUE(boxes[0].text.contains(QDir::toNativeSeparators(path))) << boxes[0].text.toStdString();
        if (!c.said.isEmpty()) {
            EXPECT_TRUE(boxes[0].text.contains(c.said)) << boxes[0].text.toStdString();
            EXPECT_TRUE(boxes[0].text.contains(QDir::toNativeSeparators(path) + QStringLiteral("-journal"))) << boxes[0].text.toStdString();
            EXPECT_FALSE(boxes[0].text.contains(QStringLiteral("exclusively"))) << boxes[0].text.toStdString();
        }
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
