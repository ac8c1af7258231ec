#include "frontdesk/core/repairchecks.h"
#include "frontdesk/core/salesave.h"

#include "accounts/core/accounts.h"
#include "cash/core/entries.h"
#include "shell/core/repair.h"

namespace frontdesk {

// A sale: its lines and instalments, the cash credits that carry its number as their document,
// and the receivables whose history names it.
void registerRepairedDocuments()
{
    shell::repair::registerDocument(
        {QStringLiteral("Venda"),
         {{kSaleFile, kSaleTable, QStringLiteral("numero"), {}, QStringLiteral("linha(s)")},
          {kInstalmentFile, kInstalmentTable, QStringLiteral("numero"), {}, QStringLiteral("parcela(s)")},
          {cash::kCashFile, QStringLiteral("Cada"), QStringLiteral("A3"), QStringLiteral("A6 LIKE 'Venda %'"),
           QStringLiteral("lançamento(s) no caixa")},
          {accounts::kAccountsFile, QStringLiteral("CADA"), QStringLiteral("SUBSTR(D6, 18)"),
           QStringLiteral("D6 LIKE 'Venda Balcão Nr: %'"), QStringLiteral("conta(s) a receber")}}});
}

} // namespace frontdesk
