#pragma once
// frmcolfeatures: the "Column Features" window, in which the user changes the title, default value,
// alignments and switches of any column of a record grid. The list holds the record table's fields
// (those of a copy of the data control's recordset, without the keys and flags the program keeps);
// Apply writes the chosen column at once. The changes reach a layout file only when the owner
// saves its layout.

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace datactl {
class DataControl;
}
namespace grid {
class Column;
class Grid;
}  // namespace grid

namespace core {

class frmcolfeatures : public QDialog {
    Q_OBJECT
public:
    frmcolfeatures(grid::Grid& grid, datactl::DataControl& data, QWidget* parent = nullptr);
    ~frmcolfeatures() override;

    void Form_Load();
    void Build_list1();
    void List1_Click();
    void cmdSave_Click();   // Apply

    QString chosenName() const { return m_chosen; }

    // The check boxes, in order: Visible, Locked, Wraptext, Allow focus, Allow Resizing.
    enum Switch { chkVisible, chkLocked, chkWrap, chkFocus, chkResize };

private:
    void buildControls();
    void connectEvents();
    grid::Column* chosenColumn() const;   // null when the layout has no column of that name

    grid::Grid& m_grid;
    datactl::DataControl& m_data;
    QString m_chosen;

    QListWidget* m_List1 = nullptr;
    QLineEdit* m_txtTitle = nullptr;
    QLineEdit* m_txtDefault = nullptr;
    std::array<QRadioButton*, 3> m_optTitle{};   // Left, Centre, Right
    std::array<QRadioButton*, 3> m_optData{};
    std::array<QCheckBox*, 5> m_chk{};
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdExit = nullptr;
};

}  // namespace core
