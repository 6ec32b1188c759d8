// The person picker as a baptism record's mother button opens it: the mother's references and
// names filled from the row, the maiden-name box shown, and the status bar showing the master-index
// entry that already holds her personal reference.

#include "../Scene.h"
#include "core/Family.h"
#include "core/MasterIndex.h"
#include "core/TallosMod.h"

#include <QApplication>
#include <QLineEdit>

namespace {

QWidget* personPicker(screenshots::Stage& stage) {
    QApplication::setApplicationName(QStringLiteral("TallosII"));
    auto& mod = stage.keep(std::make_unique<core::TallosMod>());
    mod.End_program = [] {};
    mod.Data_folder = stage.dataFolder();
    if (!mod.Open_master()) return nullptr;
    mod.Open_settings();

    // Her marriage, already indexed with her personal reference.
    core::MasterEntry e;
    e.Familyref = QStringLiteral("OBR-12");
    e.Personalref = QStringLiteral("OBR-12.3");
    e.Surname = QStringLiteral("O'BRIEN");
    e.Forename = QStringLiteral("Mary Ellen");
    e.Maidenname = QStringLiteral(" ");
    e.Participant = QStringLiteral("Bride");
    e.Year = QStringLiteral("1848");
    e.Place = QStringLiteral("Tenterden");
    e.County = QStringLiteral("KEN");
    e.Relative = QStringLiteral(" ");
    e.CalculatedBirthYear = 1826;
    e.Age = QStringLiteral("22");
    e.Uniquekey = 900001;
    e.Tag = QStringLiteral("WifeName");
    e.Sourcetype = QStringLiteral("Marriage");
    e.Formcode = QStringLiteral("CM");
    core::Write_master_entry(mod, e);

    auto& picker = stage.keep(std::make_unique<core::Family>(mod));
    picker.familyBox()->setText(QStringLiteral("BAK-07"));
    picker.personalBox()->setText(QStringLiteral("OBR-12.3"));
    picker.forenameBox()->setText(QStringLiteral("Mary Ellen"));
    picker.surnameBox()->setText(QStringLiteral("baker"));
    picker.maidennameBox()->setText(QStringLiteral("o'brien"));
    picker.showMaidenname(true);
    return &picker;
}

const bool added = screenshots::addScene(QStringLiteral("person-picker.png"),
                                         QStringLiteral("the person picker of a baptism's mother, with her entry found in the master index"),
                                         personPicker);

}  // namespace
