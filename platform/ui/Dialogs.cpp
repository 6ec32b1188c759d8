/*
 * Turns window code's style numbers and filter strings into requests and sends every box, dialog,
 * program start and document open through one handler. That handler is held in a function-local
 * static: it starts out as the Qt one, and setDialogHandler swaps it. The Qt handler shows modal
 * Qt dialogs parented to the active window, each widened to its title through fitTitle, either at
 * once or when it is first shown. CommonDialog copies its properties into a request, calls the
 * handler, and writes the result back into those properties; on cancel it returns false or throws
 * CancelError. openWithDesktop runs xdg-open without waiting, keeps the end of its error output,
 * and shows a box when it exits with a failure code.
 */
#include "ui/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QSpacerItem>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace ui {

// Example: vbYesNo + vbQuestion + vbDefaultButton2 = 292. Then 292 & 7 = 4 gives YesNo, 292 & 0x70
// = 32 gives Question, and (292 & 0x300) >> 8 = 1 gives defaultButton 2.
MessageRequest MessageRequest::fromStyle(const QString& prompt, int style, const QString& title) {
    MessageRequest r;
    r.prompt = prompt;
    r.title = title;
    int buttons = style & 0x7;
    // The three low bits can also hold 6 or 7, which are not button sets; those show a plain OK
    // box.
    r.buttons = buttons <= 5 ? static_cast<Buttons>(buttons) : Buttons::OK;
    int icon = style & 0x70;
    // These bits give 0 to 112 in steps of 16, and 80, 96 and 112 name no icon.
    r.icon = (icon == 16 || icon == 32 || icon == 48 || icon == 64) ? static_cast<Icon>(icon) : Icon::None;
    // Bits 8 and 9 give 0 to 3, so defaultButton is 1 to 4. vbDefaultButton3 on a YesNo box gives
    // 3, which the check below turns into 1.
    int defaultButton = (style & 0x300) >> 8;
    r.defaultButton = defaultButton + 1;
    // A default beyond the box's last button falls back to the first, as on Windows.
    if (r.defaultButton > r.answers().size()) r.defaultButton = 1;
    return r;
}

// The order is the box's left-to-right order, and defaultButton indexes into it. The last return
// is reached only for a value outside the six enumerators.
QList<Answer> MessageRequest::answers() const {
    switch (buttons) {
    case Buttons::OK: return {Answer::OK};
    case Buttons::OKCancel: return {Answer::OK, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::OK};
}

Answer MessageRequest::defaultAnswer() const {
    const auto list = answers();
    int i = defaultButton - 1;
    // answers() is never empty, so front() is a valid fallback for a defaultButton set out of
    // range.
    return (i >= 0 && i < list.size()) ? list[i] : list.front();
}

// Example: "Databases|*.mdb; *.accdb|All|*.*" gives {"Databases", {"*.mdb", "*.accdb"}} and
// {"All", {"*.*"}}. An empty filter gives no entries, and empty patterns between semicolons are
// skipped.
QList<FilterEntry> parseFilter(const QString& filter) {
    QList<FilterEntry> entries;
    const QStringList parts = filter.split('|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        FilterEntry e;
        e.text = parts[i];
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) e.patterns << p.trimmed();
        entries << e;
    }
    // A lone text without a pattern is taken as its own pattern.
    if (parts.size() % 2 == 1 && !parts.last().isEmpty()) entries << FilterEntry{parts.last(), {parts.last()}};
    return entries;
}

