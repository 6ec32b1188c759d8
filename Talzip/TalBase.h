#pragma once
// The archive tool's module: the archive and file dialogs, the reading of a multi-file selection,
// and the shortening of status lines that are too wide for their panel.

#include <QString>

class QWidget;

namespace talzip {

// What SelectZipDialog asks an archive for.
enum ZipPurpose : int { PurposeOpen = 0, PurposeNew = 1, PurposeTest = 2, PurposeFix = 3, PurposeDelete = 4 };

// Asks for an archive file and returns its full path, or an empty text when the user cancels.
// New is a save dialog; the others are open dialogs. A name without an extension gets ".zip".
QString SelectZipDialog(int purpose);

// The multi-select open dialog for files to add or update, with the given title. Returns the raw
// selection: one full path, or the folder and then each name, every name after a NUL; empty when
// the dialog was cancelled.
QString SelectFilesDialog(const QString& title);

// How many files a raw selection names: the number of NULs in it, or 1 when it holds none.
qint64 CountSelectedFiles(const QString& selection);

// The full path of the n-th file (from 1) of a raw selection; empty when there is no such file.
QString GetSelectedFile(const QString& selection, qint64 n);

// The text s made narrow enough for widthTwips in the font of window, by putting "..." in place
// of its leading folders one at a time. The last form is returned even if it is still too wide.
QString ShortenPath(QString s, const QWidget& window, int widthTwips);

}  // namespace talzip
