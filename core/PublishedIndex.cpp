#include "core/PublishedIndex.h"

#include "dao/Database.h"
#include "dao/DaoError.h"
#include "dao/Workspace.h"
#include "ui/Settings.h"

namespace core {

namespace {
const char* const kAuthorFields[] = {"Reguser", "Regaddress", "Regtele", "Regfax", "Regemail"};
}

QString publishedIndexPassword() {
    return ui::GetSetting(QStringLiteral("Tallosii"), QStringLiteral("Publish"), QStringLiteral("Password"),
                          QStringLiteral("tuliptwirl"));
}

QString publishedIndexConnect() { return QStringLiteral(";pwd=") + publishedIndexPassword(); }

void Publish_index(dao::Database& master, const QString& publishedPath, const QString& selectrange) {
    {
        auto published = dao::OpenDatabase(publishedPath, false, false, publishedIndexConnect());
        try {
            published->TableDefs().Delete(QStringLiteral("PublishedIndex"));
        } catch (const dao::DaoError&) {
            // No table to drop: SELECT INTO below makes it either way.
        }
        auto author = published->OpenRecordset(QStringLiteral("Author"), dao::dbOpenTable);
        author->MoveFirst();
        author->Delete();
        auto user = master.OpenRecordset(QStringLiteral("Masteruser"), dao::dbOpenTable);
        user->MoveFirst();
        author->AddNew();
        for (const char* field : kAuthorFields)
            author->Fields(QLatin1String(field)).setValue(user->Fields(QLatin1String(field)).Value());
        author->Update();
        author->Close();
        user->Close();
        published->Close();
    }
    master.Execute(QStringLiteral("Select Surname, Forename,Maidenname,Age,Participant,Year,CalculatedBirthYear,place,County,Sourcetype") +
                   QStringLiteral(" into") + QStringLiteral("[;database=") + publishedPath + QStringLiteral(";pwd=") +
                   publishedIndexPassword() + QStringLiteral("].PublishedIndex from Masterindex ") + selectrange);
}

}  // namespace core
