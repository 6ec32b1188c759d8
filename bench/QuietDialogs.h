#pragma once
// The one dialog handler of the benchmark programs: nobody is at the keyboard, so every box is
// answered at once (by `choose` when set, else with `answer` when set, else its default button),
// every input box gets the text set (or its own default text when `inputDefault`, else it is
// cancelled), and every other dialog is cancelled. `boxes` counts the boxes answered.

#include "ui/Dialogs.h"

#include <functional>
#include <optional>

namespace bench {

class QuietDialogs : public ui::DialogHandler {
public:
    std::function<ui::Answer(const ui::MessageRequest&)> choose;
    std::optional<ui::Answer> answer;
    std::optional<QString> input;
    bool inputDefault = false;
    int boxes = 0;

    ui::Answer messageBox(const ui::MessageRequest& request) override {
        ++boxes;
        if (choose) return choose(request);
        return answer.value_or(request.defaultAnswer());
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString& defaultText) override {
        if (inputDefault) return defaultText;
        return input;
    }
    ui::FileResult fileDialog(const ui::FileRequest&) override { return {}; }
    ui::FontResult fontDialog(const QString&, const ui::FontChoice&) override { return {}; }
    ui::ColourResult colourDialog(const QString&, const QColor&) override { return {}; }
    bool printerDialog(QPrinter&) override { return false; }
    ui::FolderResult folderDialog(const QString&, const QString&) override { return {}; }
    bool startProgram(const QString&, const QStringList&, const QString&) override { return false; }
    bool openDocument(const QString&) override { return false; }
};

}  // namespace bench
