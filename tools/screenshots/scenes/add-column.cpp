// The window that Edit, Add new Column opens over the general record window of the 1851 census,
// filled in for a column of the enumerator's remarks.

#include "../RecordScenes.h"
#include "records/Column.h"

#include <QLineEdit>
#include <QTest>

namespace {

QWidget* addColumn(screenshots::Stage& stage) {
    const screenshots::RecordScene scene = screenshots::openRecordScene(stage, QStringLiteral("C5"));
    if (!scene.records) return scene.main;
    auto* dialog = new records::Column(*scene.mod, scene.records);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    const std::pair<const char*, const char*> typed[] = {
        {"Text1(0)", "Remarks"}, {"Text1(1)", "50"}, {"Text1(2)", "Enumerator's remarks"}};
    for (const auto& [box, text] : typed)
        if (auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(box))) QTest::keyClicks(edit, QLatin1String(text));
    return scene.main;
}

const bool added = screenshots::addScene(QStringLiteral("add-column.png"),
                                         QStringLiteral("the Add a new column window over the 1851 census"), addColumn);

}  // namespace
