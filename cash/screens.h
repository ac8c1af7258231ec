#pragma once
// Screens of the cash book, the account plan and the bank accounts, by name.
namespace cash {

inline constexpr char kCaixa[] = "CAIXA";        // cash book
inline constexpr char kAbreCx[] = "ABRECX";      // cash opening (modal, from CAIXA)
inline constexpr char kFechaCx[] = "FECHACX";    // cash closing (modal, from CAIXA)
inline constexpr char kPlano[] = "PLANO";        // account plan ("Centro de Custos")
inline constexpr char kImpeCx[] = "Impecx";      // cash reports
// Built with the accounts (it also empties them), opened by name from CAIXA.
inline constexpr char kBusCaixa[] = "BUSCAIXA";  // cash search and maintenance
inline constexpr char kBancos[] = "BANCOS";      // bank accounts
inline constexpr char kExtrato[] = "EXTRATO";    // bank statement (modal, from BANCOS)

// Registers the screens of this subsystem.
void registerScreens();

} // namespace cash
