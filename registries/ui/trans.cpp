#include "registries/ui/trans.h"

#include <QShortcut>

namespace registries {

TRANS::TRANS(QWidget* parent)
    : CompanyScreen(carrierTable(), QStringLiteral("Cadastro ->Transportadoras"),
                    {QStringLiteral("Código"), QStringLiteral("Transportadora"), QStringLiteral("Telefone")}, parent)
{
    m_documentCaption = QStringLiteral("CNPJ");
    build();
    // F1 to F4 act from any field.
    const auto key = [this](Qt::Key k, std::function<void()> f) {
        auto* s = new QShortcut(QKeySequence(k), this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, f);
    };
    key(Qt::Key_F1, [this] { save(); });
    key(Qt::Key_F2, [this] { novo(); });
    key(Qt::Key_F3, [this] { remove(); });
    key(Qt::Key_F4, [this] { close(); });
}

} // namespace registries
