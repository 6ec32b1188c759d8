#pragma once
// Fresh data folders for tests. The databases are made once and copied for each caller, so a test
// gets exactly what Basemaker makes without waiting for it each time: once per test run when
// TALLYHOLD_TEST_TEMPLATE names a folder that Basemaker filled (data/ and program/, made by CTest's
// setup step), otherwise once per process with makeDataFolder.

#include <QString>

namespace basemaker {

// Copies a complete set of fresh databases into the folder (made when needed). False, with the
// reason in *error, when the set could not be made or a file could not be copied; a database
// already in the folder counts as a failure, since the caller asked for a fresh folder.
bool makeFixtureDataFolder(const QString& folder, QString* error = nullptr);
// The same for the program folder's databases.
bool makeFixtureProgramFolder(const QString& folder, QString* error = nullptr);

}  // namespace basemaker
