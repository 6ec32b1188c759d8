#pragma once
// The master-index entries of the record-window tests, read back from the master database.

#include "core/TallosMod.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Sql.h"

#include <QStringList>

#include <map>

namespace recordstest {

// Tag -> "Participant|Surname|Forename|Maidenname|Age|CalculatedBirthYear|Place|Formcode" of every
// entry of one record.
inline std::map<QString, QString> masterEntries(core::TallosMod& mod, int key) {
    std::map<QString, QString> out;
    auto rs = mod.dbMaster->OpenRecordset(QStringLiteral("Select * from MasterIndex where Uniquekey = %1").arg(key),
                                          dao::dbOpenSnapshot);
    for (; !rs->isEOF(); rs->MoveNext()) {
        QStringList values;
        for (const char* f : {"Participant", "Surname", "Forename", "Maidenname", "Age", "CalculatedBirthYear", "Place",
                              "Formcode"})
            values << rs->Fields(QLatin1String(f)).Value().toString();
        out[rs->Fields("Tag").Value().toString()] = values.join(QLatin1Char('|'));
    }
    return out;
}

// How many entries the whole master index holds, and how many with a surname.
inline int masterCount(core::TallosMod& mod, const QString& surname = QString()) {
    const QString where = surname.isNull() ? QString() : QStringLiteral(" where Surname = ") + dao::quote(surname);
    auto rs = mod.dbMaster->OpenRecordset(QStringLiteral("Select count(*) from MasterIndex") + where, dao::dbOpenSnapshot);
    return rs->Fields(0).Value().toInt();
}

}  // namespace recordstest
