#include "registries/ui/cadastro.h"
#include "registries/core/customer_search.h"
#include "common/ui/leaving.h"
#include "registries/core/customer_import.h"
#include "registries/core/people.h"
#include "registries/ui/buscada.h"
#include "registries/ui/impe.h"
#include "registries/ui/pescada.h"

#include "common/datafolder.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "shell/core/picklists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace registries {

namespace {

const QStringList kStates = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "EX", "GO", "MA", "MG", "MS", "MT",
                             "PA", "PB", "PE", "PI", "PR", "RJ", "RN", "RR", "RS", "SC", "SE", "SP", "TO"};

const QHash<QString, QString>& hints()
{
    static const QHash<QString, QString> h = {
        {"A1", " INICIE DIGITANDO O NOME OU RAZÃO SOCIAL DO CADASTRO E TECLE [ENTER]."},
        {"A2", " DIGITE O APELIDO OU NOME FANTASIA E TECLE [ENTER]."},
        {"A3", " DIGITE A DATA DO CADASTRO E TECLE [TAB]."},
        {"A4", " DIGITE O 1º TELEFONE E TECLE [ENTER]."},
        {"A5", " DIGITE O 2º TELEFONE E TECLE [ENTER]."},
        {"A6", " DIGITE O FAX E TECLE [ENTER]."},
        {"A7", " DIGITE O RAMAL E TECLE [ENTER]."},
        {"A8", " DIGITE O NOME DO CONTATO NO CASO DE PESSOA JURÍDICA E TECLE [ENTER]."},
        {"A9", " DIGITE O ENDEREÇO E NÚMERO E TECLE [ENTER]."},
        {"A10", " DIGITE O COMPLEMENTO (BLOCO - CONJ. - ETC.), E TECLE [ENTER]."},
        {"A17", " DIGITE O COMPLEMENTO (BLOCO - CONJ. - ETC.), E TECLE [ENTER]."},
        {"A11", " DIGITE O BAIRRO E TECLE [ENTER]."},
        {"A12", " DIGITE A CIDADE E TECLE [ENTER]."},
        {"A19", " DIGITE A CIDADE E TECLE [ENTER]."},
        {"A13", " SELECIONE O ESTADO E TECLE [ENTER]"},
        {"A20", " SELECIONE O ESTADO E TECLE [ENTER]"},
        {"A14", " DIGITE O CEP E TECLE [ENTER]."},
        {"A21", " DIGITE O CEP E TECLE [ENTER]."},
        {"A15", " DIGITE O E MAIL E TECLE [ENTER]."},
        {"A16", " DIGITE O 2º ENDEREÇO E TECLE [ENTER]."},
        {"A18", " DIGITE OU SELECIONE O VENDEDOR E TECLE [ENTER]. PARA CADASTRAR NOVA OPÇÃO CLIQUE NA ÍCONE DA MÃO AO LADO."},
        {"A22", " DIGITE OU SELECIONE O TIPO/REGIÃO E TECLE [ENTER]. PARA CADASTRAR NOVA OPÇÃO CLIQUE NA ÍCONE DA MÃO AO LADO."},
        {"A23", " DIGITE O CNPJ. SÓ ACEITA CNPJ CORRETO E TECLE [ENTER] ."},
        {"A24", " DIGITE O CPF. SÓ ACEITA CPF CORRETO E TECLE [ENTER]."},
        {"A25", " DIGITE A INSCRIÇÃO ESTADUAL OU RG E TECLE [ENTER]."},
        {"A26", " DIGITE OU SELECIONE A CLASSIFICAÇÃO E TECLE [ENTER]. PARA CADASTRAR NOVA OPÇÃO CLIQUE NA ÍCONE DA MÃO AO LADO."},
        {"A27", " DIGITE O NOME DA REFERÊNCIA E TECLE [ENTER]."},
        {"A28", " DIGITE O NOME DA REFERÊNCIA E TECLE [ENTER]."},
        {"A29", " DIGITE O TELEFONE DA REFERÊNCIA E TECLE [ENTER]."},
        {"A30", " DIGITE O TELEFONE DA REFERÊNCIA E TECLE [ENTER]."},
        {"A31", " DIGITE A RENDA E TECLE [ENTER]."},
        {"A32", " DIGITE O LIMITE DE CRÉDITO E TECLE [ENTER]."},
        {"A34", " DIGITE A DATA DE NASCIMENTO E TECLE [TAB]."},
        {"A35", " DIGITE OU SELECIONE A PROFISSÃO E TECLE [ENTER]. PARA CADASTRAR NOVA OPÇÃO CLIQUE NA ÍCONE DA MÃO AO LADO."},
        {"A36", " DIGITE AS OBSERVAÇÕES E CLIQUE NO BOTÃO INCLUI. PARA SAIR DESTE CAMPO TECLE [Tab]."},
        {"A38", " DIGITE OU SELECIONE A TRANSPORTADORA E TECLE [ENTER]. PARA CADASTRAR NOVA OPÇÃO CLIQUE NA ÍCONE DA MÃO AO LADO."},
    };
    return h;
}

