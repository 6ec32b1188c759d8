#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace test {

void ScriptedDialogs::answerNext(ui::Answer answer) { m_script.push_back({Scripted::Answer, answer}); }
void ScriptedDialogs::inputNext(const QString& text) { m_script.push_back({Scripted::Text, ui::Answer::OK, text}); }
void ScriptedDialogs::cancelNext() { m_script.push_back({Scripted::Cancel}); }
void ScriptedDialogs::fileNext(const QString& path, int filterIndex) {
    Scripted s{Scripted::File};
    s.text = path;
    s.index = filterIndex;
    m_script.push_back(s);
}
void ScriptedDialogs::filesNext(const QStringList& paths) {
    Scripted s{Scripted::File};
    s.text = paths.value(0);
    s.texts = paths;
    m_script.push_back(s);
}
void ScriptedDialogs::folderNext(const QString& folder) {
    Scripted s{Scripted::Folder};
    s.text = folder;
    m_script.push_back(s);
}
void ScriptedDialogs::fontNext(const ui::FontChoice& font) {
    Scripted s{Scripted::Font};
    s.font = font;
    m_script.push_back(s);
}
void ScriptedDialogs::colourNext(const QColor& colour) {
    Scripted s{Scripted::Colour};
    s.colour = colour;
    m_script.push_back(s);
}
void ScriptedDialogs::printerNext(bool accept) {
    Scripted s{Scripted::Printer};
    s.accept = accept;
    m_script.push_back(s);
}

std::vector<ShownBox> ScriptedDialogs::shownOf(Shown kind) const {
    std::vector<ShownBox> out;
    for (const ShownBox& b : m_shown)
        if (b.kind == kind) out.push_back(b);
    return out;
}

bool ScriptedDialogs::take(const ShownBox& box, std::initializer_list<Scripted::Kind> fits, Scripted& out) {
    m_shown.push_back(box);
    if (onShown) onShown(box);
    if (m_script.empty()) {
        if (!m_allowUnscripted)
            ADD_FAILURE() << "Unscripted box: title \"" << box.title.toStdString() << "\", text \"" << box.text.toStdString() << "\"";
        return false;
    }
    Scripted next = m_script.front();
    for (Scripted::Kind k : fits) {
        if (next.kind == k) {
            m_script.pop_front();
            out = next;
            return true;
        }
    }
    ADD_FAILURE() << "The scripted answer does not fit the box titled \"" << box.title.toStdString() << "\", text \""
                  << box.text.toStdString() << "\"";
    m_script.pop_front();
    return false;
}

ui::Answer ScriptedDialogs::messageBox(const ui::MessageRequest& r) {
    ShownBox box{Shown::MessageBox, r.prompt, r.title, r.buttons, r.icon, r.defaultButton};
    box.details = r.details;
    Scripted s{Scripted::Answer};
    if (!take(box, {Scripted::Answer, Scripted::Cancel}, s)) return r.defaultAnswer();
    if (s.kind == Scripted::Cancel) s.answer = ui::Answer::Cancel;
    if (!r.answers().contains(s.answer))
        ADD_FAILURE() << "The box titled \"" << r.title.toStdString() << "\" has no button for the scripted answer "
                      << static_cast<int>(s.answer);
    return s.answer;
}

std::optional<QString> ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    ShownBox box{Shown::InputBox, prompt, title};
    box.defaultText = defaultText;
    Scripted s{Scripted::Cancel};
    if (!take(box, {Scripted::Text, Scripted::Cancel}, s) || s.kind == Scripted::Cancel) return std::nullopt;
    return s.text;
}

ui::FileResult ScriptedDialogs::fileDialog(const ui::FileRequest& r) {
    ShownBox box{r.save ? Shown::SaveFile : Shown::OpenFile, r.fileName, r.title};
    box.defaultText = r.filter;
    box.folder = r.initDir;
    ui::FileResult result;
    Scripted s{Scripted::Cancel};
    if (!take(box, {Scripted::File, Scripted::Cancel}, s) || s.kind == Scripted::Cancel) return result;
    result.cancelled = false;
    result.fileName = s.text;
    result.fileNames = s.texts.isEmpty() ? QStringList{s.text} : s.texts;
    if (!r.multiSelect && result.fileNames.size() > 1) ADD_FAILURE() << "several files chosen in a single-file dialog";
    result.filterIndex = s.index;
    result.readOnly = r.readOnly;
    return result;
}

ui::FontResult ScriptedDialogs::fontDialog(const QString& title, const ui::FontChoice& initial) {
    ShownBox box{Shown::Font, initial.name, title};
    ui::FontResult result;
    Scripted s{Scripted::Cancel};
    if (!take(box, {Scripted::Font, Scripted::Cancel}, s) || s.kind == Scripted::Cancel) return result;
    result.cancelled = false;
    result.font = s.font;
    return result;
}

ui::ColourResult ScriptedDialogs::colourDialog(const QString& title, const QColor& initial) {
    ShownBox box{Shown::Colour, initial.name(), title};
    ui::ColourResult result;
    Scripted s{Scripted::Cancel};
    if (!take(box, {Scripted::Colour, Scripted::Cancel}, s) || s.kind == Scripted::Cancel) return result;
    result.cancelled = false;
    result.colour = s.colour;
    return result;
}

bool ScriptedDialogs::printerDialog(QPrinter&) {
    ShownBox box{Shown::Printer, QString(), QStringLiteral("Print")};
    Scripted s{Scripted::Cancel};
    if (!take(box, {Scripted::Printer, Scripted::Cancel}, s) || s.kind == Scripted::Cancel) return false;
    return s.accept;
}

ui::FolderResult ScriptedDialogs::folderDialog(const QString& title, const QString& startFolder) {
    ShownBox box{Shown::Folder, startFolder, title};
    box.folder = startFolder;
    ui::FolderResult result;
    Scripted s{Scripted::Cancel};
    if (!take(box, {Scripted::Folder, Scripted::Cancel}, s) || s.kind == Scripted::Cancel) return result;
    result.cancelled = false;
    result.folder = s.text;
    return result;
}

bool ScriptedDialogs::startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    ShownBox box{Shown::StartProgram, program};
    box.arguments = arguments;
    box.folder = workingFolder;
    m_shown.push_back(box);
    return m_shellSucceeds;
}

bool ScriptedDialogs::openDocument(const QString& pathOrUrl) {
    m_shown.push_back(ShownBox{Shown::OpenDocument, pathOrUrl});
    if (m_realOpener) return ui::openWithDesktop(pathOrUrl);
    return m_shellSucceeds;
}

}  // namespace test
