#pragma once
// frmMigrate, the one window of the migration aid: the record types of the new set in the grid Gd,
// the folder of the version-1 installation, the folder of the version-2 set, and the run.

#include "Migrate/Engine.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;
class QFileSystemModel;

namespace datactl {
class DataControl;
}
namespace grid {
class Grid;
}

namespace migrate {

class frmMigrate : public QWidget, private Host {
    Q_OBJECT
public:
    explicit frmMigrate(QWidget* parent = nullptr);
    ~frmMigrate() override;

    Engine& engine() { return m_engine; }
    QString New_folder() const { return m_engine.New_folder; }
    // The folder shown in Dir1 (the version-1 installation).
    QString oldFolder() const { return m_oldFolder; }
    void setOldFolder(const QString& folder);

    // Event procedures.
    void Form_Load();
    void Ltolocation_Click();
    void cmdMIGRATE_Click();
    void cmdABORT_Click();
    void cmdEXIT_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectEvents();
    void Drive1_Change();
    void Dir1_Change();
    void openNewSet(const QString& folder);

    // Host
    void setStatus(const QString& text) override;
    void showCount(std::int32_t count) override;
    void setAbortEnabled(bool enabled) override;
    bool relativeTicked() const override;
    bool firstRow() override;
    bool nextRow() override;
    QString rowColumn(const QString& name) const override;
    void pumpEvents() override;

    Engine m_engine{*this};
    QString m_oldFolder;
    bool m_closeAfterRun = false;

    grid::Grid* Gd = nullptr;
    datactl::DataControl* Data1 = nullptr;
    QLineEdit* Status = nullptr;
    QCheckBox* chkRELATIVE = nullptr;
    QPushButton* cmdABORT = nullptr;
    QPushButton* cmdEXIT = nullptr;
    QPushButton* cmdMIGRATE = nullptr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QFileSystemModel* m_dirModel = nullptr;
    QListWidget* File1 = nullptr;
    QLabel* Lcount = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Ltolocation = nullptr;
};

}  // namespace migrate