// Example: "Databases|*.mdb|All|*.*" gives "Databases (*.mdb);;All (*.*)". An empty filter gives
// an empty string.
QString qtFilter(const QString& filter) {
    QStringList out;
    for (const FilterEntry& e : parseFilter(filter)) {
        // A text that already ends in its patterns in brackets, "Databases (Gen*.mdb)", shows them once.
        const QString patterns = QStringLiteral("(%1)").arg(e.patterns.join(' '));
        // Only the test trims the text; the text is kept as it came.
        out << (e.text.trimmed().endsWith(patterns) ? e.text : QStringLiteral("%1 %2").arg(e.text, patterns));
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

// Only reached by a cast value outside Answer would the fallback to Ok apply.
QMessageBox::StandardButton standardButton(Answer a) {
    switch (a) {
    case Answer::OK: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(Icon icon) {
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    // Exclamation has no Qt counterpart of that name; Qt's Warning icon is the nearest.
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Each method blocks in its own event loop until the user closes the dialog. A null active window
// leaves the dialog top-level.
class QtDialogHandler final : public DialogHandler {
public:
    Answer messageBox(const MessageRequest& r) override {
        QMessageBox box(messageIcon(r.icon), r.title, r.prompt, QMessageBox::NoButton, QApplication::activeWindow());
        QList<QPair<QAbstractButton*, Answer>> buttons;
        // Pairs each added button with its answer so the clicked button can be mapped back. The
        // order follows answers(), so button index i is answer i.
        for (Answer a : r.answers()) buttons << qMakePair(static_cast<QAbstractButton*>(box.addButton(standardButton(a))), a);
        // The index relies on defaultButton lying between 1 and the number of answers, which
        // fromStyle ensures.
        box.setDefaultButton(static_cast<QPushButton*>(buttons[r.defaultButton - 1].first));
        if (!r.details.isEmpty()) box.setDetailedText(r.details);
        // A message box already has its layout, so fitTitle widens it here, before exec.
        fitTitle(&box);
        box.exec();
        for (const auto& [button, answer] : buttons)
            if (box.clickedButton() == button) return answer;
        // Closed without a button (Escape): Cancel where the box has one, else its only answer.
        const auto list = r.answers();
        if (list.contains(Answer::Cancel)) return Answer::Cancel;
        // For example, a one-button OK box answers OK, and a YesNo box answers its default button.
        return list.size() == 1 ? list.front() : r.defaultAnswer();
    }

    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        fitTitle(&dialog);
        // Returning nothing on Cancel keeps cancel apart from an accepted empty text.
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue();
    }

    std::optional<QString> passwordBox(const QString& prompt, const QString& title) override {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setTextEchoMode(QLineEdit::Password);
        fitTitle(&dialog);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue();
    }

    FileResult fileDialog(const FileRequest& r) override {
        // nameFilters() afterwards holds one entry per ";;" part of qtFilter's output, so a
        // 1-based filterIndex maps onto it directly.
        QFileDialog dialog(QApplication::activeWindow(), r.title, r.initDir, qtFilter(r.filter));
        dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(r.save ? QFileDialog::AnyFile : r.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (!r.defaultExt.isEmpty()) dialog.setDefaultSuffix(r.defaultExt);
        const QStringList filters = dialog.nameFilters();
        // An out-of-range index leaves the dialog's own first filter selected.
        if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dialog.selectNameFilter(filters[r.filterIndex - 1]);
        if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
        FileResult result;
        // Without this assignment, result keeps cancelled = true from its default.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
        result.cancelled = false;
        result.fileNames = dialog.selectedFiles();
        result.fileName = result.fileNames.front();
        // indexOf gives -1 when the selected filter is not in the list, and qMax turns that into
        // 1.
        result.filterIndex = qMax(1, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
        // The value is passed back unchanged from the request; this dialog does not change it.
        result.readOnly = r.readOnly;
        return result;
    }

    FontResult fontDialog(const QString& title, const FontChoice& initial) override {
        QFont font(initial.name);
        // A zero or negative size opens the dialog at 8 points.
        font.setPointSizeF(initial.size > 0 ? initial.size : 8);
        font.setBold(initial.bold);
        font.setItalic(initial.italic);
        font.setUnderline(initial.underline);
        font.setStrikeOut(initial.strikethru);
        bool ok = false;
        QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow(), title);
        FontResult result;
        if (!ok) return result;
        result.cancelled = false;
        // The font dialog has no colour choice, so the initial colour is carried through.
        result.font = {chosen.family(), chosen.pointSizeF(), chosen.bold(), chosen.italic(),
                       chosen.underline(), chosen.strikeOut(), initial.colour};
        return result;
    }

    ColourResult colourDialog(const QString& title, const QColor& initial) override {
        QColor c = QColorDialog::getColor(initial, QApplication::activeWindow(), title);
        ColourResult result;
        // getColor returns an invalid colour when the dialog is cancelled.
        if (!c.isValid()) return result;
        result.cancelled = false;
        result.colour = c;
        return result;
    }

    bool printerDialog(QPrinter& printer) override {
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    }

    FolderResult folderDialog(const QString& title, const QString& startFolder) override {
        // An empty string means the dialog was cancelled.
        QString folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, startFolder);
        FolderResult result;
        if (folder.isEmpty()) return result;
        result.cancelled = false;
        result.folder = folder;
        return result;
    }

    bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override {
        return QProcess::startDetached(program, arguments, workingFolder);
    }

    bool openDocument(const QString& pathOrUrl) override { return openWithDesktop(pathOrUrl); }
};

// Created on first use and replaced only by setDialogHandler, so it always holds a handler.
std::unique_ptr<DialogHandler>& installed() {
    static std::unique_ptr<DialogHandler> handler = std::make_unique<QtDialogHandler>();
    return handler;
}

QString& titleOfApp() {
    static QString title;
    return title;
}

}  // namespace

DialogHandler& dialogHandler() { return *installed(); }

std::unique_ptr<DialogHandler> setDialogHandler(std::unique_ptr<DialogHandler> handler) {
    // Replacing a null argument keeps installed() non-null, which dialogHandler's dereference
    // depends on.
    if (!handler) handler = std::make_unique<QtDialogHandler>();
    // After the swap, handler holds the previous handler, and the caller takes ownership of it.
    std::swap(installed(), handler);
    return handler;
}

void setAppTitle(const QString& title) { titleOfApp() = title; }

QString appTitle() {
    // Until setAppTitle is called with a non-empty title, boxes use the application name.
    return titleOfApp().isEmpty() ? QCoreApplication::applicationName() : titleOfApp();
}

int widthForTitle(const QString& title) {
    // Title bars set their text in the bold of the desktop font; the room for the window's icon and
    // its three buttons is put at four button widths.
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Example: a title 200 px wide in a font 16 px high needs 200 + 4 * (16 + 12) = 312 px.
    return metrics.horizontalAdvance(title) + 4 * (metrics.height() + 12);
}

namespace {

// Widens a dialog to its title through its layout, which would otherwise fix a narrower size.
void widenToTitle(QWidget* dialog) {
    const int wanted = widthForTitle(dialog->windowTitle());
    // The spacer goes in a new last row and spans every column. qMax keeps the span at least 1 for
    // an empty grid.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        // A message box fixes its own size from its layout: a strut across the layout widens it.
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      qMax(1, grid->columnCount()));
    } else if (auto* box = qobject_cast<QBoxLayout*>(dialog->layout());
               box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
        box->addStrut(wanted);   // an input box's column of prompt, text and buttons
    } else {
        // Never lowers a minimum width that is already larger.
        dialog->setMinimumWidth(qMax(dialog->minimumWidth(), wanted));
    }
    // Activating the layout recomputes its size constraints, so the width test below sees the new
    // minimum.
    if (dialog->layout()) dialog->layout()->activate();
    if (dialog->width() < wanted) dialog->resize(wanted, dialog->height());
}

// Some dialogs (the input box) make their layout only as they are shown.
class TitleFitter final : public QObject {
public:
    using QObject::QObject;
    // Works once: on the first Show it removes itself and widens the dialog. It returns false so
    // the Show event still reaches the dialog.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            widenToTitle(static_cast<QWidget*>(watched));
            // deleteLater, because the object is still inside its own eventFilter call.
            deleteLater();
        }
        return false;
    }
};

}  // namespace

