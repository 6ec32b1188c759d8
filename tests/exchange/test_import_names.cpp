// Names that come from files (a table of a database someone sent, a page's table caption, a text or
// dBase file's name) are only names: whatever they hold, choosing one in the import window opens
// that table and nothing else, and no file but the record database is written.

#include "ImportSupport.h"
#include "ParadoxFiles.h"
#include "WhenModal.h"

#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "exchange/import/frmImpTbls.h"
#include "exchange/import/frmimport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>

#include <map>

namespace {

using exchange::frmimport;
using importtest::dbaseTable;

const QString kSamples = QStringLiteral(TALLYHOLD_EXCHANGE_SAMPLES);
constexpr int kText = 13;   // the one database kind opened without the table chooser

class ImportNamesTest : public importtest::ImportTest {
protected:
    // Every file under a folder with a digest of its bytes.
    static std::map<QString, QByteArray> digests(const QString& folder) {
        std::map<QString, QByteArray> out;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            out[path] = f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray("<unreadable>");
        }
        return out;
    }
    QString copyOfSentDatabase(const QString& folder, const QString& sample = QStringLiteral("sent.mdb")) {
        QDir().mkpath(folder);
        const QString copy = folder + QLatin1Char('/') + sample;
        // A log and shared memory sent with the file come beside it.
        for (const QString& part : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            if (!part.isEmpty() && !QFile::exists(kSamples + sample + part)) continue;
            EXPECT_TRUE(QFile::copy(kSamples + sample + part, copy + part));
            QFile::setPermissions(copy + part, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        return copy;
    }
    // Chooses a file of a conversion type as the user does; where the type shows the table chooser,
    // picks the table listed as pick. What the chooser listed goes into listed.
    void choose(frmimport& w, int type, const QString& path, const QString& pick, QStringList* listed = nullptr) {
        if (type != kText) test::whenModal<exchange::frmImpTbls>([pick, listed](exchange::frmImpTbls* t) {
            QStringList names;
            for (int i = 0; i < t->lstTables()->count(); ++i) names << t->lstTables()->item(i)->text();
            if (listed) *listed = names;
            const int row = static_cast<int>(names.indexOf(pick));
            if (row < 0) return t->reject();
            t->lstTables()->setCurrentRow(row);
            t->lstTables_Click();
        });
        dialogs().fileNext(path);
        w.lstTypes_Click(type);
    }
    // The Surname of every row the window's source holds.
    static QStringList sourceRows(frmimport& w) {
        QStringList out;
        auto* data = w.findChild<datactl::DataControl*>(QStringLiteral("Data1"));
        dao::Recordset* rs = data ? data->Recordset() : nullptr;
        if (!rs) return out;
        for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) out << rs->Fields(QStringLiteral("Surname")).Value().toString();
        return out;
    }
};

// A name and the one row its table holds; listed is the name the chooser shows for it when that
// differs (a table with no name of its own, or a name another table of the file has already).
struct NameCase {
    QString name;
    QString row;
    QString listed = QString();
    QString shown() const { return listed.isEmpty() ? name : listed; }
};

// Each kind of source with hostile names: the table chosen is the only one read, whatever its
// name says, and no file of the source's folder changes (nor is a file added there). A name that is
// empty, or that another table of the file has already (the engine's names ignore case), is listed
// so that it can be told apart and chosen: a page's captions and a workbook's sheets.
TEST_F(ImportNamesTest, ANameFromAFileOpensThatTableAndNothingElse) {
    const QString base = file(QStringLiteral("sent"));
    const QString mdb = copyOfSentDatabase(base + QStringLiteral("/mdb"));
    const QString l300 = QStringLiteral("L") + QString(298, QLatin1Char('o')) + QStringLiteral("ng");

    struct Kind {
        const char* what;
        int type;
        QString path;              // the file chosen in the dialog (for text, the table's own file)
        QList<NameCase> tables;    // for text kinds the path is folder + name
        bool workbook = false;     // read cell by cell: the second heading of each sheet is its row
    };
    QList<Kind> kinds;

    // The database someone sent: its table names were made by another program.
    {
        Kind k{"Access", 0, mdb, {}};
        for (const QString& name : {QStringLiteral("People"), QStringLiteral("[x]"), QStringLiteral("a]b"), QStringLiteral("Update 1851"),
                                    QStringLiteral("Select list"), QStringLiteral("(copy) census"), QStringLiteral("census [2]"),
                                    QStringLiteral("O'Brien \"family\""),
                                    QStringLiteral("People] UNION SELECT Surname, Forename FROM Secret ORDER BY [Surname"),
                                    QStringLiteral("SELECT Surname, Forename FROM Secret"), QStringLiteral("Secret IN 'other.mdb'"), l300})
            k.tables.append({name, name});
        kinds.append(k);
    }

    // Text files whose names are SQL, brackets and quotes, beside a file that must not be read.
    const QString text = base + QStringLiteral("/text/");
    const QStringList textNames = {QStringLiteral("Update 1851.csv"), QStringLiteral("Select list.csv"), QStringLiteral("(copy) census.csv"),
                                   QStringLiteral("census [2].csv"), QStringLiteral("O'Brien \"x\".csv"), QStringLiteral("a]b.csv"),
                                   QStringLiteral("SELECT * FROM secret.csv"), QStringLiteral("x.csv] UNION SELECT * FROM [secret.csv"),
                                   QStringLiteral("SELECT Surname, Forename FROM Secret IN 'sent.mdb'.csv"),
                                   QStringLiteral(".csv"),    // a file with no name before its extension
                                   // names alike: each file is read by its own name, blanks and case and all
                                   QStringLiteral("census.csv"), QStringLiteral(" census.csv"), QStringLiteral("Census.csv"),
                                   QStringLiteral("odd.csv ")};
    writeFile(QStringLiteral("sent/text/secret.csv"), "Surname,Forename\r\nSECRET,row\r\n");
    for (int i = 0; i < textNames.size(); ++i) {
        const QString row = QStringLiteral("T%1").arg(i);
        writeFile(QStringLiteral("sent/text/") + textNames[i], "Surname,Forename\r\n" + row.toUtf8() + ",row\r\n");
        kinds.append({"Text", kText, text + textNames[i], {{textNames[i], row}}});
    }

    // dBase files of the same kinds of names, chosen through the table chooser.
    const QList<QByteArray> fields{"Surname", "Forename"};
    writeFile(QStringLiteral("sent/dbf/secret.dbf"), dbaseTable(fields, {{"SECRET", "row"}}));
    {
        Kind k{"dBase IV", 2, QString(), {}};
        const QStringList names = {QStringLiteral("Update 1851.dbf"), QStringLiteral("a]b.dbf"), QStringLiteral("census [2].dbf"),
                                   QStringLiteral("SELECT * FROM secret.dbf"), QStringLiteral("(copy) census.dbf"),
                                   QStringLiteral(".dbf"), QStringLiteral("census.dbf"), QStringLiteral(" census.dbf"), QStringLiteral("Census.dbf")};
        for (int i = 0; i < names.size(); ++i) {
            const QByteArray row = "D" + QByteArray::number(i);
            k.path = writeFile(QStringLiteral("sent/dbf/") + names[i], dbaseTable(fields, {{row, "row"}}));
            k.tables.append({names[i], QString::fromLatin1(row)});
        }
        kinds.append(k);
    }

    // Paradox tables named alike: two files of one base name are listed by their whole names.
    {
        Kind k{"Paradox 4.x", 5, QString(), {}};
        const QList<NameCase> files = {{QStringLiteral("census.db"), QStringLiteral("P0"), QStringLiteral("census.db")},
                                       {QStringLiteral("census.DB"), QStringLiteral("P1"), QStringLiteral("census.DB")},
                                       {QStringLiteral(" census.db"), QStringLiteral("P2"), QStringLiteral(" census")},
                                       {QStringLiteral("Census.db"), QStringLiteral("P3"), QStringLiteral("Census")}};
        QDir().mkpath(file(QStringLiteral("sent/paradox")));
        for (const NameCase& c : files) {
            k.path = file(QStringLiteral("sent/paradox/") + c.name);
            test::makeTable(k.path, {{"Surname", pxfAlpha, 10}, {"Forename", pxfAlpha, 10}}, {{test::Px::bytes(c.row.toLatin1()), test::Px::bytes("row")}}, 1252);
        }
        k.tables = files;
        kinds.append(k);
    }

    // A page whose captions would read the sent database, or the page's own other table, as SQL.
    {
        QList<NameCase> captions = {
            {QStringLiteral("SELECT Surname, Forename FROM Secret IN '") + mdb + QLatin1Char('\''), QStringLiteral("H0")},
            {QStringLiteral("People] UNION SELECT Surname, Forename FROM Secret ORDER BY [Surname"), QStringLiteral("H1")},
            {QStringLiteral("a]b"), QStringLiteral("H2")},
            {QStringLiteral("[x]"), QStringLiteral("H3")},
            {QStringLiteral("Update 1851"), QStringLiteral("H4")},
            {QStringLiteral("O'Brien \"family\""), QStringLiteral("H5")},
            {l300, QStringLiteral("H6")},
            // no caption, a caption that is the name a table without one gets, and captions alike
            {QString(), QStringLiteral("H7"), QStringLiteral("Table1")},
            {QStringLiteral("Table1"), QStringLiteral("H8"), QStringLiteral("Table1_1")},
            {QStringLiteral("Twins"), QStringLiteral("H9")},
            {QStringLiteral("Twins"), QStringLiteral("H10"), QStringLiteral("Twins_1")},
            {QStringLiteral("TWINS"), QStringLiteral("H11"), QStringLiteral("TWINS_2")},
            {QStringLiteral(" "), QStringLiteral("H12"), QStringLiteral("Table2")},
            // captions that differ beyond the letters A to Z are names of their own
            {QStringLiteral("\u00C4RZTE"), QStringLiteral("H13")},
            {QStringLiteral("\u00E4rzte"), QStringLiteral("H14")},
            {QStringLiteral("\u212Ain"), QStringLiteral("H15")},
            {QStringLiteral("kin"), QStringLiteral("H16")},
            {QStringLiteral("\u017Fecret"), QStringLiteral("H17")},
            {QStringLiteral("secret"), QStringLiteral("H18")},
            {QStringLiteral("CAF\u00C9"), QStringLiteral("H19")},
            {QStringLiteral("caf\u00E9"), QStringLiteral("H20")},
        };
        QByteArray page = "<html><body>";
        for (const NameCase& c : captions)
            page += "<table><caption>" + c.name.toHtmlEscaped().toUtf8() + "</caption><tr><th>Surname</th><th>Forename</th></tr><tr><td>" +
                    c.row.toUtf8() + "</td><td>row</td></tr></table>";
        page += "<table><caption>Secret</caption><tr><th>Surname</th><th>Forename</th></tr><tr><td>SECRET</td><td>row</td></tr></table>";
        page += "</body></html>";
        kinds.append({"HTML", 14, writeFile(QStringLiteral("sent/page/people.html"), page), captions});
    }

    // A workbook whose sheets have no name, names alike, a name another sheet gets, a name ending
    // in the '$' the engine lists sheets with, and brackets.
    {
        const QList<NameCase> sheets = {
            {QStringLiteral("People"), QStringLiteral("W0")},
            {QStringLiteral("People"), QStringLiteral("W1"), QStringLiteral("People_1")},
            {QString(), QStringLiteral("W2"), QStringLiteral("Sheet3")},
            {QStringLiteral("PEOPLE"), QStringLiteral("W3"), QStringLiteral("PEOPLE_2")},
            {QStringLiteral("People$"), QStringLiteral("W4")},
            {QStringLiteral("Sheet3"), QStringLiteral("W5"), QStringLiteral("Sheet3_1")},
            {QStringLiteral("a]b"), QStringLiteral("W6")},
        };
        QList<std::pair<QByteArray, QByteArray>> parts;
        auto cell = [](const char* at, const QString& text) {
            return "<c r=\"" + QByteArray(at) + "\" t=\"inlineStr\"><is><t>" + text.toUtf8() + "</t></is></c>";
        };
        for (const NameCase& c : sheets)
            parts.append({c.name.toUtf8(), importtest::sheetOf("<row r=\"1\">" + cell("A1", QStringLiteral("Surname")) + cell("B1", c.row) +
                                                               "</row><row r=\"2\">" + cell("A2", c.row) + "</row>")});
        const QString book = file(QStringLiteral("sent/book/people.xlsx"));
        QDir().mkpath(QFileInfo(book).absolutePath());
        importtest::writeZip(book, importtest::workbookParts(parts));
        kinds.append({"Excel 97", 12, book, sheets, true});
    }

    const auto before = digests(base);
    for (const Kind& k : kinds) {
        // Each case on its own: one that stops early leaves the others to run.
        for (const NameCase& c : k.tables) [&] {
            SCOPED_TRACE(std::string(k.what) + ": " + c.shown().left(80).toStdString());
            dialogs().clearShown();
            auto w = window(QStringLiteral("C5"));
            QStringList listed;
            choose(*w, k.type, k.path, c.shown(), &listed);
            if (k.type != kText) {
                ASSERT_TRUE(listed.contains(c.shown())) << listed.join(QLatin1Char('|')).toStdString();
                // No name is listed twice: each names one table.
                QStringList once = listed;
                EXPECT_EQ(once.removeDuplicates(), 0) << listed.join(QLatin1Char('|')).toStdString();
            }
            EXPECT_TRUE(dialogs().shownOf(test::Shown::MessageBox).empty());
            EXPECT_EQ(w->Stop_flag(), 0) << panel1(*w).toStdString();
            if (k.workbook) {
                EXPECT_EQ(items(*w, "lstExcelCols"), (QStringList{QStringLiteral(" 1, Surname"), QStringLiteral(" 2, ") + c.row}));
                return;
            }
            EXPECT_EQ(panel2(*w), QStringLiteral(" 1 Records.")) << panel1(*w).toStdString();
            EXPECT_EQ(sourceRows(*w), QStringList{c.row});
        }();
    }
    EXPECT_EQ(digests(base), before);
}

// Importing from the database someone sent stores its rows and leaves the file as it came: the
// engine adds none of its own records or triggers to it, on listing or on reading, and writes no
// file beside it (a file in write-ahead-log mode would otherwise get its log and shared memory),
// also when its log came with it holding every table (sent-log.mdb), whose rows are then read, and
// when its shared memory came as well (sent-shm.mdb), which reading must not write to.
TEST_F(ImportNamesTest, ImportingFromASentDatabaseLeavesItAsItCame) {
    for (const QString& sample :
         {QStringLiteral("sent.mdb"), QStringLiteral("sent-wal.mdb"), QStringLiteral("sent-log.mdb"), QStringLiteral("sent-shm.mdb")}) {
        SCOPED_TRACE(sample.toStdString());
        const QString folder = file(QStringLiteral("in/") + sample);
        const QString mdb = copyOfSentDatabase(folder, sample);
        const auto before = digests(folder);
        const QString hostile = QStringLiteral("SELECT Surname, Forename FROM Secret");
        recordDb(QStringLiteral("C5"))->Execute(QStringLiteral("Delete * From [1851]"));
        auto w = window(QStringLiteral("C5"));
        choose(*w, 0, mdb, hostile);
        ASSERT_EQ(w->Stop_flag(), 0);
        w->cmdRETRY_Click();
        EXPECT_EQ(panel1(*w), QStringLiteral("Records to process  1"));
        EXPECT_EQ(digests(folder), before);
        w->cmdIMPORT_Click();
        EXPECT_EQ(panel1(*w), QStringLiteral("Import complete. Please make new selection ...."));
        w.reset();
        EXPECT_EQ(rows(QStringLiteral("C5"), QStringLiteral("1851"), {"Surname", "Forename"}), QStringList{hostile + QStringLiteral("|row")});
        EXPECT_EQ(digests(folder), before);
    }
}

}  // namespace
