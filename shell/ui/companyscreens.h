#pragma once
// The company record screen and the exchange-rate screen.

#include "shell/core/company.h"

#include <QWidget>
#include <optional>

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
    // The record as read on opening; none when it could not be read (the file was locked).
    std::optional<Company> m_loaded;
};

class dolar : public QWidget {
    Q_OBJECT
public:
    explicit dolar(QWidget* parent = nullptr);
    void confirm();

private:
    QLineEdit* m_rate;
};

} // namespace shell
