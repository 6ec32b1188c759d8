#pragma once
// Message boxes, input boxes and the common dialogs, all behind one replaceable handler.
//
// Window code calls MsgBox(), InputBox() and CommonDialog with the Windows constants and answers,
// so it reads like the procedures it implements. What actually appears on the screen is decided by
// the installed DialogHandler: the Qt one shows real widgets, and tests install one that records
// each box and returns scripted answers.

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace ui {

// Button sets, icons and default buttons; add them together as the style of MsgBox.
enum : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The answer of a box: the number of the button pressed.
enum class Answer : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

enum class Buttons : int { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class Icon : int { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };

// One message box as it is shown.
struct MessageRequest {
    QString prompt;
    QString title;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    int defaultButton = 1;      // 1, 2 or 3: which of the box's buttons is the default
    QString details;            // shown only when asked for (the box's details button); empty: none

    static MessageRequest fromStyle(const QString& prompt, int style, const QString& title);
    QList<Answer> answers() const;        // the buttons of the box, left to right
    Answer defaultAnswer() const;         // the answer of the default button
};

// One entry of a dialog filter: its text and its patterns ("Databases", {"*.mdb"}).
struct FilterEntry {
    QString text;
    QStringList patterns;
};

// Splits a filter of the form "Text|pattern|Text|pattern" (patterns separated by ';').
QList<FilterEntry> parseFilter(const QString& filter);
// The same filter as Qt's file dialogs take it: "Text (pattern pattern);;...".
QString qtFilter(const QString& filter);

struct FileRequest {
    bool save = false;
    QString title;
    QString filter;             // "Text|pattern|..."
    int filterIndex = 1;        // 1-based
    QString initDir;
    QString fileName;
    QString defaultExt;
    bool showReadOnly = false;  // the "Open as read-only" box
    bool readOnly = false;
    bool multiSelect = false;   // Open: several files may be chosen at once
};

struct FileResult {
    bool cancelled = true;
    QString fileName;           // full path (the first, when several were chosen)
    QStringList fileNames;      // every file chosen, full paths
    int filterIndex = 1;
    bool readOnly = false;
};

struct FontChoice {
    QString name = QStringLiteral("MS Sans Serif");
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    QColor colour = Qt::black;
};

struct FontResult {
    bool cancelled = true;
    FontChoice font;
};

struct ColourResult {
    bool cancelled = true;
    QColor colour;
};

struct FolderResult {
    bool cancelled = true;
    QString folder;
};

// Everything that puts a box or dialog in front of the user, or hands something to the desktop.
class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    virtual Answer messageBox(const MessageRequest& request) = 0;
    // The text typed, or nothing when the box was cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // An input box whose text is masked as it is typed (a password); the same as inputBox otherwise.
    virtual std::optional<QString> passwordBox(const QString& prompt, const QString& title) { return inputBox(prompt, title, QString()); }
    virtual FileResult fileDialog(const FileRequest& request) = 0;
    virtual FontResult fontDialog(const QString& title, const FontChoice& initial) = 0;
    virtual ColourResult colourDialog(const QString& title, const QColor& initial) = 0;
    // Lets the user choose and set up a printer; false when cancelled.
    virtual bool printerDialog(QPrinter& printer) = 0;
    virtual FolderResult folderDialog(const QString& title, const QString& startFolder) = 0;
    // Starts a program without waiting for it; false when it could not be started.
    virtual bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) = 0;
    // Opens a document or web address with the desktop's default program.
    virtual bool openDocument(const QString& pathOrUrl) = 0;
};

// The handler in force. The Qt handler is installed until someone installs another.
DialogHandler& dialogHandler();
// Installs a handler and returns the previous one; nullptr puts the Qt handler back.
std::unique_ptr<DialogHandler> setDialogHandler(std::unique_ptr<DialogHandler> handler);

// The title of boxes that are shown without one (the program's title).
void setAppTitle(const QString& title);
QString appTitle();

// The width in pixels a window needs so that a window manager's title bar shows the title in full
// beside its buttons.
int widthForTitle(const QString& title);
// Makes a dialog at least widthForTitle(its title) wide; a message box or input box sized by its
// text alone would have its title cut short.
void fitTitle(QWidget* dialog);

Answer MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
// The same box with details behind its details button, out of the way of its one-line prompt.
Answer MsgBoxWithDetails(const QString& prompt, const QString& details, int style = vbOKOnly, const QString& title = QString());
// The text typed, or an empty text on Cancel.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());
// An input box with no default text that masks what is typed; an empty text on Cancel.
QString PasswordBox(const QString& prompt, const QString& title = QString());

// Thrown by a CommonDialog method when the user cancels and CancelError is set.
struct CancelError {
    int number = 32755;
    QString description = QStringLiteral("Cancel was selected.");
};

// The common dialog control: set the properties, call a Show method, read the properties back.
class CommonDialog {
public:
    QString DialogTitle;
    QString Filter;
    int FilterIndex = 1;
    QString InitDir;
    QString FileName;
    QString FileTitle;          // the chosen file's name without its folder
    QString DefaultExt;
    bool ShowReadOnlyBox = false;
    bool ReadOnlyChecked = false;
    bool CancelError = false;
    QString FontName = QStringLiteral("MS Sans Serif");
    double FontSize = 8;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    QColor Color = Qt::black;

    // Each returns false when cancelled (or throws CancelError when CancelError is set).
    // ShowOpen and ShowSave change the current directory to the chosen file's folder.
    bool ShowOpen();
    bool ShowSave();
    bool ShowFont();
    bool ShowColor();
    bool ShowPrinter(QPrinter& printer);

private:
    bool showFile(bool save);
    bool cancelled();
};

// Starts a program by file name without waiting; false when it cannot be started.
bool StartProgram(const QString& program, const QStringList& arguments = {}, const QString& workingFolder = QString());
// Opens a file or a web address with the desktop's default program ("Open" verb).
bool OpenDocument(const QString& pathOrUrl);

// Hands a file or web address to the desktop's opener (xdg-open) without waiting for it: the opener
// may stay as long as the program it starts. When the opener cannot be found, or reports that it
// could not open the file or address, a box says so, naming the file or address and what is
// missing. False when the opener could not be started at all.
bool openWithDesktop(const QString& pathOrUrl);
// The one line of that box for the opener's exit code (xdg-open's: 2 no such file, 3 no program for
// it, 4 the program failed); -1 when the opener itself is missing. What the opener wrote to its
// error output goes behind the box's details button.
QString cannotOpenText(const QString& pathOrUrl, int openerExitCode);

// The name the program proposes in a save dialog for a file made from a text such as a window's
// title: the characters a file name may not hold (folder separators, the characters other systems
// refuse, control characters) become "-", blanks and dots at the ends are dropped, and the extension
// (with its dot) is added. An empty result proposes the fallback name instead.
QString proposedFileName(const QString& text, const QString& extension, const QString& fallback);

}  // namespace ui
