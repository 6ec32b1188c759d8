#include "Migrate/MasterIndexBuilders.h"

#include "Migrate/Engine.h"
#include "core/Files.h"
#include "dao/Database.h"
#include "dao/Workspace.h"

namespace migrate {

NewMaster::NewMaster() = default;
NewMaster::~NewMaster() = default;

void Open_new_master(Engine& engine) {
    NewMaster& m = engine.master;
    m.db = dao::OpenDatabase(core::findFile(engine.New_folder, QStringLiteral("Ruravar.mdb")));
    m.rsMasterIndex = m.db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    m.rsControl = m.db->OpenRecordset(QStringLiteral("Control"), dao::dbOpenDynaset);
}

void Close_master(Engine& engine) {
    NewMaster& m = engine.master;
    m.rsMasterIndex.reset();
    m.rsControl.reset();
    m.db.reset();
}

void Master_index(Engine&, const QString&) {}

}  // namespace migrate
