#pragma once
// The database version upgrade: brings the record databases and the Control table of an older data
// folder up to the program's version, one version step at a time. Every step only adds (fields,
// Control rows) and may run again on a database that already has its additions.
//
// The stored version (the Tb of the Control row "ZZ") is written only when every step succeeded,
// so a database that could not be upgraded (locked, read-only, damaged) is tried again at the next
// opening, and the user is told which file it was.

#include "core/Messages.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace core {

class TallosMod;

// What one step did to one database file.
struct StepOutcome {
    QString step;        // "Update_221_1", ...
    QString file;        // the database's file name as found in the data folder
    bool ok = true;
    ErrorInfo error;     // when not ok: what failed
};

// What the whole check did.
struct UpgradeReport {
    int storedVersion = 0;          // the version found (217 when there was no "ZZ" row)
    bool ranSteps = false;          // false when the stored version was the program's
    bool versionWritten = false;
    std::vector<StepOutcome> failures;
    bool controlRowFailed = false;  // reading or writing the "ZZ" row failed
    ErrorInfo controlRowError;
};

// The steps of each version number, in order ("Update_221_1", ...); empty for a number without
// steps. 239 names Update_239_1, which runs after the others.
QStringList upgradeStepsOf(int version);

// Runs one step on the data folder of the module; the step opens its own database and closes it.
// A database, table or field that is missing leaves that addition out; a field that exists already
// counts as added. Update_239_1 works on the module's open master database.
StepOutcome runUpgradeStep(TallosMod& mod, const QString& step);

// The whole check on the module's open master database: reads the stored version, runs the steps
// from it up to the program's version, and writes the program's version when every one of them
// succeeded. Shows nothing; Update_Database_Check of the main window shows the boxes.
UpgradeReport upgradeDataFolder(TallosMod& mod);

// The box text for steps that failed: each file with the error that stopped it.
QString upgradeFailureText(const std::vector<StepOutcome>& failures);

}  // namespace core
