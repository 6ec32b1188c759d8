#pragma once
// What the backup and restore windows of the main program and the archive tool Talzip share about
// the zip component: sizes in whole K, the prompt for the next disk of a split archive, and the
// message box for an operation's result code.

#include "zip/ZipComponent.h"
#include "zip/ZipTexts.h"

#include <QString>
#include <QtGlobal>

namespace core {

// The size in whole kilobytes, rounded down, with no blanks: 1023 gives "0K", 12300 gives "12K".
QString CalculateK(qint64 bytes);

// The handler of the component's new-disk event: asks for disk DiskNumber of the set (0 means the
// last disk) in a box with OK and Cancel under the program's title. Cancel sets the component's
// abort, so the running operation stops; OK lets it look for the volume again.
void zipMain_Newdisk(archive::ZipComponent& zip, int DiskNumber);

// Shows the message of a result code in a box under the program's title: the exclamation icon for
// 40, 50 and 190, the critical icon for the rest, and nothing at all for codes of 0 and below, 10,
// 30 and 140. DoingWhat is the operation word put into the texts that take one ("adding",
// "testing", ...). style picks whose wording the rows that differ take; multidisk picks the text of
// 150 (the component's multi-disk mode).
void HandleError(int ErrorCode, const QString& DoingWhat, archive::MessageStyle style, bool multidisk);

}  // namespace core
