#pragma once
// frmImpTbls: the table chooser of the import window ("Import Tables"). Lists the tables of the
// chosen source (or the worksheets of a workbook) and hides itself when one is clicked; the import
// window reads the chosen name and releases it.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;

namespace exchange {

class frmImpTbls : public QDialog {
    Q_OBJECT
public:
    explicit frmImpTbls(QWidget* parent = nullptr);

    // Lists the tables: connect "Access" opens the file as one of our own databases, any other
    // connect string through its back end. Tables flagged as system objects are left out. A file
    // that cannot be opened or whose tables cannot all be listed raises the engine's error.
    void Form_Load(const QString& databaseName, const QString& connect);
    // Lists names made elsewhere (the worksheets of a workbook).
    void listNames(const QStringList& names);

    void lstTables_Click();
    QString chosen() const { return m_chosen; }

    QListWidget* lstTables() const { return m_lstTables; }
    QLabel* Label1() const { return m_Label1; }
    QLabel* labFileandPath() const { return m_labFileandPath; }

private:
    QListWidget* m_lstTables = nullptr;
    QLabel* m_Label1 = nullptr;
    QLabel* m_labFileandPath = nullptr;
    QString m_chosen;
};

}  // namespace exchange
