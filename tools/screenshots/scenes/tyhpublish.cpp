// tyhPublish, the published-index viewer, on a published index of a few hundred entries: the
// master index of the data folder gets them and is published into a program folder the way the
// main program publishes, and the viewer starts in that folder.

#include "../Scene.h"
#include "Publish/frmPublish.h"
#include "basemaker/Basemaker.h"
#include "core/PublishedIndex.h"
#include "dao/Database.h"
#include "dao/Workspace.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

// Entries drawn from a few families, written into the master index and published into folder.
bool publishSample(const QString& dataFolder, const QString& programFolder) {
    if (!basemaker::makeProgramFolder(programFolder).failed().isEmpty()) return false;
    auto master = dao::OpenDatabase(dataFolder + QStringLiteral("Ruravar.mdb"));
    const char* const surnames[] = {"SMITH", "JONES", "O'BRIEN", "EVANS", "TAYLOR", "BROWN", "WILLIAMS", "HUGHES"};
    const char* const forenames[] = {"John", "Mary", "William", "Elizabeth", "Thomas", "Ann", "James", "Sarah", "George"};
    const char* const roles[] = {"Head", "Wife", "Son", "Daughter", "Groom", "Bride", "Deceased", "Child"};
    const char* const places[][2] = {{"Ashford", "Kent"}, {"Dover", "Kent"}, {"Cardiff", "Glamorgan"}, {"Swansea", "Glamorgan"},
                                     {"Bath", "Somerset"}, {"York", "Yorkshire"}, {"Hull", "Yorkshire"}};
    const char* const sources[] = {"Census 1851", "Census 1881", "Marriages", "Deaths", "Baptisms"};
    for (int i = 0; i < 300; ++i) {
        const int year = 1841 + (i * 7) % 60;
        const int age = (i * 13) % 80;
        master->Execute(QStringLiteral("INSERT INTO MasterIndex (Familyref, Personalref, Surname, Forename, Maidenname, Age, "
                                       "Participant, Year, CalculatedBirthYear, Place, County, Relative, Uniquekey, Tag, "
                                       "Sourcetype, Formcode) VALUES ('', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ', ?, 'Forename', ?, 'C8')"),
                        {QString::fromLatin1(surnames[(i * 5) % 8]), QString::fromLatin1(forenames[(i * 7) % 9]),
                         i % 6 == 1 ? QString::fromLatin1(surnames[(i * 3) % 8]) : QStringLiteral(" "), QString::number(age),
                         QString::fromLatin1(roles[(i * 3 + i / 8) % 8]), QString::number(year), year - age,
                         QString::fromLatin1(places[i % 7][0]), QString::fromLatin1(places[i % 7][1]), 100000 + i,
                         QString::fromLatin1(sources[(i * 3) % 5])});
    }
    master->Execute(QStringLiteral("UPDATE Masteruser SET Reguser = 'Margaret O''Brien'"));
    core::Publish_index(*master, programFolder + QStringLiteral("tyhPublisher.mdb"),
                        QStringLiteral("Where Formcode = 'C8' Order by Surname, Forename"));
    master->Close();
    return QDir::setCurrent(programFolder);
}

QWidget* viewerWithIndex(screenshots::Stage& stage) {
    QApplication::setApplicationName(QStringLiteral("tyhPublish"));
    if (!publishSample(stage.dataFolder(), stage.workFolder() + QStringLiteral("Program/"))) {
        std::fprintf(stderr, "Cannot make the published index\n");
        return nullptr;
    }
    auto& window = stage.keep(std::make_unique<publish::frmPublish>());
    window.resize(1100, 620);
    window.show();
    window.activateWindow();   // the first activation opens the index
    return &window;
}

const bool added = screenshots::addScene(QStringLiteral("tyhpublish.png"),
                                         QStringLiteral("tyhPublish, the published-index viewer, on a published index of 300 entries"),
                                         viewerWithIndex);

}  // namespace
