#include "Publish/frmSelect.h"

#include "Publish/frmPublish.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace publish {

namespace {

struct Box {
    const char* label;
    const char* field;   // the box's tag
    int row;             // on the screen, from the top
};
constexpr Box kBoxes[6] = {
    {"Surname Like", "Surname", 0},       {"Fornames Like", "Forename", 1}, {"Place Like", "Place", 3},
    {"County Like", "County", 4},         {"Source Like", "Sourcetype", 5}, {"Maidenname Like", "Maidenname", 2},
};

}  // namespace

frmSelect::frmSelect(frmPublish& main)
    : QDialog(&main, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_main(main) {
    setObjectName(QStringLiteral("frmSelect"));
    setWindowTitle(QStringLiteral("Select"));
    setModal(false);
    buildControls();
    setHelpTopic(this, QStringLiteral("select"));
}

void frmSelect::buildControls() {
    setFixedSize(ui::TwipsRect{0, 0, 5400, 3960}.toPixels().size());
    for (int i = 0; i < 6; ++i) {
        const int top = 240 + kBoxes[i].row * 420;
        Label1[i] = ui::make<QLabel>(this, QStringLiteral("Label1(%1)").arg(i), {120, top, 1560, 315});
        Label1[i]->setText(QString::fromLatin1(kBoxes[i].label));
        Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Text1[i] = ui::make<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i), {1800, top, 3360, 315});
        Text1[i]->setProperty("Tag", QString::fromLatin1(kBoxes[i].field));
        Label1[i]->setBuddy(Text1[i]);
    }
    auto* hint = ui::make<QLabel>(this, QStringLiteral("Label2"), {120, 2820, 5160, 480});
    hint->setText(QStringLiteral("You can place wild cards anywhere in your search  text. Use the * character."));
    hint->setWordWrap(true);
    setLightYellowGround(hint);
    cmdSelect = ui::make<QPushButton>(this, QStringLiteral("cmdSelect"), {1800, 3390, 1800, 420});
    cmdSelect->setText(QStringLiteral("Select Now"));
    cmdSelect->setDefault(true);
    cmdSelect->setAutoDefault(true);
    connect(cmdSelect, &QPushButton::clicked, this, &frmSelect::cmdSelect_Click);
    // Boxes 0 to 4, then Select Now, then the maidenname box.
    QWidget* order[] = {Text1[0], Text1[1], Text1[2], Text1[3], Text1[4], cmdSelect, Text1[5]};
    for (int i = 0; i + 1 < 7; ++i) setTabOrder(order[i], order[i + 1]);
}

void frmSelect::cmdSelect_Click() {
    QList<QPair<QString, QString>> patterns;
    for (QLineEdit* box : Text1) patterns.append({box->property("Tag").toString(), box->text()});
    modPublish& module = m_main.module();
    const QString previous = module.Where_clause;
    module.Where_clause = whereClauseOf(patterns);
    // A condition the engine refuses is not kept, so that the next sort does not carry it.
    if (!m_main.Requery()) module.Where_clause = previous;
}

}  // namespace publish
