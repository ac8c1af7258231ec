#pragma once
// The bank account registry: an account is loaded by its access text, saved by its code, and
// deleted with its movements; "Extrato" opens the statement.

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace cash {

class BANCOS : public QWidget {
    Q_OBJECT
public:
    explicit BANCOS(QWidget* parent = nullptr);

    // Clears everything and proposes the next code.
    void limpa();
    // Clears the account's data fields (B1 and B2 stay).
    void limpa1();
    void grava();
    void apaga();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QLineEdit* box(const QString& name);
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& value);
    void proposeCode();
    void loadAccount();
    void fillNumbers();

    QMap<QString, QWidget*> m_fields;
    QLineEdit* m_hint = nullptr;
};

} // namespace cash
