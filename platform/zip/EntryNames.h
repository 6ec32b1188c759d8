#pragma once
// Stored entry names: matching them against the names and patterns of the files to process, and
// turning them into paths below an extract folder that cannot reach outside it.

#include <QString>
#include <QStringList>

#include <optional>

namespace archive::names {

// '\' and '/' both separate folders in a stored name.
QString withSlashes(QString name);

// Whole-name match where * stands for any run of characters and ? for one; letters match without
// regard to case once the pattern holds a wildcard, exactly otherwise.
bool matches(const QString& pattern, const QString& name);
bool hasWildcard(const QString& pattern);

// The path below the target folder that a stored name extracts to: separators made '/', empty and
// "." parts dropped. None for a name that is absolute, starts with a drive ("C:"), has a ".." part
// or names nothing. A folder entry keeps its trailing '/'.
std::optional<QString> safeRelativePath(const QString& stored);

// The lines of a files-to-process list (carriage returns or line feeds between names).
QStringList splitList(const QString& list);

}  // namespace archive::names
