#pragma once
// Column: the "Add a new column" dialog of the general record window. It fills the module's
// new-column request (TallosMod::newcol): "Create Field" with the boxes' values, "Cancel", Esc and
// the close box with the Cancel values, whose size 0 means that no column was requested.

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class TallosMod;
}

namespace records {

class Column : public QDialog {
    Q_OBJECT
public:
    explicit Column(core::TallosMod& mod, QWidget* parent = nullptr);
    ~Column() override;

    // Fieldname, Fieldsize, Field Title, Default Value.
    QLineEdit* Text1(int index) const { return m_Text1.at(static_cast<size_t>(index)); }

    void chkDATE_Click();
    void Text1_LostFocus(int index);
    void cmdOK_Click();
    void cmdCANCEL_Click();

    // The size a Fieldsize text asks for: its number rounded to a whole number, at least 1 and at
    // most 255.
    static int requestedSize(const QString& text);

protected:
    void reject() override;   // Esc and the close box are Cancel
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fitTexts(QLabel* const (&notes)[3]);   // grows the help texts to what the font needs
    void connectEvents();

    core::TallosMod& m_mod;
    std::array<QLineEdit*, 4> m_Text1{};
    QCheckBox* m_chkDATE = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCANCEL = nullptr;
};

}  // namespace records
