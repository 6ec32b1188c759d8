#pragma once
// Texts that the backup windows and the archive tool build from the zip component's results:
// sizes in K, the new-disk prompt and the message of a result code.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace archive {

// The size in whole kilobytes with no blanks: 1023 gives "0K", 12300 gives "12K".
QString CalculateK(qint64 bytes);

// "Please insert disk #2 of the set.", or for disk 0 "Please insert the last disk of the set.".
QString newDiskPrompt(int DiskNumber);

enum class MessageIcon { Exclamation, Critical };

// Whose wording a result message takes: the main program's backup and restore windows, or the
// archive tool, whose rows for 110, 160, 290, 300 and 310 read differently.
enum class MessageStyle { MainProgram, ArchiveTool };

struct ResultMessage {
    QString text;
    MessageIcon icon;
};

// The message for a result code, with doing (the operation word, "adding", "testing", ...) put in
// where the text takes it. No message for codes of 0 and below, 10, 30 and 140. multidisk picks the
// wording of 150.
std::optional<ResultMessage> resultMessage(int code, const QString& doing, MessageStyle style, bool multidisk);

}  // namespace archive
