#pragma once
// Indexnames: the master-index entries of one record (Selected_formcode, Selected_key of the
// module), listed in a grid over the master database; a highlighted entry is deleted with Del
// after the usual question. The list is read again each time the window becomes active.

#include <QDialog>

namespace datactl {
class DataControl;
}
namespace grid {
class Grid;
}

namespace core {

class TallosMod;

class Indexnames : public QDialog {
    Q_OBJECT
public:
    explicit Indexnames(TallosMod& mod, QWidget* parent = nullptr);
    ~Indexnames() override;

    grid::Grid* Grid1() const { return m_Grid1; }
    datactl::DataControl* Data1() const { return m_Data1; }

    // Reads the record's entries afresh; a failure shows its number and text titled "Shownames".
    void Form_Activate();

    // The SQL that lists a record's entries.
    static QString recordSource(const QString& formcode, int uniquekey);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectEvents();
    void Grid1_BeforeDelete(bool& cancel);
    void Grid1_Error(int dataError, int& response);

    TallosMod& m_mod;
    bool m_activating = false;           // a box shown from the activation re-activates the window
    grid::Grid* m_Grid1 = nullptr;
    datactl::DataControl* m_Data1 = nullptr;
};

}  // namespace core
