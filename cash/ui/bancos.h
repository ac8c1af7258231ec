#pragma once
// The bank account registry: an account is loaded by its access text, saved by its code, and
// deleted with its movements; "Extrato" opens the statement.

#include "common/ui/document.h"
#include "common/ui/fieldset.h"

#include <QWidget>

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
    void proposeCode();
    void loadAccount();
    // A code typed in B1 with nothing loaded: free, a new account may take it.
    void checkTypedCode();
    QString typedCode() const;
    void fillNumbers();

    ui::FieldSet m_f{this};
    ui::LoadedDocument m_doc{this};
    QLineEdit* m_hint = nullptr;
};

} // namespace cash
