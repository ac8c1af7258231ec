#include "documents/core/repairchecks.h"
#include "documents/core/invoice.h"

#include "shell/core/repair.h"

namespace documents {

// A goods invoice: its header and its lines.
void registerRepairedDocuments()
{
    shell::repair::registerDocument(
        {QStringLiteral("Nota fiscal"),
         {{kInvoiceFile, QStringLiteral("NF"), QStringLiteral("A1"), {}, QStringLiteral("cabeçalho(s)")},
          {kInvoiceLinesFile, QStringLiteral("GR"), QStringLiteral("Codigo"), {}, QStringLiteral("linha(s)")}}});
}

} // namespace documents
