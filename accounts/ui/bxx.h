#pragma once
// Settlement of an open account: days late, interest, amount paid, the bank account to post to;
// settle, alter or delete it, print the receipt. After each write it says so through
// accountsChanged(), so the search that opened it lists its own period again.

#include "accounts/ui/accountform.h"

namespace accounts {

class bxx : public AccountForm {
    Q_OBJECT
public:
    explicit bxx(QWidget* parent = nullptr);

    void confirma();
    void altera();
    void apaga();
    void imprimeRecibo();

signals:
    // An account was settled, altered or deleted.
    void accountsChanged();

protected:
    void load() override;

private:
    void leftPaid();
    void leftRate();
    void refused(const WriteOutcome& o);

    Money m_base;  // the amount paid before interest: as loaded, or as last typed in VP
    std::optional<StoredAccount> m_loaded;  // the account as read when the screen loaded it
};

} // namespace accounts
