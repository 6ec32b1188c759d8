#pragma once
// Files of a folder found by name without regard to case, as the programs find theirs, and files
// given their names only once they are complete.

#include <QDir>
#include <QString>

#include <functional>

namespace basemaker {

// The name under which a file of that name is in the folder, whatever the case of its letters;
// empty when there is none.
QString nameInFolder(const QDir& folder, const QString& name);
inline bool existsIgnoringCase(const QDir& folder, const QString& name) { return !nameInFolder(folder, name).isEmpty(); }

// Removes a file and its journal, ignoring failure.
void removeQuietly(const QString& path);

// The hidden name a file is made under before it gets its own.
QString partPathOf(const QDir& folder, const QString& name);

// What became of one file written through writeWhole.
enum class WriteResult { Written, AlreadyThere, Failed };

// Makes a file under a hidden temporary name through make(partPath) and gives it its name only when
// make returned normally, so that a failure or an interruption never leaves half a file that a later
// run would take for a finished one. Rename never replaces a file, so one that appeared meanwhile is
// kept and AlreadyThere returned. make reports a failure by throwing; its text goes to *detail.
WriteResult writeWhole(const QDir& folder, const QString& name, const std::function<void(const QString& partPath)>& make,
                       QString* detail);

}  // namespace basemaker
