#pragma once
// The source navigator: a small tool window showing the record types of the pressed toolbar group
// as option buttons. Choosing one closes the navigator and opens that record type's window.

#include <QWidget>

#include <functional>

class QGroupBox;

namespace core {

class TallosMod;
class WindowFactory;

class frmNav : public QWidget {
    Q_OBJECT
public:
    // isPressed tells whether the toolbar button of a group key is pressed.
    frmNav(TallosMod& mod, const WindowFactory& windows, std::function<bool(const QString&)> isPressed,
           QWidget* parent = nullptr);

    QString frm;       // the window to open when the navigator unloads; empty opens nothing
    QString navcode;   // the form code chosen

    // The group keys, in the order the pressed button is looked for (the last pressed one wins).
    static const QStringList& groupKeys();
    // The window that shows a form code, or empty when no choice has that code.
    static QString windowFor(const QString& code);

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Activate();
    void Option_Click(const QString& code, const QString& window);
    void Form_Unload();

    TallosMod& m_mod;
    const WindowFactory& m_windows;
    std::function<bool(const QString&)> m_isPressed;
    bool m_choosing = false;
};

}  // namespace core
