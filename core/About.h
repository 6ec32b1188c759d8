#pragma once
// The About box: the product, its maker and version, the program folder, and the user's own details
// (the single row of Masteruser), which published indexes and GEDCOM files name as their author.

#include <QDialog>

#include <array>

class QLineEdit;
class QPlainTextEdit;

namespace core {

class TallosMod;

class About : public QDialog {
    Q_OBJECT
public:
    explicit About(TallosMod& mod, QWidget* parent = nullptr);

    // The user-detail fields, in the order of the frame.
    static const std::array<const char*, 5>& userFields();

    void cmdUpdate_Click();   // "&UPDATE": writes the details into the Masteruser row

private:
    void buildControls();
    void Form_Load();
    QString valueOf(int field) const;

    TallosMod& m_mod;
    std::array<QWidget*, 5> m_boxes{};
};

// Shows the About box modally over the main window.
void showAbout(TallosMod& mod, QWidget* parent);

}  // namespace core