// A dialog with a layout is widened at once; one without is widened when it is first shown.
void fitTitle(QWidget* dialog) {
    if (dialog->layout()) {
        widenToTitle(dialog);
        return;
    }
    // Parented to the dialog, so the filter is destroyed with a dialog that is never shown.
    dialog->installEventFilter(new TitleFitter(dialog));
}

Answer MsgBox(const QString& prompt, int style, const QString& title) {
    // An empty title falls back to appTitle(), here and in the three functions below.
    return dialogHandler().messageBox(MessageRequest::fromStyle(prompt, style, title.isEmpty() ? appTitle() : title));
}

Answer MsgBoxWithDetails(const QString& prompt, const QString& details, int style, const QString& title) {
    MessageRequest request = MessageRequest::fromStyle(prompt, style, title.isEmpty() ? appTitle() : title);
    request.details = details;
    return dialogHandler().messageBox(request);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    // value_or makes Cancel and an accepted empty text both return an empty string.
    return dialogHandler().inputBox(prompt, title.isEmpty() ? appTitle() : title, defaultText).value_or(QString());
}

QString PasswordBox(const QString& prompt, const QString& title) {
    return dialogHandler().passwordBox(prompt, title.isEmpty() ? appTitle() : title).value_or(QString());
}

// Callers return this result: false, or never returns when CancelError is set.
bool CommonDialog::cancelled() {
    if (CancelError) throw ui::CancelError{};
    return false;
}

