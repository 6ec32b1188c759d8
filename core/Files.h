#pragma once
// Paths of the data and program folders.
//
// Folders are written ending in '/'. Files of those folders are found by name without regard to
// case, because the record-type rows and the program spell one file in more than one way
// ("Ravudod.mdb" and "RavUdod.mdb"); every window finds its files through findFile().

#include <QString>

namespace core {

// The path up to and including its last '/', or an empty text when it has none. With a non-zero
// flag the closing '/' is left off.
QString Get_path(const QString& path, int withoutSlash);

// The text after the last '/', or an empty text when the path has none. With a non-zero flag the
// text from its first '.' on is left off.
QString Get_file(const QString& path, int withoutExtension);

// The folder with a '/' added when it does not end in one.
QString withSlash(const QString& folder);

// The path of the file of that name in the folder: the existing file whose name matches without
// regard to case (the exact spelling first), else the folder and the name as given.
QString findFile(const QString& folder, const QString& name);

// A name that stays inside its folder: not empty, no folder in it, not "." or "..", nothing that
// is not printable. Names read from the record-type rows are joined to the data folder only then.
bool isPlainFileName(const QString& name);

}  // namespace core
