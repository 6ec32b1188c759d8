/*
 * Joins the archive component's texts to the program's message boxes. Sizes and messages come from
 * the archive namespace; Cancel on the new-disk prompt sets the component's abort; a result code
 * with no message shows no box.
 */
#include "core/ZipShared.h"

#include "ui/Dialogs.h"

namespace core {

QString CalculateK(qint64 bytes) { return archive::CalculateK(bytes); }

void zipMain_Newdisk(archive::ZipComponent& zip, int DiskNumber) {
    if (ui::MsgBox(archive::newDiskPrompt(DiskNumber), ui::vbOKCancel) == ui::Answer::Cancel) zip.setAbort(true);
}

void HandleError(int ErrorCode, const QString& DoingWhat, archive::MessageStyle style, bool multidisk) {
    const auto message = archive::resultMessage(ErrorCode, DoingWhat, style, multidisk);
    if (!message) return;
    const int icon = message->icon == archive::MessageIcon::Exclamation ? ui::vbExclamation : ui::vbCritical;
    ui::MsgBox(message->text, ui::vbOKOnly + icon);
}

}  // namespace core
