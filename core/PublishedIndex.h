#pragma once
// The published index: tyhPublisher.mdb, which the master index window's Publish writes in the
// program folder and the viewer tyhPublish reads. Its table PublishedIndex holds the published
// master-index entries (Surname, Forename, Maidenname, Age, Participant, Year, CalculatedBirthYear,
// place, County, Sourcetype); its table Author one row with the publishing user's details.

#include <QString>

namespace dao {
class Database;
}

namespace core {

inline const QString kPublishedIndexFile = QStringLiteral("tyhPublisher.mdb");

// The database password of the published index: a setting of the main program, with its default.
QString publishedIndexPassword();
// The connect text that opens the published index: ";pwd=" and the password.
QString publishedIndexConnect();

// Writes the published index at publishedPath from the master database: the Author row is
// replaced by the first Masteruser row, and PublishedIndex is made afresh from the MasterIndex
// entries that selectrange (the text after "from Masterindex ", empty for all) picks, in its order.
// Throws dao::DaoError; an Author table without a row stops it before PublishedIndex is made again.
void Publish_index(dao::Database& master, const QString& publishedPath, const QString& selectrange);

}  // namespace core
