#pragma once
// A settled account and the reversal of its settlement: the account opens again for the amount
// that was paid. Leaving it with "&Volta" is said through leftBack().

#include "accounts/ui/accountform.h"

#include <optional>

namespace accounts {

class BX : public AccountForm {
    Q_OBJECT
public:
    explicit BX(QWidget* parent = nullptr);

    void estornar();

signals:
    // The user went back without reversing.
    void leftBack();

protected:
    void load() override;

private:
    void leftPaid();
    void leftRate();

    std::optional<StoredAccount> m_loaded;  // the account as shown, for the reversal's check
};

} // namespace accounts
