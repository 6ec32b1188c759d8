#pragma once
// A dialog handler for benchmark programs: nobody is at the keyboard, so every box is answered at
// once (with the answer set, else its default button), every input box gets the text set (else it is
// cancelled), and every other dialog is cancelled.

#include "ui/Dialogs.h"

#include <optional>

namespace bench {

class QuietDialogs : public ui::DialogHandler {
public:
    std::optional<ui::Answer> answer;
    std::optional<QString> input;

    ui::Answer messageBox(const ui::MessageRequest& request) override { return answer.value_or(request.defaultAnswer()); }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return input; }
    ui::FileResult fileDialog(const ui::FileRequest&) override { return {}; }
    ui::FontResult fontDialog(const QString&, const ui::FontChoice&) override { return {}; }
    ui::ColourResult colourDialog(const QString&, const QColor&) override { return {}; }
    bool printerDialog(QPrinter&) override { return false; }
    ui::FolderResult folderDialog(const QString&, const QString&) override { return {}; }
    bool startProgram(const QString&, const QStringList&, const QString&) override { return false; }
    bool openDocument(const QString&) override { return false; }
};

}  // namespace bench