// Defaults: the title "Open" or "Save As", and the current directory when InitDir is empty.
bool CommonDialog::showFile(bool save) {
    FileRequest r;
    r.save = save;
    r.title = DialogTitle.isEmpty() ? (save ? QStringLiteral("Save As") : QStringLiteral("Open")) : DialogTitle;
    r.filter = Filter;
    r.filterIndex = FilterIndex;
    r.initDir = InitDir.isEmpty() ? QDir::currentPath() : InitDir;
    r.fileName = FileName;
    r.defaultExt = DefaultExt;
    r.showReadOnly = ShowReadOnlyBox;
    r.readOnly = ReadOnlyChecked;
    FileResult result = dialogHandler().fileDialog(r);
    if (result.cancelled) return cancelled();
    QFileInfo info(result.fileName);
    // Example: with DefaultExt ".txt", "/home/u/notes" becomes "/home/u/notes.txt". "data.csv"
    // keeps its suffix. Open is never changed.
    if (save && info.suffix().isEmpty() && !DefaultExt.isEmpty())
        info.setFile(result.fileName + '.' + (DefaultExt.startsWith('.') ? DefaultExt.mid(1) : DefaultExt));
    // FileName always ends as an absolute path, and FileTitle as the bare name.
    FileName = info.absoluteFilePath();
    FileTitle = info.fileName();
    FilterIndex = result.filterIndex;
    ReadOnlyChecked = result.readOnly;
    // The file dialog leaves the process in the chosen file's folder.
    QDir::setCurrent(info.absolutePath());
    return true;
}

bool CommonDialog::ShowOpen() { return showFile(false); }
bool CommonDialog::ShowSave() { return showFile(true); }

bool CommonDialog::ShowFont() {
    // Brace order follows FontChoice's fields: name, size, bold, italic, underline, strikethru,
    // colour.
    FontChoice initial{FontName, FontSize, FontBold, FontItalic, FontUnderline, FontStrikethru, Color};
    FontResult result = dialogHandler().fontDialog(DialogTitle.isEmpty() ? QStringLiteral("Font") : DialogTitle, initial);
    if (result.cancelled) return cancelled();
    FontName = result.font.name;
    FontSize = result.font.size;
    FontBold = result.font.bold;
    FontItalic = result.font.italic;
    FontUnderline = result.font.underline;
    FontStrikethru = result.font.strikethru;
    // The Qt handler passes the colour through unchanged, so Color keeps its value there.
    Color = result.font.colour;
    return true;
}

bool CommonDialog::ShowColor() {
    ColourResult result = dialogHandler().colourDialog(DialogTitle.isEmpty() ? QStringLiteral("Color") : DialogTitle, Color);
    if (result.cancelled) return cancelled();
    Color = result.colour;
    return true;
}

bool CommonDialog::ShowPrinter(QPrinter& printer) {
    // The printer dialog writes the chosen settings into printer itself; nothing is copied back
    // here.
    if (!dialogHandler().printerDialog(printer)) return cancelled();
    return true;
}

bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    // An empty folder means the current directory at the time of the call.
    return dialogHandler().startProgram(program, arguments, workingFolder.isEmpty() ? QDir::currentPath() : workingFolder);
}

bool OpenDocument(const QString& pathOrUrl) { return dialogHandler().openDocument(pathOrUrl); }

