#pragma once
// The scenes of the screenshot tool: one picture of docs/ each.
//
// A scene is one source file under scenes/ (the build picks up every file there). It builds a
// program's window the way the program's main() does, on the fresh data folder the tool was given,
// drives it to the state the picture shows, and hands the window back; the tool shows it, waits for
// it to be drawn and saves it, frame and title included where a window manager draws them.
//
//     namespace {
//     QWidget* masterIndex(screenshots::Stage& stage) { ... return window; }
//     const bool added = screenshots::addScene("master-index.png", "the master index with a few people", masterIndex);
//     }

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace screenshots {

// What a scene works with, and what it keeps alive until its picture is taken.
class Stage {
public:
    Stage(QString dataFolder, QString workFolder) : m_dataFolder(std::move(dataFolder)), m_workFolder(std::move(workFolder)) {}

    // The fresh data folder (the current directory, ending in '/') with a few people in its master index.
    QString dataFolder() const { return m_dataFolder; }
    // A scratch folder of this run (ending in '/'), for archives and other files a scene makes.
    QString workFolder() const { return m_workFolder; }

    // The next file dialog the window opens is answered with this file (first in, first out);
    // without an answer a file dialog is cancelled. Message boxes take their default button.
    void answerFileDialog(const QString& file) { m_fileAnswers << file; }
    QString takeFileAnswer() { return m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.takeFirst(); }

    // Keeps an object (the module of the main program, a window) until the picture is saved.
    template <typename T>
    T& keep(std::unique_ptr<T> object) {
        T* raw = object.get();
        m_kept.push_back(std::shared_ptr<T>(std::move(object)));
        return *raw;
    }

    // Lets the event loop run for a while, so that timers fire and the window settles.
    static void wait(int milliseconds);

    // Objects are destroyed in the reverse order of keeping, windows before what they use.
    ~Stage() {
        while (!m_kept.empty()) m_kept.pop_back();
    }

private:
    QString m_dataFolder;
    QString m_workFolder;
    QStringList m_fileAnswers;
    std::vector<std::shared_ptr<void>> m_kept;
};

using SceneFunction = std::function<QWidget*(Stage&)>;

struct Scene {
    QString picture;      // the file name under docs/
    QString description;  // what it shows, for --list
    SceneFunction stage;
};

// Adds a scene to the tool; returns true so that a scene file can call it from a static initialiser.
bool addScene(const QString& picture, const QString& description, SceneFunction stage);

// Every scene, by picture name.
const std::vector<Scene>& scenes();

}  // namespace screenshots
