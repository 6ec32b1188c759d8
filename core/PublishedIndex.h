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

// The table that a publish fills before it takes the place of PublishedIndex.
inline const QString kPendingPublishedIndex = QStringLiteral("PublishedIndexPending");

// Writes the published index at publishedPath from the master database: PublishedIndex is made
// afresh from the MasterIndex entries that selectrange (the text after "from Masterindex ", empty
// for all) picks, in its order, and the Author table holds exactly one row, the first Masteruser
// row. The new entries are written under a name of their own first; only when they are whole do
// they replace PublishedIndex, in one transaction with the Author row, so a publish that fails at
// any step leaves the previous published index as it was. Throws dao::DaoError, whose text never
// holds the published index's password.
void Publish_index(dao::Database& master, const QString& publishedPath, const QString& selectrange);

}  // namespace core
