#pragma once
// frmStyles: the "Grid Styles" window, which changes the look of one grid while the user watches:
// the grid's font, the fonts and colours of odd and even rows, and alternating rows. It serves the
// general record window and the master index window; its Tag names the grid ("MS" the master
// index window's, anything else the grid of the window that opened it). Changes go to the grid's
// styles at once and reach a layout file only when the owner saves its layout.

#include "ui/Dialogs.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace grid {
class Grid;
}

namespace core {

struct ErrorInfo;

class frmStyles : public QDialog {
    Q_OBJECT
public:
    // Finds the grid a tag names; by default gridFor(owner, tag).
    using GridFinder = std::function<grid::Grid*(const QString& tag)>;

    explicit frmStyles(QWidget* owner, GridFinder finder = {});
    ~frmStyles() override;

    QString Tag;   // set by the caller before the window is shown

    // "MS": the grid of the master index window of owner's main window; anything else: the grid
    // named "Grid" among owner's children. Null when there is none.
    static grid::Grid* gridFor(QWidget* owner, const QString& tag);

    void Apply_Font();
    void Apply_Oddfont();
    void Apply_Evenfont();
    void Apply_oddcolour();
    void Apply_evencolour();

    void chkAlternate_Click();
    void cmdStandardFont_Click();
    void cmdOddFont_Click();
    void cmdEvenFont_Click();
    void cmdOddColour_Click();
    void cmdEvenColour_Click();
    void cmdOddFontColour_Click();
    void cmdEvenFontColour_Click();

    QString statusText() const;   // the status bar's first panel

private:
    void buildControls();
    void connectEvents();
    grid::Grid& target();
    // Runs one dialog button: hourglass, the dialog and what it applies, then the outcome in the
    // status bar ("Return  0, " after success, the error's number and text after a failure).
    void runButton(const std::function<void()>& body);
    void showOutcome(const ErrorInfo& outcome);

    QWidget* m_owner;
    GridFinder m_finder;
    ui::CommonDialog m_CommonDialog1;   // one dialog for every choice, as the owner's shared one
    QCheckBox* m_chkAlternate = nullptr;
    QLabel* m_status = nullptr;
    QStatusBar* m_StatusBar1 = nullptr;
};

}  // namespace core