// Letters count in the CNPJ box: the first twelve places may be capital letters.
QString cnpjPlaces(const QString& t)
{
    QString out;
    for (QChar c : t)
        if (c.isDigit() || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += c.toUpper();
    return out;
}

QString digits(const QString& t)
{
    QString out;
    for (QChar c : t)
        if (c.isDigit()) out += c;
    return out;
}

// Replaces a combo's list and keeps the text the user sees.
void setItems(QComboBox* cb, const QStringList& items)
{
    const QString text = cb->currentText();
    auto* model = qobject_cast<QStringListModel*>(cb->model());
    if (model)
        model->setStringList(items);
    else {
        cb->clear();
        cb->addItems(items);
    }
    cb->setCurrentIndex(-1);
    cb->setEditText(text);
}

// The caption a refused amount is named by.
QString moneyCaption(const QString& name)
{
    if (name == QLatin1String("A32")) return QStringLiteral("CRÉDITO");
    if (name == QLatin1String("D4")) return QStringLiteral("RENDA (EMPREGO)");
    if (name == QLatin1String("D12")) return QStringLiteral("RENDA (CÔNJUGE)");
    return QStringLiteral("RENDA");
}

// The tab page a field sits on.
QWidget* tabOf(QWidget* w, QTabWidget* tabs)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->parentWidget() && tabs->indexOf(p) >= 0) return p;
    return nullptr;
}

QTableWidget* historyGrid(const QString& name)
{
    auto* g = new QTableWidget(0, 6);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels({"TIPO", "DATA", "NÚMERO", "DESCRITIVO", "VALOR", "POSIÇÃO"});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    return g;
}

void fillGrid(QTableWidget* g, const QList<HistoryRow>& rows)
{
    g->setRowCount(0);
    g->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const HistoryRow& r = rows[i];
        const QStringList values = {r.tipo, r.data, r.numero, r.descritivo, r.valor, r.posicao};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(values[c]);
            if (c == 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(i, c, item);
        }
    }
    ui::stripeGrid(g);
}

} // namespace

Cadastro::Cadastro(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Cadastro"));
    setWindowTitle(QStringLiteral("Cadastro ->Clientes"));
    ui::BusyCursor busy;

    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    root->setMenuBar(menu);

    auto* bar = new QHBoxLayout;
    // The menu's words are on the menu bar itself, as the old form had them.
    auto* cmd = new ui::Commands(this);
    cmd->setBar(bar);
    const auto add = [&](const QString& name, const QString& caption, std::function<void()> f) {
        QPushButton* b = cmd->button(name, caption, f);
        b->setFocusPolicy(Qt::ClickFocus);
        QAction* a = menu->addAction(caption);
        a->setObjectName(name + QStringLiteral("Menu"));
        cmd->wire(a, std::move(f));
    };
    add(QStringLiteral("Command16"), QStringLiteral("Grava "), [this] { save(); });
    add(QStringLiteral("Command8"), QStringLiteral("Novo   "), [this] { limpa(); });
    add(QStringLiteral("Command11"), QStringLiteral("Apaga "), [this] { remove(); });
    add(QStringLiteral("Command23"), QStringLiteral("Consultas"), [this] { openQuery(); });
    add(QStringLiteral("Command1"), QStringLiteral("Relatórios"), [this] { openReports(); });
    add(QStringLiteral("Command7"), QStringLiteral("Volta"), [this] { close(); });
    // The import of tabela.Mdb has no visible button of its own: the menu is its route.
    QAction* import = menu->addAction(QStringLiteral("Importar tabela.Mdb"));
    import->setObjectName(QStringLiteral("Command6Menu"));
    cmd->wire(import, [this] { importDatabase(); });
    auto* hiddenImport = new QPushButton(QStringLiteral("Command6"), this);
    hiddenImport->setObjectName(QStringLiteral("Command6"));
    hiddenImport->hide();
    cmd->wire(hiddenImport, [this] { importDatabase(); });
    bar->addStretch();
    root->addLayout(bar);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("CÓDIGO:")));
    m_nn = new QLineEdit;
    m_nn->setObjectName(QStringLiteral("NN"));
    m_nn->setMaximumWidth(90);
    m_nn->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_nn));
    top->addWidget(m_nn);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("NR.REGISTROS:")));
    m_nr = new QLabel(QStringLiteral("00000"));
    m_nr->setObjectName(QStringLiteral("NR"));
    top->addWidget(m_nr);
    top->addStretch();
    m_shop = new QLabel;
    m_shop->setObjectName(QStringLiteral("NOME"));
    top->addWidget(m_shop);
    root->addLayout(top);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(buildMainTab(), QStringLiteral("01- Dados Cadastrais"));
    m_tabs->addTab(buildSecondTab(), QStringLiteral("02- Informações Gerais 1"));
    m_tabs->addTab(buildHistoryTab(), QStringLiteral("03- Histórico"));
    root->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) {
        if (i != 1) return;
        m_cc1->setText(fieldText(QStringLiteral("A1")));
        m_c2->setText(fieldText(QStringLiteral("A18")));
    });

    // The hint line: shown at the foot of the window.
    m_barra = new QLineEdit;
    m_barra->setObjectName(QStringLiteral("Barra"));
    m_barra->setReadOnly(true);
    m_barra->setFocusPolicy(Qt::NoFocus);
    root->addWidget(m_barra);

    // The screen's own filter goes on first, so the shared field behaviour (date and money
    // clean-up) has run when a field's leaving is handled here.
    m_nn->installEventFilter(this);
    for (QWidget* w : std::as_const(m_fields)) w->installEventFilter(this);
    ui::installFieldBehaviour(this);
    // The credit limit keeps an empty content on leaving, where the other money boxes show "0,00".
    ui::setEmptyText(static_cast<QLineEdit*>(m_fields.value("A32")), QString());
    for (const QString& f : {QStringLiteral("A36"), QStringLiteral("MEMO")})
        ui::keepEnter(m_fields.value(f));

    // Opening: money boxes at zero, today's date, the shop's name, the lists.
    for (const QString& f : customerMoneyFields()) setFieldText(f, QStringLiteral("0,00"));
    setFieldText(QStringLiteral("A3"), dates::today());
    m_shop->setText(shopName());
    fillLists();
    connect(shell::pickListNotifier(), &shell::PickListNotifier::changed, this, [this](const QString& file) {
        const QString f = file.toLower();
        auto* target = f == QLatin1String("c2.mdb") ? "A22" : f == QLatin1String("c3.mdb") ? "A26"
                     : f == QLatin1String("c4.mdb") ? "A35" : nullptr;
        if (target) setItems(static_cast<QComboBox*>(m_fields.value(target)), shell::pickList(file));
    });
    resize(900, 640);
    ui::centreOnShow(this);
}

