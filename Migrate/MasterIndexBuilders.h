#pragma once
// The migration's connection to the new master database and the dispatch of each copied record to
// the index builder of its form code. The builders themselves come with the master index of the
// migration; until then Master_index writes no entries.

#include <QString>

#include <memory>

namespace dao {
class Database;
class Recordset;
}  // namespace dao

namespace migrate {

class Engine;

struct NewMaster {
    NewMaster();
    ~NewMaster();
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<dao::Recordset> rsMasterIndex;
    std::unique_ptr<dao::Recordset> rsControl;
};

// Opens the new folder's Ruravar.mdb with its MasterIndex and Control tables; 3024 when it is missing.
void Open_new_master(Engine& engine);
// Closes what Open_new_master opened; never fails.
void Close_master(Engine& engine);
// Writes the master-index entries of the record on which the run's rsNew stands.
void Master_index(Engine& engine, const QString& cd);

}  // namespace migrate
