#pragma once
// The Squeezer's window: the data folder, a Compact button and the report, one line a database.

#include <QWidget>

class QTreeWidget;

namespace ui {
class PathLabel;
}

namespace squeezer {

class frmSqueezer : public QWidget {
    Q_OBJECT
public:
    explicit frmSqueezer(const QString& folder, QWidget* parent = nullptr);

    void cmdCompact_Click();

private:
    void buildControls();
    void showFiles();

    QString m_folder;
    ui::PathLabel* m_folderLabel = nullptr;
    QTreeWidget* m_list = nullptr;
};

}  // namespace squeezer