namespace {

// The opener's argument: a local file as its path, anything else as the address.
QString openerArgument(const QString& pathOrUrl) {
    const QUrl url = QUrl::fromUserInput(pathOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile);
    return url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
}

bool isWebAddress(const QString& pathOrUrl) {
    // A plain path has no scheme, so it is never taken as a web address.
    const QString scheme = QUrl(pathOrUrl).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace

// Example: ("plan.odt", 3) gives "The system cannot open plan.odt: no program that opens ODT files
// is installed."
QString cannotOpenText(const QString& pathOrUrl, int openerExitCode) {
    QString missing;
    const QString suffix = QFileInfo(pathOrUrl).suffix().toUpper();
    switch (openerExitCode) {
    case -1:
        missing = QStringLiteral("the desktop's opener, xdg-open, is not installed");
        break;
    case 2:
        missing = QStringLiteral("the file does not exist");
        break;
    case 3:
        if (isWebAddress(pathOrUrl))
            missing = QStringLiteral("no web browser is installed");
        else if (!suffix.isEmpty())
            missing = QStringLiteral("no program that opens %1 files is installed").arg(suffix);
        else
            missing = QStringLiteral("no program that opens this kind of file is installed");
        break;
    // Covers 1, 4 and any other non-zero code.
    default:
        missing = QStringLiteral("the program that opens it failed");
        break;
    }
    return QStringLiteral("The system cannot open %1: %2.").arg(pathOrUrl, missing);
}

// Returns once xdg-open has started. Its exit is handled later in the finished handler, so true
// does not mean the file opened.
bool openWithDesktop(const QString& pathOrUrl) {
    const QString title = QStringLiteral("Cannot open");
    // Searches PATH; empty when xdg-open is not found.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        MsgBox(cannotOpenText(pathOrUrl, -1), vbExclamation, title);
        return false;
    }
    // No parent: a viewer still open when the program ends is left running, not killed with it.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({openerArgument(pathOrUrl)});
    // Only error output is kept; standard output is discarded.
    process->setStandardOutputFile(QProcess::nullDevice());
    // The program the opener starts may write to the same error output for as long as it runs: it
    // is read as it comes, and only its end kept for the box.
    auto errors = std::make_shared<QByteArray>();
    // The shared buffer outlives this function and is used by both lambdas. Using process as the
    // context ends both connections when it is deleted.
    QObject::connect(process, &QProcess::readyReadStandardError, process, [process, errors] {
        constexpr int kKept = 2000;
        errors->append(process->readAllStandardError());
        // Keeps the last 2000 bytes: after 2500 bytes arrive, the first 500 are dropped.
        if (errors->size() > kKept) errors->remove(0, errors->size() - kKept);
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, pathOrUrl, title, errors](int code, QProcess::ExitStatus status) {
                         // The process is deleted on every exit. A crash or exit code 0 shows no
                         // box.
                         process->deleteLater();
                         if (status != QProcess::NormalExit || code == 0) return;
                         // Picks up error output that was not yet delivered by
                         // readyReadStandardError.
                         errors->append(process->readAllStandardError());
                         MsgBoxWithDetails(cannotOpenText(pathOrUrl, code), QString::fromLocal8Bit(*errors).trimmed(),
                                           vbExclamation, title);
                     });
    process->start();
    // If the process fails to start, it is deleted here, and the box gives the same text as a
    // missing opener.
    if (!process->waitForStarted()) {
        delete process;
        MsgBox(cannotOpenText(pathOrUrl, -1), vbExclamation, title);
        return false;
    }
    return true;
}

// Example: (" Sales: Q1/Q2. ", ".pdf", "Report.pdf") becomes " Sales- Q1-Q2. ", then "Sales-
// Q1-Q2", and returns "Sales- Q1-Q2.pdf".
QString proposedFileName(const QString& text, const QString& extension, const QString& fallback) {
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(text.size());
    // Each refused or control character is replaced one for one, so the length stays the same
    // before trimming.
    for (const QChar c : text) name += (c.category() == QChar::Other_Control || refused.contains(c)) ? QLatin1Char('-') : c;
    while (!name.isEmpty() && (name.front().isSpace() || name.front() == QLatin1Char('.'))) name.remove(0, 1);
    while (!name.isEmpty() && (name.back().isSpace() || name.back() == QLatin1Char('.'))) name.chop(1);
    // A text of only blanks, dots or nothing yields the fallback as given, without the extension
    // added.
    return name.isEmpty() ? fallback : name + extension;
}

}  // namespace ui
