#pragma once
// A genuine Jet file as one of the engine's read-only foreign databases: what OpenDatabase gives for
// a version-1 installation's .mdb, so that the import reads its tables like any other source. The
// tables are the file's user tables, their fields with the engine's types and sizes, and rows read
// forward from the file as they are asked for. Nothing is ever written (3027).

#include "dao/foreign/ForeignDatabase.h"

namespace jet {

// path: the Jet file. A file that is not one raises 3343.
std::unique_ptr<dao::foreign::ForeignDatabase> openAsForeign(const QString& path);

// Makes openAsForeign the engine's reader of genuine Jet files; every program calls it at start-up.
void registerJetFiles();

}  // namespace jet
