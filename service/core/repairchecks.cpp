#include "service/core/repairchecks.h"
#include "service/core/closing.h"
#include "service/core/serviceorder.h"

#include "shell/core/repair.h"

namespace service {

// A service order: its header, its closing rows, its service lines and the record of the stock
// its closings took.
void registerRepairedDocuments()
{
    shell::repair::registerDocument(
        {QStringLiteral("O.S."),
         {{kOrderFile, kOrderTable, QStringLiteral("CODIGO"), {}, QStringLiteral("cabeçalho(s)")},
          {kClosingFile, kClosingTable, QStringLiteral("CODIGO"), {}, QStringLiteral("linha(s) de fechamento")},
          {kServiceLinesFile, kServiceLinesTable, QStringLiteral("CODIGO"), {}, QStringLiteral("linha(s) de serviço")},
          {kClosingFile, kStockTakenTable, QStringLiteral("CODIGO"), {}, QStringLiteral("registro(s) de estoque")}}});
}

} // namespace service
