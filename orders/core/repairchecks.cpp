#include "orders/core/repairchecks.h"
#include "orders/core/documents.h"

#include "shell/core/repair.h"

namespace orders {

// An order: its header, its lines and its receipts plan; a budget: its header and lines.
void registerRepairedDocuments()
{
    shell::repair::registerDocument(
        {QStringLiteral("Pedido"),
         {{kOrderHeaderFile, kHeaderTable, QStringLiteral("CODIGO"), {}, QStringLiteral("cabeçalho(s)")},
          {kOrderLinesFile, kLinesTable, QStringLiteral("Codigo"), {}, QStringLiteral("linha(s)")},
          {kReceiptsFile, QStringLiteral("pedirec"), QStringLiteral("a1"), {}, QStringLiteral("recebimento(s) do plano")}}});
    shell::repair::registerDocument(
        {QStringLiteral("Orçamento"),
         {{kBudgetHeaderFile, kHeaderTable, QStringLiteral("CODIGO"), {}, QStringLiteral("cabeçalho(s)")},
          {kBudgetLinesFile, kLinesTable, QStringLiteral("Codigo"), {}, QStringLiteral("linha(s)")}}});
}

} // namespace orders
