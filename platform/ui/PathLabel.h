#pragma once
// A label that shows a file or folder path whole where it fits and otherwise cut in the middle, so
// that its start (the drive or top folders) and its end (the folder or file that tells paths apart)
// both stay in view. The whole path is its tooltip. A word-wrapped label breaks the path over its
// lines at any character before it cuts anything.

#include <QLabel>

namespace ui {

class PathLabel : public QLabel {
    Q_OBJECT
public:
    explicit PathLabel(QWidget* parent = nullptr);
    // The text shown before the path ("Data folder: "), never cut.
    void setPrefix(const QString& prefix);
    void setPath(const QString& path);
    QString path() const { return m_path; }
    // The prefix and the whole path, as the label would read with room enough.
    QString fullText() const { return m_prefix + m_path; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPath();
    QString m_prefix;
    QString m_path;
};

}  // namespace ui
