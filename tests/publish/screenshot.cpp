// Saves a picture of the viewer's main window on a published index of a few hundred entries:
//   tyhpublish_screenshot <picture.png>
// The index is made in a temporary folder the way the main program publishes it. Run it under a
// display (xvfb-run) so the window is drawn as a desktop would draw it.

#include "Publish/frmPublish.h"
#include "basemaker/Basemaker.h"
#include "core/PublishedIndex.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "ui/Settings.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// A master index of entries drawn from a few families, published into folder's tyhPublisher.mdb.
bool publishSample(const QString& folder) {
    const QString data = folder + QStringLiteral("Data/");
    const QString program = folder + QStringLiteral("Program/");
    // If either folder maker reports any failed item, nothing is published.
    if (!basemaker::makeDataFolder(data).failed().isEmpty() || !basemaker::makeProgramFolder(program).failed().isEmpty()) return false;
    auto master = dao::OpenDatabase(data + QStringLiteral("Ruravar.mdb"));
    const char* const surnames[] = {"SMITH", "JONES", "O'BRIEN", "EVANS", "TAYLOR", "BROWN", "WILLIAMS", "HUGHES"};
    const char* const forenames[] = {"John", "Mary", "William", "Elizabeth", "Thomas", "Ann", "James", "Sarah", "George"};
    const char* const roles[] = {"Head", "Wife", "Son", "Daughter", "Groom", "Bride", "Deceased", "Child"};
    const char* const places[][2] = {{"Ashford", "Kent"}, {"Dover", "Kent"}, {"Cardiff", "Glamorgan"}, {"Swansea", "Glamorgan"},
                                     {"Bath", "Somerset"}, {"York", "Yorkshire"}, {"Hull", "Yorkshire"}};
    const char* const sources[] = {"Census 1851", "Census 1881", "Marriages", "Deaths", "Baptisms"};
    // Every pick uses a step that is coprime with its array size. For example, (i*5)%8 visits all
    // 8 surnames in each run of 8 rows.
    for (int i = 0; i < 300; ++i) {
        // Years run from 1841 to 1900 and ages from 0 to 79. For i=10 the year is 1841+70%60=1851,
        // the age is 130%80=50 and the birth year is 1801.
        const int year = 1841 + (i * 7) % 60;
        const int age = (i * 13) % 80;
        // Every sixth row (i%6==1) gets a maiden name, and the rest get " ". Uniquekey runs from 1
        // to 300.
        master->Execute(QStringLiteral("INSERT INTO MasterIndex (Familyref, Personalref, Surname, Forename, Maidenname, Age, "
                                       "Participant, Year, CalculatedBirthYear, Place, County, Relative, Uniquekey, Tag, "
                                       "Sourcetype, Formcode) VALUES ('', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ', ?, 'Forename', ?, 'C8')"),
                        {QString::fromLatin1(surnames[(i * 5) % 8]), QString::fromLatin1(forenames[(i * 7) % 9]),
                         i % 6 == 1 ? QString::fromLatin1(surnames[(i * 3) % 8]) : QStringLiteral(" "), QString::number(age),
                         QString::fromLatin1(roles[(i * 3 + i / 8) % 8]), QString::number(year), year - age,
                         QString::fromLatin1(places[i % 7][0]), QString::fromLatin1(places[i % 7][1]), i + 1,
                         QString::fromLatin1(sources[(i * 3) % 5])});
    }
    // The apostrophe is doubled to escape it inside the SQL string literal.
    master->Execute(QStringLiteral("UPDATE Masteruser SET Reguser = 'Margaret O''Brien'"));
    core::Publish_index(*master, program + QStringLiteral("tyhPublisher.mdb"), QStringLiteral("Order by Surname, Forename"));
    master->Close();
    // The result is false if the viewer's current folder cannot be set to the program folder.
    return QDir::setCurrent(program);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tyhPublish"));
    if (argc != 2) {
        std::fprintf(stderr, "Usage: tyhpublish_screenshot <picture.png>\n");
        return 2;
    }
    // The path is resolved now, before publishSample changes the current folder. Otherwise a
    // relative argument would land in the temporary folder.
    const QString picture = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    // The viewer's settings go into this temporary folder, which is removed when main returns.
    QTemporaryDir folder;
    ui::setSettingsFolder(folder.path());
    // path() has no trailing slash, but publishSample appends names directly, so one is added
    // here.
    if (!publishSample(folder.path() + QLatin1Char('/'))) {
        std::fprintf(stderr, "could not make the published index\n");
        return 1;
    }
    publish::frmPublish w;
    w.resize(1100, 620);
    w.show();
    w.activateWindow();
    // The code stays 1 unless the timer runs and the save succeeds.
    int code = 1;
    // The capture waits 1.5 seconds so the window can activate and draw. It grabs the screen area
    // of the frame, decorations included.
    QTimer::singleShot(1500, [&] {
        QPixmap shot = w.screen()->grabWindow(0, w.frameGeometry().x(), w.frameGeometry().y(), w.frameGeometry().width(),
                                              w.frameGeometry().height());
        // If the screen grab is empty or narrower than the widget, only the widget's own rendering
        // is used.
        if (shot.isNull() || shot.width() < w.width()) shot = w.grab();
        code = shot.save(picture, "PNG") ? 0 : 1;
        QApplication::quit();
    });
    // exec returns once the timer callback calls quit.
    QApplication::exec();
    return code;
}
