#pragma once
// Screens of the accounts payable and receivable, by name.
namespace accounts {

inline constexpr char kContas[] = "Contas";    // accounts entry
inline constexpr char kPsConta[] = "PSCONTA";  // customer picker of the entry screen
inline constexpr char kFina[] = "FINA";        // one amount into the accounts or the cash book
inline constexpr char kCdFor[] = "CDFOR";      // supplier payment in instalments
inline constexpr char kCdNf[] = "CDNF";        // customer receipt in instalments
inline constexpr char kFluxo[] = "fluxo";      // cash flow
inline constexpr char kDemo[] = "demo";        // results statement
// BUSCAIXA (cash search and maintenance) is registered here under cash::kBusCaixa.
inline constexpr char kBusCon[] = "BUSCON";    // open accounts search
inline constexpr char kBxx[] = "bxx";          // settlement of an open account (modal)
inline constexpr char kBx[] = "BX";            // settled account view and reversal (modal)
inline constexpr char kConbx[] = "CONBX";      // settled accounts search and bulk deletion (modal)
inline constexpr char kImpeCon[] = "Impecon";    // account reports menu
inline constexpr char kImpeCon2[] = "IMPECON2";  // account reports by date
inline constexpr char kImpeCon3[] = "IMPECON3";  // account reports by account plan
inline constexpr char kImpeCon4[] = "IMPECON4";  // account reports by customer or supplier
inline constexpr char kPesImpe[] = "PESIMPE";    // customer picker of IMPECON4
inline constexpr char kConclie[] = "CONCLIE";    // accounts of one customer or supplier
inline constexpr char kPesCli[] = "PESCLI";      // customer picker of CONCLIE
inline constexpr char kBuspla[] = "BUSPLA";      // accounts by account plan
inline constexpr char kPla[] = "PLA";            // per-sub-account totals of a main group
// Built elsewhere (TELA by the service orders, which lie above the orders it also deletes),
// opened by name from BUSCAIXA.
inline constexpr char kTela[] = "TELA";        // deletion of old orders and service orders (modal)
inline constexpr char kProd[] = "Prod";        // sales ranking by product (modal)

// Registers the screens of this subsystem.
void registerScreens();

} // namespace accounts
