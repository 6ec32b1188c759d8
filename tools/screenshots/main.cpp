// The screenshot tool: makes one picture of docs/ from its scene.
//
//   tallyhold_screenshots --list
//       the pictures it can make, one a line: the file name, a tab and what it shows
//   tallyhold_screenshots <picture> <data folder> <output.png>
//       adds a few people to the master index of the data folder (a fresh one from Basemaker), runs
//       the scene of that picture in it and saves what it shows
//
// scripts/screenshots runs it for every picture under a virtual display with a window manager.

#include "Scene.h"
#include "core/MasterIndex.h"
#include "core/TallosMod.h"
#include "ui/Dialogs.h"
#include "ui/Settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace screenshots {

namespace {

std::vector<Scene>& registry() {
    static std::vector<Scene> all;
    return all;
}

// Boxes take their default button and are written to the error output, so that a scene that
// meets an unexpected box says so; file dialogs are answered from the stage.
class SceneDialogs final : public ui::DialogHandler {
public:
    explicit SceneDialogs(Stage& stage) : m_stage(stage) {}
    ui::Answer messageBox(const ui::MessageRequest& r) override {
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(r.title), qPrintable(r.prompt));
        return r.defaultAnswer();
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    ui::FileResult fileDialog(const ui::FileRequest&) override {
        ui::FileResult result;
        result.fileName = m_stage.takeFileAnswer();
        result.cancelled = result.fileName.isEmpty();
        if (!result.cancelled) result.fileNames = QStringList{result.fileName};
        return result;
    }
    ui::FontResult fontDialog(const QString&, const ui::FontChoice&) override { return {}; }
    ui::ColourResult colourDialog(const QString&, const QColor&) override { return {}; }
    bool printerDialog(QPrinter&) override { return false; }
    ui::FolderResult folderDialog(const QString&, const QString&) override { return {}; }
    bool startProgram(const QString&, const QStringList&, const QString&) override { return false; }
    bool openDocument(const QString&) override { return false; }

private:
    Stage& m_stage;
};

// A few people in the master index, written the way the record windows write them.
bool addPeople(const QString& dataFolder) {
    struct Person {
        const char* forename;
        const char* surname;
        const char* year;
        const char* place;
        int born;
        const char* tag;
    };
    const Person people[] = {
        {"John", "SMITH", "1881", "Hull", 1846, "Forename"},
        {"Mary Ann", "SMITH", "1881", "Hull", 1850, "Wifeforename"},
        {"Patrick", "O'BRIEN", "1861", "Liverpool", 1825, "Forename"},
        {"Aoife", "D'ARCY", "1851", "Leeds", 1830, "Forename"},
        {"Thomas", "SMITH-JONES", "1901", "York", 1870, "Forename"},
    };
    core::TallosMod mod;
    mod.Data_folder = dataFolder;
    if (!mod.Open_master()) return false;
    std::int32_t key = 1000;
    for (const Person& p : people) {
        core::MasterEntry e;
        e.Familyref = e.Personalref = e.Maidenname = e.Relative = e.Age = QStringLiteral(" ");
        e.Forename = QString::fromUtf8(p.forename);
        e.Surname = QString::fromUtf8(p.surname);
        e.Participant = QStringLiteral("Census");
        e.Year = QString::fromLatin1(p.year);
        e.Place = QString::fromLatin1(p.place);
        e.County = QStringLiteral("YKS");
        e.CalculatedBirthYear = p.born;
        e.Uniquekey = ++key;
        e.Tag = QString::fromLatin1(p.tag);
        e.Sourcetype = QStringLiteral("Census");
        e.Formcode = QStringLiteral("C8");
        core::Write_master_entry(mod, e);
    }
    return true;
}

// The window as the screen shows it, with the frame a window manager drew round it.
QPixmap photograph(QWidget& window) {
    const QRect frame = window.frameGeometry();
    QPixmap shot;
    if (QScreen* screen = window.screen())
        shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    if (shot.isNull() || shot.width() < window.width()) shot = window.grab();  // no screen to read
    return shot;
}

int run(const QString& picture, const QString& dataFolder, const QString& output) {
    const Scene* scene = nullptr;
    for (const Scene& s : scenes())
        if (s.picture == picture) scene = &s;
    if (!scene) {
        std::fprintf(stderr, "No scene makes %s\n", qPrintable(picture));
        return 2;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "Cannot make a scratch folder: %s\n", qPrintable(work.errorString()));
        return 1;
    }
    // The user's own settings stay as they are.
    ui::setSettingsFolder(work.filePath(QStringLiteral("settings")));

    const QString folder = QDir(dataFolder).absolutePath() + QLatin1Char('/');
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "No data folder %s\n", qPrintable(folder));
        return 1;
    }
    bool saved = false;
    {
        // The scene's windows and module go with the stage, while its dialog handler is still in force.
        Stage stage(folder, work.path() + QLatin1Char('/'));
        ui::setDialogHandler(std::make_unique<SceneDialogs>(stage));
        QWidget* window = nullptr;
        if (!addPeople(folder))
            std::fprintf(stderr, "Cannot open the master database of %s\n", qPrintable(folder));
        else
            window = scene->stage(stage);
        if (!window) {
            std::fprintf(stderr, "The scene of %s made no window\n", qPrintable(picture));
        } else {
            if (!window->isVisible()) window->show();
            // Long enough for a window manager to map, place and decorate the window and for it to paint.
            QElapsedTimer shown;
            shown.start();
            while (window->windowHandle() && !window->windowHandle()->isExposed() && shown.elapsed() < 5000)
                Stage::wait(50);
            Stage::wait(1000);
            saved = photograph(*window).save(output, "PNG");
            if (!saved) std::fprintf(stderr, "Cannot write %s\n", qPrintable(output));
            window->close();
        }
    }
    ui::setDialogHandler(nullptr);
    return saved ? 0 : 1;
}

}  // namespace

void Stage::wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool addScene(const QString& picture, const QString& description, SceneFunction stage) {
    registry().push_back({picture, description, std::move(stage)});
    return true;
}

const std::vector<Scene>& scenes() { return registry(); }

}  // namespace screenshots

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // The list needs no display.
    if (args == QStringList{QStringLiteral("--list")}) {
        for (const auto& s : screenshots::scenes())
            std::printf("%s\t%s\n", qPrintable(s.picture), qPrintable(s.description));
        return 0;
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "Usage: tallyhold_screenshots --list\n"
                             "       tallyhold_screenshots <picture> <data folder> <output.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    return screenshots::run(args[0], args[1], args[2]);
}
