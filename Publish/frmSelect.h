#pragma once
// The select dialog: six boxes of patterns, each matched with Like against one field; Select Now
// shows the entries that match every box that is not blank, in the current sort order. Closing it
// hides it, so its boxes are there again the next time.

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace publish {

class frmPublish;

class frmSelect : public QDialog {
    Q_OBJECT
public:
    explicit frmSelect(frmPublish& main);

    void cmdSelect_Click();
    QLineEdit* box(int index) const { return Text1[index]; }

private:
    void buildControls();

    frmPublish& m_main;
    std::array<QLineEdit*, 6> Text1{};
    std::array<QLabel*, 6> Label1{};
    QPushButton* cmdSelect = nullptr;
};

}  // namespace publish
