/*
 * Turns tables of MenuItem rows into windows with one button per row. The derived constructors
 * supply a title and rows, MenuScreen builds and wires the buttons, and a click goes through
 * run(), which checks the permission and then opens the row's screen by name. A row whose screen
 * name is empty goes to the virtual special() instead, which OPERA overrides to open the manual.
 * Permissions are tested at the click and not while building, so a button shows even to a user who
 * may not use it.
 */
#include "shell/ui/menus.h"
#include "common/ui/helpers.h"
#include "common/ui/commands.h"
#include "shell/ui/program.h"
#include "shell/core/manual.h"
#include "shell/core/session.h"
#include "common/datafolder.h"
#include "common/ui/fields.h"
#include "common/ui/screens.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace shell {

// The rows hold bare char pointers, and copying a MenuItem copies the pointers and not the text.
// The texts must therefore outlive the window, as the string literals in the tables below do.
MenuScreen::MenuScreen(const QString& caption, const QList<MenuItem>& items, QWidget* parent)
    : QWidget(parent), m_items(items)
{
    // With this flag the menu is a window of its own even when a parent is given; the parent still
    // owns it.
    setWindowFlag(Qt::Window);
    setWindowTitle(caption);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Clique na opção desejada:"), this));
    for (const MenuItem& item : items) {
        auto* b = new QPushButton(QString::fromUtf8(item.caption), this);
        b->setObjectName(QString::fromLatin1(item.name));
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 10px;"));
        // In a monospaced face the prefixes "01> " to "18> " are equally wide, so the texts after
        // them start in one column.
        b->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), b->font().pointSize()));
        lay->addWidget(b);
        // A hidden button takes no room in the layout, but it stays wired and can still be found
        // by its object name.
        if (!item.visible) b->hide();
        // The row is captured by value because the list passed to the constructor may be gone by
        // the time of the click.
        ui::commandsOf(this).wire(b, [this, item] { run(item); });
    }
    auto* close = new QPushButton(this);
    // The rows in this file leave the name Command5 free; a new row that used it would make a
    // lookup by object name ambiguous.
    close->setObjectName(QStringLiteral("Command5"));
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    close->setToolTip(QStringLiteral("Volta"));
    ui::commandsOf(this).wire(close, [this] { this->close(); });
    lay->addWidget(close, 0, Qt::AlignRight);
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
}

// The permission test comes first so that it also covers rows handled by special(). A null
// permission skips it: Command11 of OPERA goes straight on, while Command1 there needs "Cadastro
// da empresa".
void MenuScreen::run(const MenuItem& item)
{
    if (item.permission && !hasPermission(QString::fromUtf8(item.permission))) return;
    // Looks at the first character, so a row without a screen must carry "" and not nullptr, which
    // would be dereferenced here.
    if (!*item.screen) {
        special(item);
        return;
    }
    if (item.hourglass) {
        // Lives until the end of this block and so spans the whole openOnce() call.
        ui::BusyCursor busy;
        openOnce(QString::fromLatin1(item.screen));
    } else {
        openOnce(QString::fromLatin1(item.screen));
    }
}

// Buttons appear in row order; the number in a caption is plain text and the object names follow
// no order. Rows may share a permission: "Atendimento" opens Abreos, Fechaos and cadaten. Fields
// left out at the end of a row take their defaults, no hourglass and visible.
OPERA8::OPERA8(QWidget* parent)
    : MenuScreen(QStringLiteral("Menu Cadastros"),
                 {{"Command4", "01> Cadastro de funcionários         ", "Cadastro de funcionários", "SALACAD"},
                  {"Command2", "02> Cadastro de fornecedores        ", "Cadastro de fornecedores", "FORNE"},
                  {"Command1", "03> Cadastro de clientes                ", "Cadastro de clientes", "Cadastro", true},
                  {"Command3", "04> Cadastro de transportadoras     ", "Cadastro de transportadoras", "TRANS"},
                  {"Command7", "05> Cadastro de produtos             ", "Cadastro de produtos", "ESTOQUE", true},
                  {"Command8", "06> Cadastro de estoque (entrada)", "Cadastro de estoque", "ENTRADA", true},
                  {"Command9", "08> Agenda                                 ", "Agenda", "AGENDA", true},
                  // Routes of our own: the services price list and the kits.
                  {"Command10", "09> Cadastro de serviços              ", "Cadastro de fornecedores", "SERVI"},
                  {"Command11", "10> Cadastro de composição         ", "Cadastro de composição", "KITS"},
                  // The foundry's tooling models, for those who register products.
                  {"Command12", "11> Cadastro de modelos (ferramentaria)", "Cadastro de produtos", "PRODUTO"},
                  // Service orders, beside the agenda, for those who take customers in.
                  {"Command13", "12> Abertura de O.S.                  ", "Atendimento", "Abreos", true},
                  // The cartridges bought back pay out of the cash book.
                  {"Command14", "13> Cartuchos                              ", "Caixa", "CARTUEN"},
                  // Closing the orders opened beside it.
                  {"Command15", "14> Fechamento de O.S.              ", "Atendimento", "Fechaos", true},
                  // Contracts bill receivables; the support log sits with the customer service.
                  {"Command16", "15> Contratos de manutenção        ", "Contas a pagar e receber", "contr"},
                  {"Command17", "16> Atendimento ao cliente           ", "Atendimento", "cadaten"}},
                 parent)
{
}

