#pragma once
// The support page (opened in the desktop's browser) and the connection state.

#include <QWidget>

class QLabel;

namespace shell {

class msn : public QWidget {
    Q_OBJECT
public:
    explicit msn(QWidget* parent = nullptr);
    void openSupportPage();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* m_connection;
    bool m_opened = false;
};

} // namespace shell
