/*
 * Brings the data folder's databases up to the program's version. upgradeDataFolder reads the
 * stored version from the Control row coded ZZ, or assumes 217 if that row is missing. It runs
 * every step listed for each version from the stored one up to the program's, and writes the new
 * version only when no step failed, so failures are retried on the next open. Most steps add
 * missing fields through addToTables and onDatabase, which skip absent files, tables and fields,
 * so a repeated step changes nothing more. Update_239_1 instead adds a Control row and runs last.
 * upgradeFailureText turns the collected failures into one message.
 */
#include "core/DatabaseUpgrade.h"

#include "core/Files.h"
#include "core/TallosMod.h"
#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/DaoError.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Format.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"

#include <QFileInfo>

#include <functional>
#include <initializer_list>

namespace core {

namespace {

// Code of the Control row whose Tb field holds the data's version as text.
const QString kVersionCode = QStringLiteral("ZZ");
// Assumed when no ZZ row exists, so every step from 217 on runs.
constexpr int kVersionWithoutRow = 217;

struct NewField {
    const char* name;
    int type;
    // Passed to CreateField as the field size; memo and integer fields use 0.
    long size;
};

struct TableAddition {
    const char* table;
    std::initializer_list<NewField> fields;
};

const std::initializer_list<NewField> kParents = {{"Fathername", dao::dbText, 100},
                                                  {"Fathersurname", dao::dbText, 50},
                                                  {"Mothername", dao::dbText, 100},
                                                  {"Mothersurname", dao::dbText, 50}};

// Adds the fields that the table lacks; a table the database does not hold is left out.
void addFields(dao::Database& db, const QString& table, std::initializer_list<NewField> fields) {
    if (!db.TableDefs().contains(table)) return;
    dao::TableDef& td = db.TableDefs(table);
    for (const NewField& f : fields) {
        const QString name = QString::fromLatin1(f.name);
        // Fields already present are skipped, so a step rerun after partial success adds only what
        // is still missing.
        if (td.Fields().contains(name)) continue;
        auto field = td.CreateField(name, f.type, f.size);
        // Text and memo fields get AllowZeroLength, so rows can store empty text in them.
        if (f.type == dao::dbText || f.type == dao::dbMemo) field->setAllowZeroLength(true);
        td.Fields().Append(std::move(field));
    }
}

// Opens the database of the data folder (found without regard to case), runs work on it and
// closes it. A database that is not there has nothing to upgrade.
StepOutcome onDatabase(TallosMod& mod, const QString& step, const QString& file,
                       const std::function<void(dao::Database&)>& work) {
    StepOutcome out;
    out.step = step;
    const QString path = findFile(mod.Data_folder, file);
    // out.file is set even for a missing file, so a report can name it.
    out.file = QFileInfo(path).fileName();
    if (!QFileInfo::exists(path)) return out;
    try {
        // An exception from opening, from work or from Close marks the step failed and records its
        // error.
        auto db = dao::OpenDatabase(path);
        work(*db);
        db->Close();
    } catch (const std::exception& e) {
        out.ok = false;
        out.error = ErrorInfo::from(e);
    }
    return out;
}

StepOutcome addToTables(TallosMod& mod, const QString& step, const QString& file,
                        std::initializer_list<TableAddition> tables) {
    return onDatabase(mod, step, file, [&](dao::Database& db) {
        for (const TableAddition& t : tables) addFields(db, QString::fromLatin1(t.table), t.fields);
    });
}

// Takes the Control row out of edit mode after a failed write.
void cancelControlEdit(TallosMod& mod) {
    try {
        if (mod.rsControl) mod.rsControl->CancelUpdate();
    } catch (const std::exception&) {
        // the failure came before the row was put into edit mode: there is nothing to cancel
    }
}

StepOutcome Update_239_1(TallosMod& mod) {
    StepOutcome out;
    out.step = QStringLiteral("Update_239_1");
    out.file = mod.Master_db_name;
    try {
        // An existing NB row means the step already ran, so a rerun adds no duplicate.
        if (mod.Find_control_row(QStringLiteral("NB"))) return out;
        dao::Recordset& rs = *mod.rsControl;
        rs.AddNew();
        rs.Fields(QStringLiteral("Db")) = QStringLiteral("RazERI.mdb");
        rs.Fields(QStringLiteral("Tb")) = QStringLiteral("NBI");
        rs.Fields(QStringLiteral("Code")) = QStringLiteral("NB");
        rs.Fields(QStringLiteral("MainSource")) = QStringLiteral("National Burials Index");
        rs.Fields(QStringLiteral("Description")) = QStringLiteral("NBI");
        rs.Fields(QStringLiteral("LayoutFile")) = QStringLiteral("LayNBI.grx");
        rs.Fields(QStringLiteral("LayoutName")) = QStringLiteral("NBI");
        rs.Fields(QStringLiteral("Indexreport")) = QStringLiteral("NBNBIix.rpt");
        rs.Fields(QStringLiteral("Detailreport")) = QStringLiteral("NBNBIdt.rpt");
        // If any assignment or Update throws, cancelControlEdit drops the pending new row.
        rs.Update();
    } catch (const std::exception& e) {
        out.ok = false;
        out.error = ErrorInfo::from(e);
        cancelControlEdit(mod);
    }
    return out;
}

}  // namespace

// Keyed by the version whose arrival runs the steps, which need not match the step's name: 231
// runs the Update_230 steps, and 232 runs Update_231_1. Versions with no steps get an empty list.
QStringList upgradeStepsOf(int version) {
    switch (version) {
    case 221: return {QStringLiteral("Update_221_1")};
    case 231:
        return {QStringLiteral("Update_230_1"), QStringLiteral("Update_230_2"), QStringLiteral("Update_230_3"),
                QStringLiteral("Update_230_4")};
    case 232: return {QStringLiteral("Update_231_1")};
    case 234: return {QStringLiteral("Update_234_1")};
    case 236: return {QStringLiteral("Update_236_1")};
    case 237: return {QStringLiteral("Update_237_1")};
    case 239: return {QStringLiteral("Update_239_1")};
    case 240: return {QStringLiteral("Update_240_1")};
    case 250: return {QStringLiteral("Update_250_1")};
    default: return {};
    }
}

// Dispatches by name; an unknown name touches no database and returns an outcome carrying only its
// name.
StepOutcome runUpgradeStep(TallosMod& mod, const QString& step) {
    if (step == QStringLiteral("Update_221_1"))
        return addToTables(mod, step, QStringLiteral("Ravudod.mdb"), {{"Birthcertificate", {{"Mothermaidenname", dao::dbText, 100}}}});
    if (step == QStringLiteral("Update_230_1"))
        return addToTables(mod, step, QStringLiteral("Genresearch.mdb"), {{"Library", {{"Shelfreference", dao::dbText, 50}}}});
    if (step == QStringLiteral("Update_230_2"))
        return addToTables(mod, step, QStringLiteral("Deruzir.mdb"),
                           {{"ActivityLog", {{"Filereference", dao::dbText, 50}, {"Pagereference", dao::dbText, 50}}},
                            {"ActivityBook", {{"Filereference", dao::dbText, 50}, {"Pagereference", dao::dbText, 50}}}});
    if (step == QStringLiteral("Update_230_3"))
        return addToTables(mod, step, QStringLiteral("Gencensus.mdb"), {{"1851", {{"Pieceno", dao::dbText, 10}}}});
    if (step == QStringLiteral("Update_230_4"))
        return addToTables(mod, step, QStringLiteral("Gencensus.mdb"), {{"1881", {{"Pieceno", dao::dbText, 10}}}});
    if (step == QStringLiteral("Update_231_1"))
        return addToTables(mod, step, QStringLiteral("Ravudod.mdb"),
                           {{"MarriageCertificate", {{"Mother1Maidenname", dao::dbText, 50}, {"Mother2Maidenname", dao::dbText, 50}}}});
    if (step == QStringLiteral("Update_234_1"))
        return addToTables(mod, step, QStringLiteral("Genservice.mdb"),
                           {{"Wargraves",
                             {{"Additionalinfo", dao::dbMemo, 0}, {"Age", dao::dbText, 12}, {"CalculatedBirthYear", dao::dbInteger, 0}}}});
    if (step == QStringLiteral("Update_236_1"))
        return addToTables(mod, step, QStringLiteral("GenLicne.mdb"),
                           {{"Allegations", {{"CalculatedBirthYear", dao::dbInteger, 0}, {"CalculatedBirthYear1", dao::dbInteger, 0}}},
                            {"Bonds", {{"CalculatedBirthYear", dao::dbInteger, 0}, {"CalculatedBirthYear1", dao::dbInteger, 0}}}});
    // Spelled RavUdod here and Ravudod above; findFile ignores case, so both find the same file.
    if (step == QStringLiteral("Update_237_1"))
        return addToTables(mod, step, QStringLiteral("RavUdod.mdb"),
                           {{"BirthIndex", {{"Timeofevent", dao::dbText, 14}}},
                            {"MarriageIndex", {{"Timeofevent", dao::dbText, 14}}},
                            {"DeathIndex", {{"Timeofevent", dao::dbText, 14}}},
                            {"MarriageCertificate", {{"Timeofevent", dao::dbText, 14}}},
                            {"BirthCertificate", {{"Timeofevent", dao::dbText, 14}}},
                            {"DeathCertificate", {{"Timeofevent", dao::dbText, 14}}}});
    if (step == QStringLiteral("Update_239_1")) return Update_239_1(mod);
    // Adds no field, only lets the existing BirthDate field accept empty text.
    if (step == QStringLiteral("Update_240_1"))
        return onDatabase(mod, step, QStringLiteral("GenIGI.mdb"), [](dao::Database& db) {
            const QString table = QStringLiteral("VRINACHRBRTH");
            if (!db.TableDefs().contains(table)) return;
            dao::TableDef& td = db.TableDefs(table);
            if (td.Fields().contains(QStringLiteral("BirthDate"))) td.Fields(QStringLiteral("BirthDate")).setAllowZeroLength(true);
        });
    if (step == QStringLiteral("Update_250_1"))
        return onDatabase(mod, step, QStringLiteral("ZavUdedud.mdb"), [](dao::Database& db) {
            // Burials receives the parents' fields and then the spouse's; addFields skips either
            // table if it is absent.
            addFields(db, QStringLiteral("Baptism"), kParents);
            addFields(db, QStringLiteral("Burials"), kParents);
            addFields(db, QStringLiteral("Burials"), {{"Spousename", dao::dbText, 100}, {"Spousesurname", dao::dbText, 50}});
        });
    StepOutcome unknown;
    unknown.step = step;
    return unknown;
}

UpgradeReport upgradeDataFolder(TallosMod& mod) {
    UpgradeReport report;
    bool hasRow = false;
    try {
        // Find_control_row positions rsControl on the row that Fields then reads. Example: Tb
        // "236" gives 236 through Val.
        hasRow = mod.Find_control_row(kVersionCode);
        report.storedVersion =
            hasRow ? int(dao::Val(mod.rsControl->Fields(QStringLiteral("Tb")).Value().toString())) : kVersionWithoutRow;
    } catch (const std::exception& e) {
        report.controlRowFailed = true;
        report.controlRowError = ErrorInfo::from(e);
        return report;
    }
    // A stored version above the program's runs no steps because the loop below is empty, but the
    // program's lower version is then written.
    if (report.storedVersion == mod.Program_version) return report;
    report.ranSteps = true;

    bool run239 = false;
    // Both ends are inclusive. Stored 231 with program 234 runs the steps of 231, 232 and 234,
    // including the stored version's own, which change nothing if already done.
    for (int n = report.storedVersion; n <= mod.Program_version; ++n) {
        for (const QString& step : upgradeStepsOf(n)) {
            if (step == QStringLiteral("Update_239_1")) {
                run239 = true;
                continue;
            }
            StepOutcome out = runUpgradeStep(mod, step);
            // A failed step does not stop the others; each failure is kept for upgradeFailureText.
            if (!out.ok) report.failures.push_back(std::move(out));
        }
    }
    // The National Burials Index row is added before the version is written, so that a failure
    // to add it also leaves the version as it was and the step is tried again.
    if (run239) {
        StepOutcome out = runUpgradeStep(mod, QStringLiteral("Update_239_1"));
        if (!out.ok) report.failures.push_back(std::move(out));
    }
    // Any failure leaves the stored version as it was, so every step from it runs again next time.
    if (!report.failures.empty()) return report;

    try {
        dao::Recordset& rs = *mod.rsControl;
        // An existing ZZ row is edited in place; a missing one is created with Db and Code set.
        if (mod.Find_control_row(kVersionCode)) {
            rs.Edit();
        } else {
            rs.AddNew();
            rs.Fields(QStringLiteral("Db")) = kVersionCode;
            rs.Fields(QStringLiteral("Code")) = kVersionCode;
        }
        rs.Fields(QStringLiteral("Tb")) = Str(mod.Program_version);
        rs.Update();
        report.versionWritten = true;
    } catch (const std::exception& e) {
        report.controlRowFailed = true;
        report.controlRowError = ErrorInfo::from(e);
        // The version stays old, so the steps run again next time even though they succeeded.
        cancelControlEdit(mod);
    }
    return report;
}

QString upgradeFailureText(const std::vector<StepOutcome>& failures) {
    QString text = QStringLiteral("These databases could not be brought up to this version of the program:");
    QStringList seen;
    for (const StepOutcome& f : failures) {
        // The same database and error can fail in several steps, such as Gencensus.mdb in
        // Update_230_3 and Update_230_4; identical lines are listed once.
        const QString line = f.file + QStringLiteral(": ") + Str(f.error.number) + QLatin1Char(' ') + f.error.description;
        if (seen.contains(line)) continue;
        seen << line;
        text += QStringLiteral("\r\n") + line;
    }
    text += QStringLiteral("\r\n\r\nClose any program that uses them and make them writable; the upgrade is tried again "
                           "the next time the data folder is opened.");
    return text;
}

}  // namespace core