QLineEdit* Cadastro::line(const QString& name)
{
    auto* e = new QLineEdit;
    e->setObjectName(name);
    m_fields.insert(name, e);
    return e;
}

QComboBox* Cadastro::combo(const QString& name, const QStringList& items)
{
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->setModel(new QStringListModel(items, c));
    ui::comboTypeAhead(c);
    c->setCurrentIndex(-1);
    c->setMinimumContentsLength(8);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_fields.insert(name, c);
    return c;
}

QLineEdit* Cadastro::dateLine(const QString& name, bool todayWhenEmpty)
{
    QLineEdit* e = line(name);
    if (todayWhenEmpty)
        ui::periodBox(e);
    else
        ui::dateBox(e);
    e->setMaximumWidth(100);
    return e;
}

QLineEdit* Cadastro::moneyLine(const QString& name)
{
    QLineEdit* e = line(name);
    ui::decimalBox(e, ui::Decimal::Money, moneyCaption(name));
    e->setMaximumWidth(120);
    return e;
}

QPushButton* Cadastro::small(const QString& name, const QString& tip)
{
    auto* b = new QPushButton(QStringLiteral("..."));
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::ClickFocus);
    b->setMaximumWidth(28);
    return b;
}

QWidget* Cadastro::buildMainTab()
{
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    int row = 0;
    auto put = [&](const QString& label, QWidget* w, int col, int span = 1) {
        g->addWidget(new QLabel(label), row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    auto withButton = [](QWidget* w, QPushButton* b) {
        auto* box = new QWidget;
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(w, 1);
        h->addWidget(b);
        return box;
    };

    auto* c9 = small(QStringLiteral("Command9"), QStringLiteral("Pesquisa por nome"));
    ui::commandsOf(this).wire(c9, [this] { openNameSearch(); });
    put(QStringLiteral("NOME / RAZÃO SOCIAL:"), withButton(combo(QStringLiteral("A1")), c9), 0, 3);
    put(QStringLiteral("DATA:"), dateLine(QStringLiteral("A3"), true), 4);
    ++row;
    auto* c10 = small(QStringLiteral("Command10"), QStringLiteral("Consultar apelido"));
    ui::commandsOf(this).wire(c10, [this] { lookUp(QStringLiteral("A2")); });
    put(QStringLiteral("APELIDO / NOME FANTASIA: (+)"), withButton(combo(QStringLiteral("A2")), c10), 0, 3);
    put(QStringLiteral("CONTATO:"), line(QStringLiteral("A8")), 4);
    ++row;
    auto* c12 = small(QStringLiteral("Command12"), QStringLiteral("Consultar telefone"));
    ui::commandsOf(this).wire(c12, [this] { lookUp(QStringLiteral("A4")); });
    auto* c13 = small(QStringLiteral("Command13"), QStringLiteral("Consultar telefone"));
    ui::commandsOf(this).wire(c13, [this] { lookUp(QStringLiteral("A5")); });
    put(QStringLiteral("1º TELEFONE: (+)"), withButton(line(QStringLiteral("A4")), c12), 0);
    put(QStringLiteral("2º TELEFONE: (+)"), withButton(line(QStringLiteral("A5")), c13), 2);
    put(QStringLiteral("FAX:"), line(QStringLiteral("A6")), 4);
    ++row;
    put(QStringLiteral("RAMAL:"), line(QStringLiteral("A7")), 0);
    put(QStringLiteral("E-MAIL:"), line(QStringLiteral("A15")), 2, 3);
    ++row;
    put(QStringLiteral("1º ENDEREÇO:"), line(QStringLiteral("A9")), 0, 3);
    put(QStringLiteral("COMPLEMENTO:"), line(QStringLiteral("A10")), 4);
    ++row;
    put(QStringLiteral("BAIRRO:"), line(QStringLiteral("A11")), 0);
    put(QStringLiteral("CIDADE:"), line(QStringLiteral("A12")), 2);
    auto* uf = new QWidget;
    {
        auto* h = new QHBoxLayout(uf);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(combo(QStringLiteral("A13"), kStates));
        h->addWidget(new QLabel(QStringLiteral("CEP:")));
        QLineEdit* cep = line(QStringLiteral("A14"));
        ui::cepBox(cep);
        h->addWidget(cep);
    }
    put(QStringLiteral("UF:"), uf, 4);
    ++row;
    put(QStringLiteral("2º ENDEREÇO:"), line(QStringLiteral("A16")), 0, 3);
    put(QStringLiteral("COMPLEMENTO:"), line(QStringLiteral("A17")), 4);
    ++row;
    put(QStringLiteral("CIDADE:"), line(QStringLiteral("A19")), 0);
    auto* uf2 = new QWidget;
    {
        auto* h = new QHBoxLayout(uf2);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(combo(QStringLiteral("A20"), kStates));
        h->addWidget(new QLabel(QStringLiteral("CEP:")));
        QLineEdit* cep = line(QStringLiteral("A21"));
        ui::cepBox(cep);
        h->addWidget(cep);
    }
    put(QStringLiteral("UF:"), uf2, 2);
    put(QStringLiteral("VENDEDOR / ATENDENTE:"), combo(QStringLiteral("A18")), 4);
    ++row;
    auto* c4 = small(QStringLiteral("Command4"), QStringLiteral("Cadastrar tipo/região"));
    ui::commandsOf(this).wire(c4, [this] {
        openPickEditor(QStringLiteral("CADASTRO DE TIPO/REGIÃO"), QStringLiteral("C2.Mdb"),
                       static_cast<QComboBox*>(m_fields.value("A22")));
    });
    put(QStringLiteral("TIPO / REGIÃO:"), withButton(combo(QStringLiteral("A22")), c4), 0);
    auto* c3 = small(QStringLiteral("Command3"), QStringLiteral("Cadastrar classificação"));
    ui::commandsOf(this).wire(c3, [this] {
        openPickEditor(QStringLiteral("CADASTRO DE CLASSIFICAÇÃO"), QStringLiteral("C3.Mdb"),
                       static_cast<QComboBox*>(m_fields.value("A26")));
    });
    put(QStringLiteral("CLASSIFICAÇÃO:"), withButton(combo(QStringLiteral("A26")), c3), 2);
    put(QStringLiteral("TRANSPORTADORA:"), combo(QStringLiteral("A38")), 4);
    ++row;
    QLineEdit* cnpj = line(QStringLiteral("A23"));
    cnpj->setInputMask(QStringLiteral(">nnnnnnnn/nnnn-00; "));
    ui::fitWidthTo(cnpj, QStringLiteral("00.000.000/0000-00"));
    QLineEdit* cpf = line(QStringLiteral("A24"));
    cpf->setInputMask(QStringLiteral("000.000.000-00; "));
    auto* c14 = small(QStringLiteral("Command14"), QStringLiteral("Consultar CNPJ"));
    ui::commandsOf(this).wire(c14, [this] { checkCnpjBox(); });
    auto* c15 = small(QStringLiteral("Command15"), QStringLiteral("Consultar CPF"));
    ui::commandsOf(this).wire(c15, [this] {
        checkCpfBox(static_cast<QLineEdit*>(m_fields.value("A24")), true);
    });
    put(QStringLiteral("CNPJ: (+)"), withButton(cnpj, c14), 0);
    put(QStringLiteral("CPF: (+)"), withButton(cpf, c15), 2);
    put(QStringLiteral("INSC. ESTADUAL / RG:"), line(QStringLiteral("A25")), 4);
    ++row;
    put(QStringLiteral("REFERÊNCIA:"), line(QStringLiteral("A27")), 0, 3);
    put(QStringLiteral("TELEFONE:"), line(QStringLiteral("A30")), 4);
    ++row;
    put(QStringLiteral("REFERÊNCIA:"), line(QStringLiteral("A28")), 0, 3);
    put(QStringLiteral("TELEFONE:"), line(QStringLiteral("A29")), 4);
    ++row;
    put(QStringLiteral("RENDA:"), moneyLine(QStringLiteral("A31")), 0);
    put(QStringLiteral("CRÉDITO:"), moneyLine(QStringLiteral("A32")), 2);
    put(QStringLiteral("DT.NASC.:"), dateLine(QStringLiteral("A34")), 4);
    ++row;
    auto* c5 = small(QStringLiteral("Command5"), QStringLiteral("Cadastrar profissão"));
    ui::commandsOf(this).wire(c5, [this] {
        openPickEditor(QStringLiteral("CADASTRO DE PROFISSÃO/ATIVIDADE"), QStringLiteral("C4.Mdb"),
                       static_cast<QComboBox*>(m_fields.value("A35")));
    });
    put(QStringLiteral("PROFISSÃO / RAMO DE ATIVIDADE:"), withButton(combo(QStringLiteral("A35")), c5), 0, 3);
    ++row;
    auto* notes = new QPlainTextEdit;
    notes->setObjectName(QStringLiteral("A36"));
    notes->setTabChangesFocus(true);
    notes->setMaximumHeight(70);
    m_fields.insert(QStringLiteral("A36"), notes);
    put(QStringLiteral("OBSERVAÇÕES:"), notes, 0, 5);
    ++row;
    auto* flags = new QHBoxLayout;
    const QStringList captions = {"SERASA", "SPC", "TELE-CHEQUE", "BLOQUEADO"};
    for (int i = 0; i < 4; ++i) {
        auto* cb = new QCheckBox(captions[i]);
        cb->setObjectName(customerFlagFields()[i]);
        m_fields.insert(customerFlagFields()[i], cb);
        flags->addWidget(cb);
    }
    flags->addStretch();
    g->addLayout(flags, row, 0, 1, 6);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 1);
    return page;
}

QWidget* Cadastro::buildSecondTab()
{
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    int row = 0;
    auto put = [&](const QString& label, QWidget* w, int col) {
        g->addWidget(new QLabel(label), row, col);
        g->addWidget(w, row, col + 1);
    };
    put(QStringLiteral("EMPRESA/EMPREGO:"), line(QStringLiteral("D1")), 0);
    put(QStringLiteral("ENDEREÇO:"), line(QStringLiteral("D2")), 2);
    ++row;
    put(QStringLiteral("TELEFONE:"), line(QStringLiteral("D3")), 0);
    put(QStringLiteral("RENDA:"), moneyLine(QStringLiteral("D4")), 2);
    ++row;
    put(QStringLiteral("CARGO:"), line(QStringLiteral("D5")), 0);
    put(QStringLiteral("ESTADO CIVIL:"), line(QStringLiteral("D6")), 2);
    ++row;
    put(QStringLiteral("NATURALIDADE:"), line(QStringLiteral("D7")), 0);
    put(QStringLiteral("CÔNJUGE:"), line(QStringLiteral("D8")), 2);
    ++row;
    put(QStringLiteral("DT.NASC.:"), dateLine(QStringLiteral("D9")), 0);
    QLineEdit* d10 = line(QStringLiteral("D10"));
    d10->setInputMask(QStringLiteral("000.000.000-00; "));
    put(QStringLiteral("CPF:"), d10, 2);
    ++row;
    put(QStringLiteral("RG: "), line(QStringLiteral("D11")), 0);
    put(QStringLiteral("RENDA:"), moneyLine(QStringLiteral("D12")), 2);
    ++row;
    put(QStringLiteral("DT.ADMISSÃO:"), dateLine(QStringLiteral("D13")), 0);
    put(QStringLiteral("CARGO:"), line(QStringLiteral("D14")), 2);
    ++row;
    put(QStringLiteral("EMPRESA/EMPREGO:"), line(QStringLiteral("D15")), 0);
    put(QStringLiteral("TELEFONE:"), line(QStringLiteral("D16")), 2);
    ++row;
    put(QStringLiteral("FIALIAÇÃO:"), line(QStringLiteral("D17")), 0);
    g->addWidget(line(QStringLiteral("D18")), row, 2, 1, 2);
    ++row;
    auto* log = new QLabel(QStringLiteral("REGISTRO DE CONTATO COM O CLIENTE "));
    log->setStyleSheet(QStringLiteral("font-weight: bold"));
    g->addWidget(log, row, 0, 1, 4);
    ++row;
    m_cc1 = new QLineEdit;
    m_cc1->setObjectName(QStringLiteral("Cc1"));
    m_c2 = new QLineEdit;
    m_c2->setObjectName(QStringLiteral("C2"));
    put(QStringLiteral("CLIENTE:"), m_cc1, 0);
    put(QStringLiteral("ATENDIDO POR:"), m_c2, 2);
    ++row;
    put(QStringLiteral("DT.RETORNO:"), dateLine(QStringLiteral("DR")), 0);
    ++row;
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(QStringLiteral("MEMO"));
    memo->setTabChangesFocus(true);
    m_fields.insert(QStringLiteral("MEMO"), memo);
    g->addWidget(memo, row, 0, 1, 4);
    g->setRowStretch(row, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return page;
}

QWidget* Cadastro::buildHistoryTab()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* fill = new QPushButton(QStringLiteral("Consultar histórico"));
    fill->setObjectName(QStringLiteral("Command21"));
    ui::commandsOf(this).wire(fill, [this] { fillHistory(); });
    v->addWidget(fill, 0, Qt::AlignLeft);
    v->addWidget(new QLabel(QStringLiteral("VENDAS E SERVIÇOS")));
    m_grid12 = historyGrid(QStringLiteral("Grid12"));
    v->addWidget(m_grid12);
    v->addWidget(new QLabel(QStringLiteral("FINANCEIRO")));
    m_grid11 = historyGrid(QStringLiteral("Grid11"));
    v->addWidget(m_grid11);
    return page;
}

// ---------------------------------------------------------------- boxes

QString Cadastro::fieldText(const QString& field) const
{
    if (field == QLatin1String("CODIGO") || field == QLatin1String("NN")) return m_nn->text();
    QWidget* w = m_fields.value(field);
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        if (field == QLatin1String("A24") || field == QLatin1String("D10")) return digits(le->text());
        if (field == QLatin1String("A23")) return cnpjPlaces(le->text()).isEmpty() ? QString() : le->displayText();
        if (customerDateFields().contains(field)) return ui::dateText(le);
        return le->text();
    }
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) return pe->toPlainText();
    if (auto* ck = qobject_cast<QCheckBox*>(w)) return ck->isChecked() ? QStringLiteral("S") : QString();
    return {};
}

