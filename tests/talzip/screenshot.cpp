// Saves a picture of the archive tool's main window with an archive listed:
//   talzip_screenshot <archive> <picture.png>
// Run it under a display (xvfb-run) so the window is drawn as a desktop would draw it.

#include "Talzip/frmMain.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

// Answers the one open dialog with the archive given on the command line.
class OneArchive final : public ui::DialogHandler {
public:
    explicit OneArchive(QString archive) : m_archive(std::move(archive)) {}
    ui::Answer messageBox(const ui::MessageRequest& r) override {
        std::fprintf(stderr, "%s\n", qPrintable(r.prompt));
        return r.defaultAnswer();
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    ui::FileResult fileDialog(const ui::FileRequest&) override {
        ui::FileResult result;
        result.cancelled = false;
        result.fileName = m_archive;
        return result;
    }
    ui::FontResult fontDialog(const QString&, const ui::FontChoice&) override { return {}; }
    ui::ColourResult colourDialog(const QString&, const QColor&) override { return {}; }
    bool printerDialog(QPrinter&) override { return false; }
    ui::FolderResult folderDialog(const QString&, const QString&) override { return {}; }
    bool startProgram(const QString&, const QStringList&, const QString&) override { return false; }
    bool openDocument(const QString&) override { return false; }

private:
    QString m_archive;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talzip"));
    if (argc != 3) {
        std::fprintf(stderr, "Usage: talzip_screenshot <archive> <picture.png>\n");
        return 2;
    }
    const QString archive = QString::fromLocal8Bit(argv[1]);
    const QString picture = QString::fromLocal8Bit(argv[2]);
    ui::setDialogHandler(std::make_unique<OneArchive>(archive));
    talzip::useDesignFonts();
    talzip::frmMain w;
    w.show();
    int code = 1;
    QTimer::singleShot(500, [&] {
        w.findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
        QTimer::singleShot(500, [&] {
            // The whole window as the screen shows it, its frame and title included where there is one.
            QPixmap shot = w.screen()->grabWindow(0, w.frameGeometry().x(), w.frameGeometry().y(),
                                                  w.frameGeometry().width(), w.frameGeometry().height());
            if (shot.isNull() || shot.width() < w.width()) shot = w.grab();
            code = shot.save(picture, "PNG") ? 0 : 1;
            QApplication::quit();
        });
    });
    QApplication::exec();
    return code;
}
