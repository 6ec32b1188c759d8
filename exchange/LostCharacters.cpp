#include "exchange/LostCharacters.h"

#include "core/Messages.h"
#include "dao/foreign/SelectInto.h"
#include "ui/Dialogs.h"

namespace exchange {

bool askLostCharacters(const dao::foreign::CharacterLoss& loss, const QString& kindText) {
    const QString text = core::Str(loss.values) + QStringLiteral(" value(s) hold characters that ") + kindText +
                         QStringLiteral(" cannot hold (it writes Windows-1252); each such character would be written as '?'.\r\n") +
                         QStringLiteral("The first is in record") + core::Str(loss.firstRow) + QStringLiteral(", field ") + loss.firstField +
                         QStringLiteral(": ") + loss.firstValue.left(60) + QStringLiteral("\r\n\r\n") +
                         QStringLiteral("Export anyway? (Text (CSV) keeps every character.)");
    return ui::MsgBox(text, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, QStringLiteral("Export process")) == ui::Answer::Yes;
}

}  // namespace exchange
