#pragma once
// Start-up: single instance, the program's date locale, the first user, then the main window.

#include <QDialog>
#include <QWidget>

class QLineEdit;

namespace shell {

class VERI : public QWidget {
    Q_OBJECT
public:
    explicit VERI(QWidget* parent = nullptr);
    // Runs the start-up; true when the main window is shown and the program goes on.
    bool start();
    // Opened through the screen registry, it runs the start-up instead of showing itself.
    void setVisible(bool visible) override;
};

// Settles the data folder before anything opens it: an interrupted save recorded in another
// folder ends the start; database files laid out here before and now missing are named and
// created again only when the user says so; then every missing installation file is laid out.
// False when the program must end.
bool prepareDataFolder();

// Asked when the users file holds no user: the first user's name and password (twice); that
// user gets every permission text.
class PrimeiroUsuario : public QDialog {
    Q_OBJECT
public:
    explicit PrimeiroUsuario(QWidget* parent = nullptr);
    void save();

private:
    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_again;
};

} // namespace shell
