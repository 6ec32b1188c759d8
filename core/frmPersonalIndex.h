#pragma once
// frmPersonalIndex: every personal reference in the master index with the name it was given,
// in order of reference; opened from Username's "..." button. Read only.

#include <QDialog>

namespace datactl {
class DataControl;
}
namespace grid {
class Grid;
}

namespace core {

class TallosMod;

class frmPersonalIndex : public QDialog {
    Q_OBJECT
public:
    explicit frmPersonalIndex(TallosMod& mod, QWidget* parent = nullptr);
    ~frmPersonalIndex() override;

    grid::Grid* Grid1() const { return m_Grid1; }

    static const QString kRecordSource;

private:
    void buildControls();
    void Form_Load();

    TallosMod& m_mod;
    grid::Grid* m_Grid1 = nullptr;
    datactl::DataControl* m_Data1 = nullptr;
};

}  // namespace core