void Cadastro::setFieldText(const QString& field, const QString& text)
{
    if (field == QLatin1String("CODIGO")) {
        m_nn->setText(text);
        return;
    }
    QWidget* w = m_fields.value(field);
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        cb->setCurrentIndex(-1);
        cb->setEditText(text);
    } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
        if (text.isEmpty()) le->clear();
        else if (field == QLatin1String("A23")) le->setText(cnpjPlaces(text));
        else le->setText(text);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        pe->setPlainText(text);
    } else if (auto* ck = qobject_cast<QCheckBox*>(w)) {
        ck->setChecked(text == QLatin1String("S"));
    }
}

CustomerForm Cadastro::form() const
{
    CustomerForm f;
    for (const QString& name : customerFormFields()) f[name] = fieldText(name);
    return f;
}

void Cadastro::loadRow(const QVariantMap& row)
{
    const CustomerForm f = customerFormFromRow(row);
    for (auto it = f.constBegin(); it != f.constEnd(); ++it) setFieldText(it.key(), it.value());
    const QString code = f.value(QStringLiteral("CODIGO"));
    m_doc.loaded(db::Snapshot{code, f, {}}, code + QStringLiteral(" - ") + f.value(QStringLiteral("A1")));
}

// ---------------------------------------------------------------- lists

