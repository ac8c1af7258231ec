/*
 * Sets up the shared company screen for carriers, with its own table, title and list headings, and
 * adds function keys for save, new, delete and close.
 */
#include "registries/ui/trans.h"

#include "common/ui/commands.h"

namespace registries {

TRANS::TRANS(QWidget* parent)
    : CompanyScreen(carrierTable(), QStringLiteral("Cadastro ->Transportadoras"),
                    {QStringLiteral("Código"), QStringLiteral("Transportadora"), QStringLiteral("Telefone")}, parent)
{
    // Set before build() lays out the screen.
    m_documentCaption = QStringLiteral("CNPJ");
    build();
    // F1 to F4 act from any field.
    m_cmd->key(Qt::Key_F1, [this] { save(); });
    m_cmd->key(Qt::Key_F2, [this] { novo(); });
    m_cmd->key(Qt::Key_F3, [this] { remove(); });
    m_cmd->key(Qt::Key_F4, [this] { close(); });
}

} // namespace registries
