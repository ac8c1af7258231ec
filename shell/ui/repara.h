#pragma once
// The repair and compaction screen.

#include <QStringList>
#include <QWidget>

class QListWidget;
class QProgressBar;

namespace shell {

class REPARA : public QWidget {
    Q_OBJECT
public:
    explicit REPARA(QWidget* parent = nullptr);
    void repairAll();
    void repairSelected();

private:
    void showProcessed(const QStringList& names);
    QListWidget* m_files;
    QListWidget* m_done;
    QProgressBar* m_progress;
    QStringList m_listed;  // the file list as it was when the screen opened
};

} // namespace shell
