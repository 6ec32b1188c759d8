#pragma once
// The viewer's two about windows: frmAuthor (who published the index, from the Author row) and
// frmTallyhold (the product, with a button to its home page). Each is made afresh when asked for
// after the user has closed it.

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace publish {

class frmPublish;

class frmAuthor : public QDialog {
    Q_OBJECT
public:
    explicit frmAuthor(frmPublish& main);

private:
    void buildControls();
    void Form_Load();

    frmPublish& m_main;
    std::array<QLabel*, 5> labAuthor{};
};

class frmTallyhold : public QDialog {
    Q_OBJECT
public:
    explicit frmTallyhold(QWidget* owner);

    void cmdUrl_Click();

private:
    void buildControls();
};

}  // namespace publish
