#pragma once
// The main window: company name, exchange rate, login, module keys, payables due today, exit.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace shell {

class INICIO : public QWidget {
    Q_OBJECT
public:
    explicit INICIO(QWidget* parent = nullptr);

    // The exit routine (Esc): counts the exit, shows the backup reminder when due, ends the program.
    void fefe();
    // One login attempt with the text of the password box.
    void login();
    // Counts the payables due today into TTC.
    void countPayables();
    // The maker's on-line chat page (setting suporte/chat) in the desktop's browser.
    void openChat();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void moduleKey(int key);
    void fillPermissionGrid();

    QLabel* m_nome;
    QLabel* m_user;
    QLabel* m_rate;
    QLabel* m_ttc;
    QLineEdit* m_site;
    QLineEdit* m_password;
    QPushButton* m_logar;
    QTableWidget* m_grid;
    QList<QLabel*> m_modules;
    QList<QLabel*> m_pictures;  // the modules' pictures, in the order of m_modules
    QLabel* m_ver;
    bool m_exiting = false;
};

} // namespace shell
