#pragma once
// The company record screen and the exchange-rate screen.

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace shell {

class CADEMPE : public QWidget {
    Q_OBJECT
public:
    explicit CADEMPE(QWidget* parent = nullptr);
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box(const QString& name) const;
    QComboBox* m_uf;
    QLineEdit* m_email;
    QLineEdit* m_barra;
};

class dolar : public QWidget {
    Q_OBJECT
public:
    explicit dolar(QWidget* parent = nullptr);
    void confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_rate;
};

} // namespace shell