// "Contas a pagar e receber" guards Contas, BUSCON and FROTA, and "Duplicata" guards DUPLI, modnf
// and NF, so withdrawing one of these permissions closes three rows. BUSCON alone asks for the
// hourglass.
OPERA2::OPERA2(QWidget* parent)
    : MenuScreen(QStringLiteral("Menu - Financeiro"),
                 {{"Command4", "01> Contas a pagar e receber           ", "Contas a pagar e receber", "Contas"},
                  {"Command1", "02> Caixa                                        ", "Caixa", "CAIXA"},
                  {"Command2", "03> Duplicata                                  ", "Duplicata", "DUPLI"},
                  {"Command3", "04> Bancos                                     ", "Bancos", "BANCOS"},
                  {"Command6", "06> Recibo                                      ", "Recibo", "RECIBO"},
                  {"Command7", "07> Nota Promisória                          ", "Nota Promisória", "NP"},
                  {"Command10", "08> Demonstrativo                            ", "Demonstrativo", "demo"},
                  // Routes of our own to the guarded screens that had no button.
                  {"Command11", "09> Boleto bancário                         ", "Boleto bancário", "BLOQUETO"},
                  {"Command12", "10> Recibo de salário                       ", "Recibo de salário", "salario"},
                  {"Command13", "11> Fluxo de caixa                           ", "Fluxo de caixa", "fluxo"},
                  {"Command14", "12> Baixa de contas (busca)              ", "Contas a pagar e receber", "BUSCON", true},
                  {"Command15", "13> Nota fiscal de serviço               ", "Duplicata", "modnf"},
                  // The fleet trips post payables.
                  {"Command16", "14> Frota                                         ", "Contas a pagar e receber", "FROTA"},
                  {"Command17", "15> Nota fiscal (espelho)                ", "Duplicata", "NF"}},
                 parent)
{
}

// Two rows lead to REPARA: Command6 is hidden by its last false, and Command14 is the one on view.
// Hiding a row means writing the hourglass value too, since visible comes after it. Command11 has
// an empty screen name and so ends in special().
OPERA::OPERA(QWidget* parent)
    : MenuScreen(QStringLiteral("Menu - Operacional"),
                 {{"Command1", "01> Cadastro da empresa             ", "Cadastro da empresa", "CADEMPE"},
                  {"Command3", "02> Cadastro de permissões         ", "Cadastro de permissões", "uso"},
                  {"Command4", "03> Cadastro do dólar                  ", "Cadastro do dólar", "dolar"},
                  {"Command6", "04> Manutenção na base             ", "Manutenção na base", "REPARA", false, false},
                  {"Command7", "04> Backup / Cópia de dados      ", "Backup / Cópia de dados", "AUTO"},
                  {"Command10", "07> Cadastro de formas de pgtos.", "Cadastro de formas de pgtos.", "VENDAPG"},
                  {"Command11", "08> Manual do software              ", nullptr, ""},
                  {"Command12", "09> Cadastro de Centro de Custos", nullptr, "PLANO"},
                  {"Command13", "10> Importa base de dados          ", nullptr, "operaimporta"},
                  // Visible routes of our own: repair, the payment-form list, support.
                  {"Command14", "11> Manutenção na base             ", "Manutenção na base", "REPARA"},
                  {"Command15", "12> Lista de formas de pagamento", "Cadastro de formas de pgtos.", "PG"},
                  {"Command16", "13> Suporte on-line                    ", nullptr, "SUPORTE"},
                  {"Command17", "14> Consignação                          ", "Venda balcão", "CONSI", true},
                  {"Command18", "15> Orçamento / Pedido - Ferramentas", "Venda balcão", "OSFE"},
                  {"Command19", "16> Pedido / Ordem de Compra        ", "Venda balcão", "Pedido"},
                  {"Command20", "17> Orçamentos                             ", "Venda balcão", "ORCA"},
                  {"Command21", "18> Orçamentos - Computador          ", "Venda balcão", "KITORCA"}},
                 parent)
{
}

// The row is ignored because just one row of OPERA has an empty screen name. A second such row
// would open the manual as well, unless this method began to tell rows apart by item.name.
void OPERA::special(const MenuItem&)
{
    // The manual: a document of the data folder opened with the desktop's viewer, when present.
    const QString f = manualFile();
    // An empty path ends the click here without a message.
    if (!f.isEmpty()) ui::openWithDesktop(f);
}

// Both rows name a screen, so the empty special() inherited from MenuScreen is enough. Neither has
// a permission, so run() opens them without a test.
operaimporta::operaimporta(QWidget* parent)
    : MenuScreen(QStringLiteral("Menu - Importação"),
                 {{"Command10", "01> Importa PRODUTOS                ", nullptr, "importa"},
                  {"Command1", "02> Importa CLIENTES                  ", nullptr, "importa2"}},
                 parent)
{
}

} // namespace shell
