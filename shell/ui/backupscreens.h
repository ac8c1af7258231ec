#pragma once
// The backup screen and the backup reminder.

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace shell {

class AUTO : public QWidget {
    Q_OBJECT
public:
    explicit AUTO(QWidget* parent = nullptr);
    void runBackup();

protected:

private:
    QLabel* m_count;
    QLabel* m_where;
    int m_total = 0;  // not reset between two runs of one opening
};

class avisabac : public QDialog {
    Q_OBJECT
public:
    explicit avisabac(QWidget* parent = nullptr);
    void saveReminder();

private:
    QComboBox* m_days;
};

} // namespace shell
