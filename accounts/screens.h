#pragma once
// Screens of the accounts payable and receivable, by name.
namespace accounts {

inline constexpr char kContas[] = "Contas";    // accounts entry
inline constexpr char kPsConta[] = "PSCONTA";  // customer picker of the entry screen
inline constexpr char kFina[] = "FINA";        // one amount into the accounts or the cash book
inline constexpr char kCdFor[] = "CDFOR";      // supplier payment in instalments
inline constexpr char kCdNf[] = "CDNF";        // customer receipt in instalments
// Built elsewhere, opened by name from Contas.
inline constexpr char kBusCon[] = "BUSCON";    // open accounts search
inline constexpr char kImpeCon[] = "Impecon";  // account reports

// Registers the screens of this subsystem.
void registerScreens();

} // namespace accounts