void Cadastro::fillLists()
{
    setItems(static_cast<QComboBox*>(m_fields.value("A18")), sellerNames());
    fillNameLists();
    // A pick list that could not be read is said, never shown as an empty list.
    const auto pick = [this](const char* field, const QString& file) {
        const auto entries = shell::readPickList(file);
        if (ui::said(entries, windowTitle())) setItems(static_cast<QComboBox*>(m_fields.value(field)), *entries);
    };
    pick("A22", QStringLiteral("C2.Mdb"));
    pick("A26", QStringLiteral("C3.Mdb"));
    pick("A35", QStringLiteral("C4.Mdb"));
    setItems(static_cast<QComboBox*>(m_fields.value("A38")), carrierNames());
}

void Cadastro::fillNameLists()
{
    // The name boxes read the registry as their lists are shown and complete from it: a registry
    // of a million customers is never copied into them.
    QString error;
    const std::optional<int> count = customerQueryCount(QString(), QString(), &error);
    if (!count) {
        ui::prompter().message(error, ui::Icon::Critical);
        return;
    }
    for (const QString& field : {QStringLiteral("A1"), QStringLiteral("A2")})
        ui::pagedCombo(static_cast<QComboBox*>(m_fields.value(field)),
                       ui::showingFailure([field](const QStringList* after, int n, QString* e) {
                           return customerNamesPage(field, after, n, e);
                       }),
                       [field](const QString& prefix) { return customerNameStartingWith(field, prefix); });
    m_nr->setText(QString::number(*count).rightJustified(5, QLatin1Char('0')));
}

