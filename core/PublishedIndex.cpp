#include "core/PublishedIndex.h"

#include "dao/Database.h"
#include "dao/DaoError.h"
#include "dao/Workspace.h"
#include "ui/Settings.h"

#include <QVariantList>

namespace core {

namespace {
const char* const kAuthorFields[] = {"Reguser", "Regaddress", "Regtele", "Regfax", "Regemail"};

// The engine may quote a statement that it refuses; the password in it must not reach a box.
dao::DaoError withoutPassword(const dao::DaoError& e, const QString& password) {
    QString text = e.description;
    if (!password.isEmpty()) text.replace(password, QStringLiteral("********"));
    return dao::DaoError(e.number, text, e.source);
}

void dropTable(dao::Database& db, const QString& name) {
    try {
        db.TableDefs().Delete(name);
    } catch (const dao::DaoError& e) {
        if (e.number != dao::errItemNotFound) throw;   // there was no such table, which is what was wanted
    }
}
}  // namespace

QString publishedIndexPassword() {
    return ui::GetSetting(QStringLiteral("Tallosii"), QStringLiteral("Publish"), QStringLiteral("Password"),
                          QStringLiteral("tuliptwirl"));
}

QString publishedIndexConnect() { return QStringLiteral(";pwd=") + publishedIndexPassword(); }

void Publish_index(dao::Database& master, const QString& publishedPath, const QString& selectrange) {
    const QString password = publishedIndexPassword();
    try {
        // The user's row is read first: without it nothing is written.
        QVariantList author;
        {
            auto user = master.OpenRecordset(QStringLiteral("Masteruser"), dao::dbOpenTable);
            user->MoveFirst();
            for (const char* field : kAuthorFields) author << user->Fields(QLatin1String(field)).Value();
        }
        auto published = dao::OpenDatabase(publishedPath, false, false, QStringLiteral(";pwd=") + password);
        dropTable(*published, kPendingPublishedIndex);   // left by a publish that was cut short
        master.Execute(QStringLiteral("Select Surname, Forename,Maidenname,Age,Participant,Year,CalculatedBirthYear,place,County,Sourcetype") +
                       QStringLiteral(" into") + QStringLiteral("[;database=") + publishedPath + QStringLiteral(";pwd=") +
                       password + QStringLiteral("].") + kPendingPublishedIndex + QStringLiteral(" from Masterindex ") + selectrange);
        try {
            dao::Transaction swap;
            dropTable(*published, QStringLiteral("PublishedIndex"));
            published->TableDefs(kPendingPublishedIndex).setName(QStringLiteral("PublishedIndex"));
            published->Execute(QStringLiteral("Delete * from Author"));
            published->Execute(QStringLiteral("Insert Into Author (Reguser, Regaddress, Regtele, Regfax, Regemail) "
                                              "Values (?, ?, ?, ?, ?)"),
                               author, dao::dbFailOnError);
            swap.commit();
        } catch (const dao::DaoError&) {
            try {
                dropTable(*published, kPendingPublishedIndex);
            } catch (const dao::DaoError&) {
                // The next publish drops it before it starts; the error that matters is the one below.
            }
            throw;
        }
        published->Close();
    } catch (const dao::DaoError& e) {
        throw withoutPassword(e, password);
    }
}

}  // namespace core
