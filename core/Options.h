#pragma once
// The settings window: edits the settings row of the master database (function-key texts, date
// display parts, name capitals, caption title, toolbar place), the certificate screen font, and
// the display titles of the record types. Shown modeless by the toolbar's Options button.
//
// The title and the toolbar place show at once on the main window; "&Save and Exit" writes the row,
// "E&xit" drops what was edited and puts the caption and the toolbar back as the row has them.

#include <QDate>
#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace datactl {
class DataControl;
}
namespace grid {
class Grid;
}

namespace core {

class TallosMod;
class frmMain;

class Options : public QDialog {
    Q_OBJECT
public:
    Options(TallosMod& mod, frmMain* main, QWidget* parent = nullptr);
    ~Options() override;

    // The date the sample shows; tests give their own.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    void Show_Date();
    void cmdSave_Click();   // "&Save and Exit"
    void cmdExit_Click();   // "E&xit"

    // The date presets: day part, separator, month part, year part.
    struct DatePreset {
        const char* letter;   // as Optdate holds it
        const char* caption;
        const char* day;
        const char* delim;
        const char* month;
        const char* year;
    };
    static const std::array<DatePreset, 4>& datePresets();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void connectEvents();
    void Form_Load();
    void showSettingsRow();
    void SSTab1_Click(int tab);
    void Optdate_Click(int index);
    void fitSourcesColumn();
    void Optplace_Click(int index);
    void txtTitle_Change(const QString& text);
    void cmdFont_Click();
    void cmdDefault_Click();
    void Form_Unload();

    TallosMod& m_mod;
    frmMain* m_main;
    QTabWidget* m_tabs = nullptr;
    std::array<QLineEdit*, 12> m_Text1{};
    std::array<QRadioButton*, 4> m_Optdate{};
    QLabel* m_sample = nullptr;
    // The hidden labels that hold the date parts and the toolbar place until they are saved.
    QLabel* m_day = nullptr;
    QLabel* m_delim = nullptr;
    QLabel* m_month = nullptr;
    QLabel* m_year = nullptr;
    QLabel* m_place = nullptr;
    std::array<QCheckBox*, 2> m_Check1{};
    QLineEdit* m_title = nullptr;
    std::array<QRadioButton*, 4> m_Optplace{};
    datactl::DataControl* m_sources = nullptr;
    grid::Grid* m_grid = nullptr;
    bool m_saved = false;
    bool m_unloaded = false;
};

}  // namespace core
