/*
 * Reads a GEDCOM file into the record window's recordset. Select opens the file and keeps it in a
 * GedcomImport, then runs the header pass and, when the counts call for them, the store and family
 * passes. Import reserves a block of keys and runs the individuals pass into RecordsetSink inside
 * one transaction. Every pass goes through runPass, which sets m_running, resets the progress and
 * reports a GedcomError. The window serves GedcomImport as its GedcomProgress: progress with the
 * event pump, the abort flag and the echo to the results box. m_failed and m_abort last across
 * passes until the next Select.
 */
#include "exchange/Gedimp.h"

#include "core/ErrorText.h"
#include "core/Messages.h"
#include "core/Steps.h"
#include "core/TallosMod.h"
#include "dao/Constants.h"
#include "dao/DaoError.h"
#include "dao/ErrorNumbers.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>

namespace exchange {

const QString Gedimp::kCaption = QStringLiteral("Import GEDCOM ");
const QString Gedimp::kVersionQuestion = QStringLiteral(
    "GEDCOM File is not version 5.5\r\nSome data may not be read if you continue!\r\n\r\nDo you want to continue?");
const QString Gedimp::kVersionTitle = QStringLiteral("GEDCOM File not version 5.5");

namespace {

// The individuals go into the record window's recordset, one AddNew and Update each. Keys come from
// a block reserved before the pass; a field the table lacks is skipped, a text is cut to its size.
class RecordsetSink : public GedcomRecordSink {
public:
    RecordsetSink(dao::Recordset& rs, core::TallosMod& mod, std::int32_t firstKey, std::int32_t keys)
        : m_rs(rs), m_mod(mod), m_next(firstKey), m_left(keys) {
        dao::Fields& fields = rs.Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            const dao::Field& f = fields[i];
            // The map is keyed by lowercased name. A memo gets size 0, so its text is never cut;
            // text and memo fields are flagged as text.
            m_fields.insert(f.Name().toLower(), {f.Name(), f.Type() == dao::dbMemo ? 0 : f.Size(), f.Type() == dao::dbText || f.Type() == dao::dbMemo});
        }
    }
    void start(GedcomPerson& person) override {
        // The fields every record is given first; without one of them the import stops.
        for (const char* name : {"Uniquekey", "Year", "Notes", "Relative", "County", "Correspondent", "GedcomIDref", "Forename",
                                 "Surname", "Fullname"})
            if (!m_fields.contains(QString::fromLatin1(name).toLower())) throw dao::DaoError{dao::errItemNotFound, core::standardErrorText(dao::errItemNotFound), QStringLiteral("DAO.Fields")};
        // Keys come from the reserved block while it lasts, then one at a time. With firstKey 1000
        // and keys 3, the people get 1000, 1001 and 1002, and the fourth gets Next_uniquekey().
        const std::int32_t key = m_left > 0 ? m_next++ : m_mod.Next_uniquekey();
        if (m_left > 0) --m_left;
        person.set(QStringLiteral("Uniquekey"), QString::number(key));
    }
    void save(const GedcomPerson& person) override {
        // AddNew comes before any value is set. On any error the pending new record is cancelled
        // and the error is rethrown to the caller.
        m_rs.AddNew();
        try {
            for (const QString& name : person.order) {
                const auto it = m_fields.constFind(name.toLower());
                if (it == m_fields.constEnd()) continue;   // a field the table lacks
                const QString text = person.get(name);
                QVariant value;
                if (text.isEmpty()) {
                    // no value: the field stays Null
                } else if (it->text) {
                    // A text longer than the field's size keeps only its first size characters; a
                    // size of 0 leaves it whole.
                    value = it->size > 0 ? dao::leftCharacters(text, it->size) : text;
                } else {
                    bool number = false;
                    // In a non-text field, a whole number is stored as an integer ("1842" gives
                    // 1842); any other text is passed on unchanged ("abt 1842").
                    const qlonglong n = text.toLongLong(&number);
                    value = number ? QVariant(n) : QVariant(text);
                }
                m_rs.Fields(it->name).setValue(value);
            }
            m_rs.Update();
        } catch (...) {
            // The update is cancelled only if the record is still being edited.
            if (m_rs.EditMode() != dao::dbEditNone) m_rs.CancelUpdate();
            throw;
        }
    }

private:
    struct FieldInfo {
        QString name;
        long size;
        bool text;
    };
    dao::Recordset& m_rs;
    core::TallosMod& m_mod;
    std::int32_t m_next;
    std::int32_t m_left;
    QHash<QString, FieldInfo> m_fields;
};

}  // namespace