// ---------------------------------------------------------------- commands

void Cadastro::limpa()
{
    ui::BusyCursor busy;
    setFieldText(QStringLiteral("DR"), {});
    setFieldText(QStringLiteral("MEMO"), {});
    fillNameLists();
    m_tabs->setCurrentIndex(0);
    m_nn->clear();
    m_doc.clear();
    for (const QString& f : customerFormFields()) {
        if (f == QLatin1String("CODIGO")) continue;
        setFieldText(f, customerMoneyFields().contains(f) ? QStringLiteral("0,00") : QString());
    }
    setFieldText(QStringLiteral("A3"), dates::today());
    m_shop->setText(shopName());
    m_fields.value("A1")->setFocus();
}

void Cadastro::save()
{
    CustomerForm f = form();
    if (f.value("A1").isEmpty()) {
        ui::prompter().message(QStringLiteral("O campo [Nome/Razão Social], não pode ficar em branco."));
        m_fields.value("A1")->setFocus();
        return;
    }
    // An amount that does not read is refused, never stored as nothing.
    ui::Reading read;
    for (const QString& name : customerMoneyFields()) {
        auto* box = static_cast<QLineEdit*>(m_fields.value(name));
        // The page of the refused box comes to the front so that the focus can go to it.
        if (read && !ui::readMoney(box)) m_tabs->setCurrentWidget(tabOf(box, m_tabs));
        read.money(box);
    }
    if (!read) return;
    // A typed code is the loaded customer's or one read as free: never one that could not be read.
    const QString code = customerCodePicture(m_nn->text());
    if (!m_doc.readyForSave(code, {}, windowTitle())) return;
    f[QStringLiteral("CODIGO")] = code;
    const CustomerForm loaded = m_doc.snapshot() ? m_doc.snapshot()->row : CustomerForm();
    CustomerSaveOutcome out;
    {
        ui::BusyCursor busy;
        const bool written = ui::saveChecked(
            [&](bool overwrite) {
                out = saveCustomer(f, m_shop->text(), m_doc.snapshot() ? &loaded : nullptr, overwrite);
                db::WriteOutcome w;
                w.result = out.result;
                w.stale = out.deletedMeanwhile ? db::Stale::Deleted : out.changedMeanwhile ? db::Stale::Changed : db::Stale::No;
                if (w.stale != db::Stale::No) w.result = db::Result::success();
                w.key = out.code;
                return w;
            },
            windowTitle());
        if (!written) return;
    }
    m_nn->setText(out.code);
    setFieldText(QStringLiteral("A26"), out.className);
    QString error;
    if (const auto stored = customerByCode(out.code, &error)) {
        const CustomerForm now = customerFormFromRow(*stored);
        m_doc.loaded(db::Snapshot{out.code, now, {}}, out.code + QStringLiteral(" - ") + now.value(QStringLiteral("A1")));
    } else {
        m_doc.clear();
    }
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."));
}

