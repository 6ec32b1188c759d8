#pragma once
// frmGenmap: the mapping export ("Link to Genmap UK"), shown modeless by the master index window's
// "GenMap UK" command. Run Export writes the Year, Place and County of the caller's selection into
// a dBase IV table for the outside mapping program; Run Genmap starts that program and closes the
// window. The program's path is kept in the settings (section Utility, value Genmap), saved only
// when the user picks it with the dialog.
//
// The record database and table are copied from the current Control row when the window is made:
// it stays open beside other windows, which move that row.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QLabel;
class QStatusBar;

namespace core {
class TallosMod;
}

namespace exchange {

class frmGenmap : public QDialog {
    Q_OBJECT
public:
    explicit frmGenmap(core::TallosMod& mod, QWidget* parent = nullptr);
    ~frmGenmap() override;

    QString Selectrange;   // the caller's selection, set between making and showing the window

    void txtdBasepath_Click();
    void TxtpathtoGenMap_Click();
    void cmdRUN_Click();
    void cmdGenmap_Click();

    static const QString kCaption;
    static const QString kDefaultProgram;
    // The dBase file that a run writes for the path in the box: the path's folder and its name
    // without extension, with ".dbf".
    static QString dbfFileFor(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void Run_export(const QString& path);
    void setStatus(const QString& text);

    QString m_database;   // the record database and table, as they were when the window was made
    QString m_table;

    QLineEdit* m_TxtpathtoGenMap = nullptr;
    QLineEdit* m_txtdBasepath = nullptr;
    QPushButton* m_cmdRun = nullptr;
    QPushButton* m_cmdGenmap = nullptr;
    QStatusBar* m_StatusBar1 = nullptr;
    QLabel* m_panel1 = nullptr;
};

}  // namespace exchange
