#pragma once
// The sort dialog: the fields not yet chosen on the left, the chosen keys ("<field> Asc" or
// "<field> Desc") on the right in the order chosen; Sort Now orders the entries on show by them,
// keeping the current selection. Closing it hides it, so its lists are there again next time.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace publish {

class frmPublish;

class dlgSort : public QDialog {
    Q_OBJECT
public:
    explicit dlgSort(frmPublish& main);

    void cmdAddAsc_Click();
    void cmdAddDesc_Click();
    void cmdRemove_Click();
    void cmdSort_Click();

private:
    void buildControls();
    void Form_Load();
    void addKey(const QString& direction);

    frmPublish& m_main;
    QListWidget* lstFrom = nullptr;
    QListWidget* lstTo = nullptr;
    QPushButton* cmdAddAsc = nullptr;
    QPushButton* cmdAddDesc = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdSort = nullptr;
};

}  // namespace publish