void Cadastro::remove()
{
    m_tabs->setCurrentIndex(0);
    const QString code = customerCodePicture(m_nn->text());
    if (code.isEmpty() && !m_doc.has()) {
        ui::prompter().message(QStringLiteral("Realize a consulta, para depois excluir."));
        return;
    }
    // The customer loaded, never a code typed after it.
    // A code typed and not loaded yet is loaded first, so the question names that customer.
    if (!m_doc.ready(code, [this] { loadByCode(); }, QStringLiteral("Realize a consulta, para depois excluir."), windowTitle()))
        return;
    if (ui::prompter().yesNo(QStringLiteral("Deseja realmente excluir este cadastro (%1)?").arg(m_doc.caption())) != ui::Answer::Yes)
        return;
    bool done = false;
    {
        ui::BusyCursor busy;
        done = ui::actChecked([this] { return deleteLoadedCustomer(m_doc.snapshot()->row); }, windowTitle());
    }
    if (!done) return;
    ui::prompter().message(QStringLiteral("Exclusão realizada com sucesso."));
    limpa();
}

void Cadastro::fillHistory()
{
    const QString name = fieldText(QStringLiteral("A1"));
    if (name.isEmpty()) {
        ui::prompter().message(QStringLiteral("Primeiro busque o cliente."));
        m_tabs->setCurrentIndex(0);
        m_fields.value("A1")->setFocus();
        return;
    }
    db::Read<History> h;
    {
        ui::BusyCursor busy;
        h = readCustomerHistory(name);
    }
    // A failed read is said: an empty history would claim the customer bought nothing.
    if (!ui::said(h, windowTitle())) {
        m_grid12->setRowCount(0);
        m_grid11->setRowCount(0);
        return;
    }
    fillGrid(m_grid12, h->sales);
    fillGrid(m_grid11, h->finance);
}

void Cadastro::openQuery()
{
    ui::hourglassCursor();
    auto* dlg = new BUSCADA(this);
    connect(dlg, &BUSCADA::customerChosen, this, &Cadastro::loadRow);
    ui::showScreen(dlg, true);
}

void Cadastro::openNameSearch()
{
    auto* dlg = new PESCADA(this);
    connect(dlg, &PESCADA::customerChosen, this, &Cadastro::loadRow);
    ui::showScreen(dlg, true);
}

void Cadastro::openReports()
{
    auto* impe = new Impe(this);
    impe->setReturnDate(fieldText(QStringLiteral("DR")));
    ui::showScreen(impe, false);
}

void Cadastro::openPickEditor(const QString& caption, const QString& file, QComboBox* target)
{
    QWidget* editor = nullptr;
    {
        ui::BusyCursor busy;
        editor = ui::createScreen(QStringLiteral("C1"), this);
    }
    if (!editor) {
        ui::prompter().message(QStringLiteral("O cadastro de opções não está disponível."), ui::Icon::Warning);
        return;
    }
    if (auto* tt = editor->findChild<QLabel*>(QStringLiteral("TT"))) tt->setText(caption);
    ui::showScreen(editor, true);
    setItems(target, shell::pickList(file));
}

void Cadastro::importDatabase()
{
    SourceTable source;
    {
        ui::BusyCursor busy;
        source = readJetTable(datafolder::file(QStringLiteral("tabela.Mdb")), QStringLiteral("tabela"));
    }
    if (!source.ok) {
        ui::prompter().message(source.error, ui::Icon::Critical);
        return;
    }
    auto* a19 = static_cast<QLineEdit*>(m_fields.value("A19"));
    a19->setText(QStringLiteral("0"));
    QProgressDialog progress(QStringLiteral("Importando clientes de tabela.Mdb..."), QStringLiteral("Interromper"), 0,
                             int(source.rows.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    const ImportOutcome o = importFromJetRows(source, [&](int done, int total, const QString& code) {
        progress.setMaximum(total);
        progress.setValue(done);
        a19->setText(QString::number(done));
        if (!code.isEmpty()) m_nn->setText(code);
        return !progress.wasCanceled();
    });
    progress.close();
    ui::prompter().message(QStringLiteral("OK.\n\n") + importSummary(o), o.failed ? ui::Icon::Warning : ui::Icon::None);
}

// ---------------------------------------------------------------- field events

bool Cadastro::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::FocusIn) {
        const QString name = obj->objectName();
        const QString hint = hints().value(name);
        if (!hint.isEmpty()) m_barra->setText(hint);
        if (name == QLatin1String("A1")) ui::defaultCursor();
        if (name == QLatin1String("A26") && fieldText(name).isEmpty())
            setFieldText(name, QString::fromLatin1(kClassCustomer));
    } else if (ui::isLeaving(ev)) {
        if (auto* w = qobject_cast<QWidget*>(obj)) fieldLeft(w);
    }
    return QWidget::eventFilter(obj, ev);
}