Gedimp::Gedimp(core::TallosMod& mod, datactl::DataControl& source, QWidget* parent) : GedcomWindow(mod, source, parent) {
    buildControls();
    connectEvents();
    Form_Load();
}

Gedimp::~Gedimp() = default;

void Gedimp::buildControls() {
    GedcomWindow::buildControls(QStringLiteral("Gedimp"), kCaption, QStringLiteral("cmdImport"), QStringLiteral("Import"));
    ui::make<QLabel>(this, QStringLiteral("Label1"), {120, 3240, 2400, 285}, QStringLiteral("Assign a correspondent"));
    m_cmbCorrespondent = ui::make<QComboBox>(this, QStringLiteral("cmbCorrespondent"), {2520, 3200, 4860, 330});
}

void Gedimp::connectEvents() {
    connect(m_cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(m_command, &QPushButton::clicked, this, [this] { cmdIMPORT_Click(); });
}

void Gedimp::Form_Load() {
    setStatus(QStringLiteral("Please Select a Gedcom file."));
    Build_correspondents();
}

void Gedimp::Build_correspondents() {
    try {
        auto db = dao::OpenDatabase(m_mod.Data_folder + QStringLiteral("Deruzir.mdb"), false, true);
        auto rs = db->OpenRecordset(QStringLiteral("Select Reference, Organisation from Correspondents"), dao::dbOpenDynaset, dao::dbReadOnly);
        while (!rs->isEOF()) {
            // Each item reads "Reference-Organisation".
            m_cmbCorrespondent->addItem(rs->Fields(QStringLiteral("Reference")).Value().toString() + QLatin1Char('-') +
                                        rs->Fields(QStringLiteral("Organisation")).Value().toString());
            rs->MoveNext();
        }
    } catch (...) {
        // After a failure the list keeps the items added before it.
        core::Report_error(core::ErrorInfo::fromCurrent(), QStringLiteral("Build_correspondents"), QStringLiteral("None"));
    }
}

// The reference is the first word once the dashes become spaces: "AB12-Local Society" gives
// "AB12". An empty list gives an empty string.
QString Gedimp::correspondent() const {
    QString item = m_cmbCorrespondent->currentText();
    item.replace(QLatin1Char('-'), QLatin1Char(' '));
    return item.trimmed().section(QLatin1Char(' '), 0, 0);
}

void Gedimp::setRunning(bool running) {
    m_running = running;
    m_cmdSelect->setEnabled(!running);
    // The command is never enabled again here; each caller decides that after the pass.
    if (running) m_command->setEnabled(false);
}

void Gedimp::bytesRead(qint64 done, qint64 total) {
    // The bar and the event pump every few milliseconds, so that Abort is heard.
    if (m_pump.isValid() && m_pump.elapsed() < 15 && done < total) return;
    m_pump.start();
    // 500 of 2000 bytes gives 25; a total of 0 counts as 100.
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
    // The bar and the label change only with the percentage, but the pump runs at every update.
    if (percent != m_percent) {
        m_percent = percent;
        m_ProgressBar1->setValue(percent);
        m_Lpercent->setText(QString::number(percent) + QLatin1Char('%'));
    }
    ui::DoEvents();
}

void Gedimp::runPass(const std::function<void()>& pass) {
    setRunning(true);
    // The guard clears m_running on every way out, also when an error other than GedcomError
    // leaves the pass.
    const auto over = qScopeGuard([this] { setRunning(false); });
    m_ProgressBar1->setValue(0);
    m_Lpercent->setText(QStringLiteral("0%"));
    // -1 makes the first reported percentage, even 0, update the label.
    m_percent = -1;
    m_pump.invalidate();
    try {
        pass();
    } catch (const GedcomError& e) {
        m_failed = true;
        setStatus(QStringLiteral("ERROR ...."));
        // An error under Process_Indi also sets the abort flag, so after Select the Import button
        // stays disabled.
        if (e.title == QLatin1String("Process_Indi")) m_abort = true;
        core::Report_error(e.error, e.title, e.further, e.okCancel ? -1 : 0);
        // After an error the bar is left where the pass stopped.
        return;
    }
    m_ProgressBar1->setValue(100);
    m_Lpercent->setText(QStringLiteral("100%"));
}

bool Gedimp::File_Select() {
    m_path = chooseFile(false, QStringLiteral("Open GEDCOM file"));
    return !m_path.isEmpty();
}

void Gedimp::cmdSelect_Click() {
    if (m_running) return;
    m_CMDabort->setEnabled(false);
    m_command->setEnabled(false);
    m_abort = false;
    m_failed = false;
    setStatus(QStringLiteral("Select Gedcom file..."));
    if (!File_Select()) {
        // Cancelling the file dialog closes the window.
        reject();
        return;
    }
    // The file stays open while the window has it and is read afresh by every pass; only the
    // stores of sources and families are kept between passes.
    auto file = std::make_unique<QFile>(m_path);
    if (!file->open(QIODevice::ReadOnly)) {
        // Any failure to open is reported as path not found.
        core::Report_error({core::errPathNotFound, core::standardErrorText(core::errPathNotFound), QStringLiteral("TallosII")}, QStringLiteral("SetImportFile"), m_path);
        return;
    }
    if (file->size() == 0) {
        ui::MsgBox(QStringLiteral("No records in import file"), ui::vbCritical | ui::vbOKOnly, QStringLiteral("Import file suspect"));
        return;
    }
    // Replaces any earlier import, together with its stores.
    m_gedcom = std::make_unique<GedcomImport>(std::move(file), m_path);
    m_CMDabort->setEnabled(true);
    m_txtResults->clear();
    setStatus(QStringLiteral("Analyzing for record type counts ...."));
    // The header pass gives the counts that decide which of the later passes run.
    runPass([this] { m_gedcom->readHeader(*this); });
    Load_sources_and_families();
    if (!m_abort) m_command->setEnabled(true);
    if (!m_failed) setStatus(QStringLiteral("Click Import button to begin."));
    commandEnded();
}

void Gedimp::Load_sources_and_families() {
    ui::Hourglass busy;
    setStatus(QStringLiteral("Reading Sources ...."));
    const GedcomCounts counts = m_gedcom->counts();
    setStatus(QStringLiteral("Loading Notes, Repositories and Sources, please wait ...."));
    // Each pass is skipped when its record types are absent from the counts.
    if (counts.SOUR + counts.REPO + counts.NOTE > 0) runPass([this] { m_gedcom->readStores(*this); });
    setStatus(QStringLiteral("Loading family details ...."));
    if (counts.FAM > 0) runPass([this] { m_gedcom->readFamilies(*this); });
    if (m_failed) setStatus(QStringLiteral("ERROR ...."));
}

void Gedimp::cmdIMPORT_Click() {
    if (m_running || !m_gedcom) return;
    // Any version other than exactly "5.5" asks first, with No as the default button.
    if (m_gedcom->version() != QLatin1String("5.5") &&
        ui::MsgBox(kVersionQuestion, ui::vbYesNo | ui::vbInformation | ui::vbDefaultButton2, kVersionTitle) == ui::Answer::No)
        return;
    dao::Recordset* rs = m_Data1->Recordset();
    if (!rs) return;
    {
        ui::Hourglass busy;
        setStatus(QStringLiteral("Importing ...."));
        const std::int32_t people = m_gedcom->counts().INDI;
        std::int32_t firstKey = 0;
        try {
            // One key per individual is reserved before the pass; if that fails, the failure is
            // reported and no record is added.
            if (people > 0) firstKey = m_mod.Next_uniquekeys(people);
        } catch (...) {
            m_failed = true;
            setStatus(QStringLiteral("ERROR ...."));
            core::Report_error(core::ErrorInfo::fromCurrent(), QStringLiteral("Process_Indi"), QString(), -1);
            return;
        }
        RecordsetSink sink(*rs, m_mod, firstKey, people);
        // The correspondent is read once, so changing the combo during the pass has no effect.
        const QString who = correspondent();
        {
            datactl::DataControl::Hold holdGrid(&m_source);
            datactl::DataControl::Hold holdOwn(m_Data1);
            // The records read so far stay, whatever ends the pass.
            dao::Transaction txn(dao::DefaultWorkspace());
            runPass([&] { m_gedcom->readIndividuals(sink, who, *this); });
            try {
                // Because runPass catches a GedcomError, the commit is reached after an error or
                // Abort too.
                txn.commit();
            } catch (...) {
                m_failed = true;
                setStatus(QStringLiteral("ERROR ...."));
                core::Report_error(core::ErrorInfo::fromCurrent(), QStringLiteral("Read_File"), m_path);
            }
        }
    }
    // Import is disabled after one pass, so importing again needs a new Select.
    m_command->setEnabled(false);
    m_CMDabort->setEnabled(false);
    if (!m_failed) setStatus(QStringLiteral("Complete."));
    // The caption shows the new count, with the added records included.
    core::step([&] { m_Data1->setCaption(QString::number(rs->RecordCount())); });
    update();
    raise();
    commandEnded();
}


}  // namespace exchange