void Cadastro::fieldLeft(QWidget* w)
{
    const QString name = w->objectName();
    if (w == m_nn) {
        loadByCode();
        return;
    }
    if (name == QLatin1String("A36")) {
        m_tabs->setCurrentIndex(0);
        return;
    }
    if (name == QLatin1String("A24") || name == QLatin1String("D10")) {
        checkCpfBox(static_cast<QLineEdit*>(w), name == QLatin1String("A24"));
        return;
    }
    if (name == QLatin1String("A23")) {
        checkCnpjBox();
        return;
    }
    static const QStringList lookUps = {"A1", "A2", "A4", "A5", "A25", "A27"};
    if (lookUps.contains(name)) lookUp(name);
}

void Cadastro::loadByCode()
{
    m_nn->setText(customerCodePicture(m_nn->text()));
    m_tabs->setCurrentIndex(0);
    if (m_nn->text().isEmpty()) return;
    const QString code = m_nn->text();
    if (m_doc.has() && m_doc.key() == code) return;  // the customer shown: nothing to read again
    QString error;
    std::optional<QVariantMap> row;
    {
        ui::BusyCursor busy;
        row = customerByCode(code, &error);
    }
    if (row) {
        loadRow(*row);
    } else if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Critical);
        // Nothing of another customer stays under a code that could not be read.
        for (const QString& f : customerFormFields())
            if (f != QLatin1String("CODIGO")) setFieldText(f, customerMoneyFields().contains(f) ? QStringLiteral("0,00") : QString());
        m_doc.clear();
    } else {
        m_doc.absent(code);  // a new customer under this code: the boxes stay as typed
    }
}

void Cadastro::lookUp(const QString& field)
{
    const QString value = fieldText(field);
    const bool nameEmpty = fieldText(QStringLiteral("A1")).isEmpty();
    if (value.isEmpty()) return;
    // The nickname and telephone look-ups serve to find a customer before a name is typed.
    if ((field == QLatin1String("A2") || field == QLatin1String("A4") || field == QLatin1String("A5")) && !nameEmpty)
        return;
    if (field == QLatin1String("A25") && value.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0) return;

    static const QHash<QString, QString> questions = {
        {"A1", "Nome encontrado, deseja consultar os dados do mesmo?"},
        {"A2", "Nome encontrado, deseja consultar os dados do mesmo?"},
        {"A4", "Telefone encontrado, deseja consultar os dados do mesmo?"},
        {"A5", "Telefone encontrado, deseja consultar os dados do mesmo?"},
        {"A23", "CGC encontrado, deseja consultar os dados do mesmo?"},
        {"A24", "CPF encontrado, deseja consultar os dados do mesmo?"},
        {"A25", "Insc.Estadual/RG. encontrado, deseja consultar os dados do mesmo?"},
        {"A27", "Nº de Série encontrado, deseja consultar os dados do mesmo?"},
    };
    QString error;
    std::optional<QVariantMap> row;
    {
        std::optional<ui::BusyCursor> busy;
        if (field != QLatin1String("A27")) busy.emplace();
        row = customerByField(field, value, &error);
    }
    if (!row) {
        if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical);
        return;
    }
    // The customer on the screen already: nothing to ask.
    if (m_doc.has() && customerCodePicture(row->value(QStringLiteral("CODIGO")).toString()) == m_doc.key()) return;
    if (ui::prompter().yesNo(questions.value(field)) != ui::Answer::Yes) return;
    loadRow(*row);
}

void Cadastro::checkCpfBox(QLineEdit* box, bool thenLookUp)
{
    const QString d = digits(box->text());
    switch (checkCpf(d)) {
    case DocCheck::Valid:
        if (thenLookUp) lookUp(QStringLiteral("A24"));
        return;
    case DocCheck::Invalid:
        box->clear();
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
        return;
    default:
        box->clear();
        return;
    }
}

void Cadastro::checkCnpjBox()
{
    auto* box = static_cast<QLineEdit*>(m_fields.value("A23"));
    switch (checkCnpj(box->displayText())) {
    case DocCheck::Valid:
        lookUp(QStringLiteral("A23"));
        return;
    case DocCheck::Invalid:
        box->clear();
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
        return;
    case DocCheck::Unreadable:
        ui::prompter().message(fmt::checkErrorMessage());
        box->clear();
        return;
    case DocCheck::Clear:
        box->clear();
        return;
    }
}

} // namespace registries
