/*
 * Runs the customer form: three tabs of boxes registered by name, the commands that act on them,
 * and the look-ups that fire when a box is left. Data moves through fieldText and showValue, which
 * translate between a box and the record's value; form gathers the boxes for saving and loadRow
 * spreads a stored row over them. m_doc keeps a snapshot of the customer as loaded, and save and
 * remove work against it. The boxes must exist before they are hooked and before the lists are
 * filled, so the constructor builds the tabs first.
 */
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

// Hint texts by box name, built once on first use. A box without an entry here leaves the previous
// hint standing, since fieldEntered ignores an empty text.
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
    // Drops the mask's separators and raises small letters: "12abc678/0001-00" gives
    // "12ABC678000100". Accented letters fall outside both ranges and are dropped too. A blank box
    // gives an empty string, which is how fieldText recognises it.
    QString out;
    for (QChar c : t)
        if (c.isDigit() || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += c.toUpper();
    return out;
}

// Keeps the digits and drops the mask's dots and dash: "123.456.789-00" gives "12345678900". A
// masked box left blank still returns its separators as text, and here they come down to an empty
// string.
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
    // The text is taken before the list changes, because replacing the list can change what the
    // combo shows.
    const QString text = cb->currentText();
    // The form's own combos stand on a QStringListModel, so their list is swapped inside the model
    // they already have. The other branch serves a combo with another kind of model.
    auto* model = qobject_cast<QStringListModel*>(cb->model());
    if (model)
        model->setStringList(items);
    else {
        cb->clear();
        cb->addItems(items);
    }
    // With no entry selected, a text that is not in the new list can still stand in the edit line.
    cb->setCurrentIndex(-1);
    cb->setEditText(text);
}

// The tab page a field sits on.
QWidget* tabOf(QWidget* w, QTabWidget* tabs)
{
    // Climbs from the field to the first ancestor that the tab widget knows as a page. The climb
    // is needed because some boxes sit in a small container together with their button. A widget
    // outside the tabs gives null.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->parentWidget() && tabs->indexOf(p) >= 0) return p;
    return nullptr;
}

// Builds an empty six-column grid; the caller's layout takes ownership of it. The headings must
// keep the order in which fillGrid lists a row's values, and column 3, "DESCRITIVO", takes the
// spare width.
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
    // Going through zero rows discards the old cells before the new ones are made. The table owns
    // each item given to it by setItem.
    g->setRowCount(0);
    g->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const HistoryRow& r = rows[i];
        const QStringList values = {r.tipo, r.data, r.numero, r.descritivo, r.valor, r.posicao};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(values[c]);
            // Column 4 is "VALOR", set to the right so that the amounts line up.
            if (c == 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(i, c, item);
        }
    }
    ui::stripeGrid(g);
}

} // namespace

// Builds the form in an order the later steps rely on: the command bar, the boxes, the hooks on
// those boxes, then the opening values and lists. A box created after the loop that hooks them
// would have neither hint nor leaving rule.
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
    // Gives one command both a button and a menu entry. The button takes a copy of the function
    // and the menu action takes the original, so the move has to come last.
    const auto add = [&](const QString& name, const QString& caption, std::function<void()> f) {
        QPushButton* b = cmd->button(name, caption, f);
        // Tab passes these buttons by, but a click still takes the focus, so the box being edited
        // is left and its rule can run.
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
    QLineEdit* nn = m_f.line(QStringLiteral("NN"), QStringLiteral("CÓDIGO"));
    nn->setMaximumWidth(90);
    // Accepts at most nine digits, and also an empty box, which stands for a customer without a
    // code yet.
    nn->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), nn));
    top->addWidget(nn);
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
    // The money and date boxes of both pages, one width each.
    for (const QString& n : customerMoneyFields()) m_f.box(n)->setMaximumWidth(120);
    for (const QString& n : customerDateFields()) m_f.box(n)->setMaximumWidth(100);
    // Opening the second tab copies the customer's name and seller into the contact log's boxes,
    // Cc1 and C2. The copy is made on each change to that tab, so a text typed there is replaced
    // by the main page's.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) {
        if (i != 1) return;
        m_f.setText(QStringLiteral("Cc1"), m_f.text(QStringLiteral("A1")));
        m_f.setText(QStringLiteral("C2"), m_f.text(QStringLiteral("A18")));
    });

    // The hint line: shown at the foot of the window.
    m_barra = new QLineEdit;
    m_barra->setObjectName(QStringLiteral("Barra"));
    m_barra->setReadOnly(true);
    m_barra->setFocusPolicy(Qt::NoFocus);
    root->addWidget(m_barra);

    // Hints on entering, look-ups on leaving. Hooked before the shared field behaviour, so its
    // date and money clean-up has run when a field's leaving rule reads it.
    for (const QString& name : m_f.names()) {
        // The name is captured by copy, since the hooks run long after this loop has ended.
        QWidget* w = m_f.widget(name);
        ui::onEnter(w, [this, name] { fieldEntered(name); });
        ui::onLeave(w, [this, name] { fieldLeft(name); });
    }
    ui::installFieldBehaviour(this);
    m_doc.showOn(this, m_f.widget(QStringLiteral("NN")));
    // The credit limit keeps an empty content on leaving, where the other money boxes show "0,00".
    ui::setEmptyText(m_f.box(QStringLiteral("A32")), QString());

    // Opening: money boxes at zero, today's date, the shop's name, the lists.
    for (const QString& f : customerMoneyFields()) showValue(f, QStringLiteral("0,00"));
    showValue(QStringLiteral("A3"), dates::today());
    m_shop->setText(shopName());
    fillLists();
    // Keeps an open form in step when a pick list changes elsewhere. Names are compared in small
    // letters, so "C3.Mdb" and "c3.mdb" both refresh A26; a file other than these three is
    // ignored. The connection ends with the form, because the form is its context object.
    connect(shell::pickListNotifier(), &shell::PickListNotifier::changed, this, [this](const QString& file) {
        const QString f = file.toLower();
        auto* target = f == QLatin1String("c2.mdb") ? "A22" : f == QLatin1String("c3.mdb") ? "A26"
                     : f == QLatin1String("c4.mdb") ? "A35" : nullptr;
        if (target) setItems(m_f.comboBox(QLatin1String(target)), shell::pickList(file));
    });
    resize(900, 640);
    ui::centreOnShow(this);
}

// Builds the first page. The order in which boxes are created matters apart from their place in
// the grid, so a box moved on the screen should keep its turn in the code. That is why some are
// created ahead of the put call that places them, as the two telephones are.
QWidget* Cadastro::buildMainTab()
{
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    int row = 0;
    // Places a label in column col and its box in the next one. With col 0 and span 3 the box
    // covers columns 1 to 3, which leaves columns 4 and 5 for another pair on the same row.
    auto put = [&](const QString& label, QWidget* w, int col, int span = 1) {
        g->addWidget(new QLabel(label), row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    // The box and its button share one grid cell through a container without margins, so the box
    // still lines up with its neighbours.
    auto withButton = [](QWidget* w, QPushButton* b) {
        auto* box = new QWidget;
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(w, 1);
        h->addWidget(b);
        return box;
    };
    // Every combo of the form accepts typed text and completes it from its list.
    auto combo = [this](const char* name, const QString& caption, const QStringList& items = {}) {
        QComboBox* c = m_f.combo(QLatin1String(name), caption, true);
        // This model is what lets setItems change the list later without rebuilding the combo.
        c->setModel(new QStringListModel(items, c));
        ui::comboTypeAhead(c);
        // Setting a model can select its first entry; a new form must show none.
        c->setCurrentIndex(-1);
        // The width follows eight characters instead of the longest entry, so a long name in the
        // list cannot stretch the page.
        c->setMinimumContentsLength(8);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return c;
    };
    auto line = [this](const char* name, const QString& caption) { return m_f.line(QLatin1String(name), caption); };
    auto money = [this](const char* name, const QString& caption) { return m_f.decimal(QLatin1String(name), caption); };
    auto date = [this](const char* name, const QString& caption) { return m_f.date(QLatin1String(name), caption); };
    // The small "..." buttons beside a field: commands reached by the mouse, out of the Tab chain.
    ui::Commands& cmd = ui::commandsOf(this);
    // The constructor has already made the main commands on the bar. With the bar unset, the
    // buttons made from here on are placed beside their fields by this function. Main commands
    // must therefore be added before this page is built.
    cmd.setBar(nullptr);
    auto small = [&cmd](const char* name, const QString& tip, std::function<void()> run) {
        QPushButton* b = cmd.button(QLatin1String(name), QStringLiteral("..."), std::move(run));
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::ClickFocus);
        b->setMaximumWidth(28);
        return b;
    };
    // Returns the function that a "..." button runs. It looks up the combo only when clicked. The
    // field name is kept as a bare pointer, so a caller must pass a string literal, not the data
    // of a temporary.
    auto pickEditor = [this](const char* field, const QString& caption, const QString& file) {
        return [this, field, caption, file] { openPickEditor(caption, file, m_f.comboBox(QLatin1String(field))); };
    };

    // Declared in the order Enter walks them.
    QComboBox* name = combo("A1", QStringLiteral("NOME / RAZÃO SOCIAL"));
    QLineEdit* registered = m_f.period(QStringLiteral("A3"), QStringLiteral("DATA"));
    put(QStringLiteral("NOME / RAZÃO SOCIAL:"),
        withButton(name, small("Command9", QStringLiteral("Pesquisa por nome"), [this] { openNameSearch(); })), 0, 3);
    put(QStringLiteral("DATA:"), registered, 4);
    ++row;
    QComboBox* nickname = combo("A2", QStringLiteral("APELIDO / NOME FANTASIA"));
    put(QStringLiteral("APELIDO / NOME FANTASIA: (+)"),
        withButton(nickname, small("Command10", QStringLiteral("Consultar apelido"), [this] { lookUp(QStringLiteral("A2")); })),
        0, 3);
    put(QStringLiteral("CONTATO:"), line("A8", QStringLiteral("CONTATO")), 4);
    ++row;
    QLineEdit* phone1 = line("A4", QStringLiteral("1º TELEFONE"));
    QLineEdit* phone2 = line("A5", QStringLiteral("2º TELEFONE"));
    put(QStringLiteral("1º TELEFONE: (+)"),
        withButton(phone1, small("Command12", QStringLiteral("Consultar telefone"), [this] { lookUp(QStringLiteral("A4")); })), 0);
    put(QStringLiteral("2º TELEFONE: (+)"),
        withButton(phone2, small("Command13", QStringLiteral("Consultar telefone"), [this] { lookUp(QStringLiteral("A5")); })), 2);
    put(QStringLiteral("FAX:"), line("A6", QStringLiteral("FAX")), 4);
    ++row;
    put(QStringLiteral("RAMAL:"), line("A7", QStringLiteral("RAMAL")), 0);
    put(QStringLiteral("E-MAIL:"), line("A15", QStringLiteral("E-MAIL")), 2, 3);
    ++row;
    put(QStringLiteral("1º ENDEREÇO:"), line("A9", QStringLiteral("1º ENDEREÇO")), 0, 3);
    put(QStringLiteral("COMPLEMENTO:"), line("A10", QStringLiteral("COMPLEMENTO")), 4);
    ++row;
    put(QStringLiteral("BAIRRO:"), line("A11", QStringLiteral("BAIRRO")), 0);
    put(QStringLiteral("CIDADE:"), line("A12", QStringLiteral("CIDADE")), 2);
    // Creates the state before the postcode, so Enter walks them in that order. Both address rows
    // use it, the first with A13 and A14, the second with A20 and A21.
    auto stateAndPostcode = [&](const char* state, const char* postcode) {
        auto* box = new QWidget;
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(combo(state, QStringLiteral("UF"), kStates));
        h->addWidget(new QLabel(QStringLiteral("CEP:")));
        QLineEdit* cep = line(postcode, QStringLiteral("CEP"));
        ui::cepBox(cep);
        h->addWidget(cep);
        return box;
    };
    put(QStringLiteral("UF:"), stateAndPostcode("A13", "A14"), 4);
    ++row;
    put(QStringLiteral("2º ENDEREÇO:"), line("A16", QStringLiteral("2º ENDEREÇO")), 0, 3);
    put(QStringLiteral("COMPLEMENTO:"), line("A17", QStringLiteral("COMPLEMENTO")), 4);
    ++row;
    put(QStringLiteral("CIDADE:"), line("A19", QStringLiteral("CIDADE")), 0);
    put(QStringLiteral("UF:"), stateAndPostcode("A20", "A21"), 2);
    put(QStringLiteral("VENDEDOR / ATENDENTE:"), combo("A18", QStringLiteral("VENDEDOR / ATENDENTE")), 4);
    ++row;
    QComboBox* region = combo("A22", QStringLiteral("TIPO / REGIÃO"));
    put(QStringLiteral("TIPO / REGIÃO:"),
        withButton(region, small("Command4", QStringLiteral("Cadastrar tipo/região"),
                                 pickEditor("A22", QStringLiteral("CADASTRO DE TIPO/REGIÃO"), QStringLiteral("C2.Mdb")))),
        0);
    QComboBox* kind = combo("A26", QStringLiteral("CLASSIFICAÇÃO"));
    put(QStringLiteral("CLASSIFICAÇÃO:"),
        withButton(kind, small("Command3", QStringLiteral("Cadastrar classificação"),
                               pickEditor("A26", QStringLiteral("CADASTRO DE CLASSIFICAÇÃO"), QStringLiteral("C3.Mdb")))),
        2);
    put(QStringLiteral("TRANSPORTADORA:"), combo("A38", QStringLiteral("TRANSPORTADORA")), 4);
    ++row;
    QLineEdit* cnpj = line("A23", QStringLiteral("CNPJ"));
    // Twelve places take letters or digits, raised to capitals by ">", and the last two take
    // digits only. No place is compulsory, so the box can be left half filled; checkCnpjBox judges
    // the content on leaving.
    cnpj->setInputMask(QStringLiteral(">nnnnnnnn/nnnn-00; "));
    ui::fitWidthTo(cnpj, QStringLiteral("00.000.000/0000-00"));
    QLineEdit* cpf = line("A24", QStringLiteral("CPF"));
    // Eleven optional digits with the punctuation supplied by the mask. An incomplete number can
    // be left in the box and is then judged by checkCpfBox.
    cpf->setInputMask(QStringLiteral("000.000.000-00; "));
    put(QStringLiteral("CNPJ: (+)"), withButton(cnpj, small("Command14", QStringLiteral("Consultar CNPJ"), [this] { checkCnpjBox(); })), 0);
    put(QStringLiteral("CPF: (+)"),
        withButton(cpf, small("Command15", QStringLiteral("Consultar CPF"), [this] { checkCpfBox(QStringLiteral("A24")); })), 2);
    put(QStringLiteral("INSC. ESTADUAL / RG:"), line("A25", QStringLiteral("INSC. ESTADUAL / RG")), 4);
    ++row;
    // The telephone beside A27 is A30, and the one beside A28 is A29. The pairs follow the screen,
    // not the numbering.
    put(QStringLiteral("REFERÊNCIA:"), line("A27", QStringLiteral("REFERÊNCIA")), 0, 3);
    put(QStringLiteral("TELEFONE:"), line("A30", QStringLiteral("TELEFONE DA REFERÊNCIA")), 4);
    ++row;
    put(QStringLiteral("REFERÊNCIA:"), line("A28", QStringLiteral("REFERÊNCIA")), 0, 3);
    put(QStringLiteral("TELEFONE:"), line("A29", QStringLiteral("TELEFONE DA REFERÊNCIA")), 4);
    ++row;
    put(QStringLiteral("RENDA:"), money("A31", QStringLiteral("RENDA")), 0);
    put(QStringLiteral("CRÉDITO:"), money("A32", QStringLiteral("CRÉDITO")), 2);
    put(QStringLiteral("DT.NASC.:"), date("A34", QStringLiteral("DT.NASC.")), 4);
    ++row;
    QComboBox* profession = combo("A35", QStringLiteral("PROFISSÃO / RAMO DE ATIVIDADE"));
    put(QStringLiteral("PROFISSÃO / RAMO DE ATIVIDADE:"),
        withButton(profession, small("Command5", QStringLiteral("Cadastrar profissão"),
                                     pickEditor("A35", QStringLiteral("CADASTRO DE PROFISSÃO/ATIVIDADE"), QStringLiteral("C4.Mdb")))),
        0, 3);
    ++row;
    // The flags come before the notes: the notes keep Enter for a new line, so the flags are
    // reached by Enter only ahead of them.
    auto* flags = new QHBoxLayout;
    // Captions and flag fields are paired by position, so customerFlagFields must give at least
    // four names in this order. Changing one list alone would put a caption on the wrong flag.
    const QStringList captions = {"SERASA", "SPC", "TELE-CHEQUE", "BLOQUEADO"};
    for (int i = 0; i < 4; ++i) flags->addWidget(m_f.check(customerFlagFields()[i], captions[i]));
    flags->addStretch();
    g->addLayout(flags, row, 0, 1, 6);
    ++row;
    QPlainTextEdit* notes = m_f.memo(QStringLiteral("A36"), QStringLiteral("OBSERVAÇÕES"));
    notes->setMaximumHeight(70);
    put(QStringLiteral("OBSERVAÇÕES:"), notes, 0, 5);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 1);
    return page;
}

// Builds the page for employment, spouse and the contact log. Its boxes go into the same m_f as
// the first page's, so fieldText and showValue reach them by name whichever tab is in front. Names
// must therefore be unique across both pages.
QWidget* Cadastro::buildSecondTab()
{
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    int row = 0;
    auto put = [&](const QString& label, QWidget* w, int col) {
        g->addWidget(new QLabel(label), row, col);
        g->addWidget(w, row, col + 1);
    };
    auto line = [this](const char* name, const QString& caption) { return m_f.line(QLatin1String(name), caption); };
    auto money = [this](const char* name, const QString& caption) { return m_f.decimal(QLatin1String(name), caption); };
    auto date = [this](const char* name, const QString& caption) { return m_f.date(QLatin1String(name), caption); };
    put(QStringLiteral("EMPRESA/EMPREGO:"), line("D1", QStringLiteral("EMPRESA/EMPREGO")), 0);
    put(QStringLiteral("ENDEREÇO:"), line("D2", QStringLiteral("ENDEREÇO")), 2);
    ++row;
    put(QStringLiteral("TELEFONE:"), line("D3", QStringLiteral("TELEFONE")), 0);
    put(QStringLiteral("RENDA:"), money("D4", QStringLiteral("RENDA (EMPREGO)")), 2);
    ++row;
    put(QStringLiteral("CARGO:"), line("D5", QStringLiteral("CARGO")), 0);
    put(QStringLiteral("ESTADO CIVIL:"), line("D6", QStringLiteral("ESTADO CIVIL")), 2);
    ++row;
    put(QStringLiteral("NATURALIDADE:"), line("D7", QStringLiteral("NATURALIDADE")), 0);
    put(QStringLiteral("CÔNJUGE:"), line("D8", QStringLiteral("CÔNJUGE")), 2);
    ++row;
    put(QStringLiteral("DT.NASC.:"), date("D9", QStringLiteral("DT.NASC. DO CÔNJUGE")), 0);
    QLineEdit* d10 = line("D10", QStringLiteral("CPF DO CÔNJUGE"));
    // The same mask as A24. On leaving, this number is checked like A24 but never looked up,
    // because it belongs to the spouse and not to the customer.
    d10->setInputMask(QStringLiteral("000.000.000-00; "));
    put(QStringLiteral("CPF:"), d10, 2);
    ++row;
    put(QStringLiteral("RG: "), line("D11", QStringLiteral("RG")), 0);
    put(QStringLiteral("RENDA:"), money("D12", QStringLiteral("RENDA (CÔNJUGE)")), 2);
    ++row;
    put(QStringLiteral("DT.ADMISSÃO:"), date("D13", QStringLiteral("DT.ADMISSÃO")), 0);
    put(QStringLiteral("CARGO:"), line("D14", QStringLiteral("CARGO")), 2);
    ++row;
    put(QStringLiteral("EMPRESA/EMPREGO:"), line("D15", QStringLiteral("EMPRESA/EMPREGO")), 0);
    put(QStringLiteral("TELEFONE:"), line("D16", QStringLiteral("TELEFONE")), 2);
    ++row;
    put(QStringLiteral("FIALIAÇÃO:"), line("D17", QStringLiteral("FILIAÇÃO")), 0);
    // The second line for the parents has no label of its own, so it also covers the label's
    // column.
    g->addWidget(line("D18", QStringLiteral("FILIAÇÃO")), row, 2, 1, 2);
    ++row;
    auto* log = new QLabel(QStringLiteral("REGISTRO DE CONTATO COM O CLIENTE "));
    log->setStyleSheet(QStringLiteral("font-weight: bold"));
    g->addWidget(log, row, 0, 1, 4);
    ++row;
    put(QStringLiteral("CLIENTE:"), line("Cc1", QStringLiteral("CLIENTE")), 0);
    put(QStringLiteral("ATENDIDO POR:"), line("C2", QStringLiteral("ATENDIDO POR")), 2);
    ++row;
    put(QStringLiteral("DT.RETORNO:"), date("DR", QStringLiteral("DT.RETORNO")), 0);
    ++row;
    g->addWidget(m_f.memo(QStringLiteral("MEMO"), QStringLiteral("REGISTRO DE CONTATO")), row, 0, 1, 4);
    // The contact notes take the page's spare height.
    g->setRowStretch(row, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return page;
}

// Builds the two history grids, empty. They are filled on the button's request, so opening a
// customer does not wait for a read of sales and finance.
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

// A box's value as the record holds it: CODIGO is the code box, the CPF boxes their digits, the
// CNPJ box its shown text (or nothing when blank), dates "dd/MM/yyyy" or "", flags "S" or "".
QString Cadastro::fieldText(const QString& field) const
{
    // The record calls the code CODIGO and the screen calls its box NN; this line and its twin in
    // showValue are where the two names meet.
    const QString name = field == QLatin1String("CODIGO") ? QStringLiteral("NN") : field;
    // A record field without a box reads as empty, so form can ask for each field of the record
    // without testing first.
    if (!m_f.has(name)) return {};
    if (name == QLatin1String("A24") || name == QLatin1String("D10")) return digits(m_f.text(name));
    if (name == QLatin1String("A23")) {
        // The box's text keeps the mask's "/" and "-" even when nothing was typed, so an emptiness
        // test on it would fail. The letters and digits alone decide.
        const QLineEdit* box = m_f.box(name);
        return cnpjPlaces(box->text()).isEmpty() ? QString() : box->displayText();
    }
    if (customerDateFields().contains(name)) return m_f.dateText(name);
    if (customerFlagFields().contains(name)) return m_f.checked(name) ? QStringLiteral("S") : QString();
    return m_f.text(name);
}

// Shows a record's value in its box (the reverse of fieldText).
void Cadastro::showValue(const QString& field, const QString& value)
{
    const QString name = field == QLatin1String("CODIGO") ? QStringLiteral("NN") : field;
    if (!m_f.has(name)) return;
    // A flag is ticked for "S" exactly; an empty value or another text clears it.
    if (customerFlagFields().contains(name)) m_f.setChecked(name, value == QLatin1String("S"));
    else if (auto* c = qobject_cast<QComboBox*>(m_f.widget(name))) {
        // The selection is dropped first, so a stored value missing from the list is shown as
        // plain text.
        c->setCurrentIndex(-1);
        c->setEditText(value);
    } else if (name == QLatin1String("A23")) {
        m_f.box(name)->clear();  // to its blank mask
        // The mask supplies its own separators, so just the letters and digits go in:
        // "12345678/0001-00" is entered as "12345678000100".
        if (!value.isEmpty()) m_f.setText(name, cnpjPlaces(value));
    } else if (value.isEmpty() && qobject_cast<QLineEdit*>(m_f.widget(name))) {
        m_f.box(name)->clear();
    } else {
        m_f.setText(name, value);
    }
}

// Gathers the record from the boxes as they stand, without checking it. The code comes out as
// typed; save replaces it with the form given by customerCodePicture.
CustomerForm Cadastro::form() const
{
    CustomerForm f;
    for (const QString& name : customerFormFields()) f[name] = fieldText(name);
    return f;
}

// Shows a stored customer and makes it the loaded document. The snapshot keeps the values as read
// from the row, not as the boxes show them, so later edits can be told from the stored state. The
// caption, code and name joined by a dash, is what the question before a deletion shows.
void Cadastro::loadRow(const QVariantMap& row)
{
    const CustomerForm f = customerFormFromRow(row);
    for (auto it = f.constBegin(); it != f.constEnd(); ++it) showValue(it.key(), it.value());
    const QString code = f.value(QStringLiteral("CODIGO"));
    m_doc.loaded(db::Snapshot{code, f, {}}, code + QStringLiteral(" - ") + f.value(QStringLiteral("A1")));
}

// ---------------------------------------------------------------- lists

void Cadastro::fillLists()
{
    // A list that could not be read is said, never shown as an empty list.
    if (const auto sellers = readSellerNames(); ui::said(sellers, windowTitle())) setItems(m_f.comboBox(QStringLiteral("A18")), *sellers);
    fillNameLists();
    // A list that fails to read leaves its combo as it was; the other lists are still tried.
    const auto pick = [this](const char* field, const QString& file) {
        const auto entries = shell::readPickList(file);
        if (ui::said(entries, windowTitle())) setItems(m_f.comboBox(QLatin1String(field)), *entries);
    };
    pick("A22", QStringLiteral("C2.Mdb"));
    pick("A26", QStringLiteral("C3.Mdb"));
    pick("A35", QStringLiteral("C4.Mdb"));
    if (const auto carriers = readCarrierNames(); ui::said(carriers, windowTitle())) setItems(m_f.comboBox(QStringLiteral("A38")), *carriers);
}

// Binds the A1 and A2 combos to the registry and shows the number of records. A failed count shows
// its error and leaves both combos and the number as they were.
void Cadastro::fillNameLists()
{
    // The name boxes read the registry as their lists are shown and complete from it: a registry
    // of a million customers is never copied into them.
    QString error;
    // No kind and no value means no restriction: this is the total for NR.REGISTROS.
    const std::optional<int> count = customerQueryCount(QString(), QString(), &error);
    if (!count) {
        ui::prompter().message(error, ui::Icon::Critical);
        return;
    }
    // Both functions given to a combo hold their own copy of the field name, since they are called
    // as the user opens the list or types.
    for (const QString& field : {QStringLiteral("A1"), QStringLiteral("A2")})
        ui::pagedCombo(m_f.comboBox(field),
                       ui::showingFailure([field](const QStringList* after, int n, QString* e) {
                           return customerNamesPage(field, after, n, e);
                       }),
                       [field](const QString& prefix) { return customerNameStartingWith(field, prefix); });
    // Padded to five places: 123 shows as 00123, and a longer number is shown whole.
    m_nr->setText(QString::number(*count).rightJustified(5, QLatin1Char('0')));
}

// ---------------------------------------------------------------- commands

void Cadastro::limpa()
{
    // Empties the form for a new customer. Besides the "Novo" command, remove calls it after a
    // deletion.
    ui::BusyCursor busy;
    showValue(QStringLiteral("DR"), {});
    showValue(QStringLiteral("MEMO"), {});
    fillNameLists();
    m_tabs->setCurrentIndex(0);
    m_f.clear({QStringLiteral("NN")});
    // Forgets the loaded customer. With the old snapshot still in place, the next save would be
    // measured against that customer instead of being a new one.
    m_doc.clear();
    // Money boxes go back to "0,00" and the others to empty. The code is passed over here, since
    // it is not one of the values typed for a customer.
    for (const QString& f : customerFormFields()) {
        if (f == QLatin1String("CODIGO")) continue;
        showValue(f, customerMoneyFields().contains(f) ? QStringLiteral("0,00") : QString());
    }
    showValue(QStringLiteral("A3"), dates::today());
    m_shop->setText(shopName());
    // A1 is on the first page, which was brought to the front above; a box on a hidden page could
    // not take the focus.
    m_f.widget(QStringLiteral("A1"))->setFocus();
}

// Checks the form, writes it and reloads what was stored. The steps that can refuse come first: a
// blank name, an amount that does not read, then a code that m_doc does not accept. Nothing is
// written until all three have passed, and a refusal leaves the boxes as typed.
void Cadastro::save()
{
    CustomerForm f = form();
    if (f.value("A1").isEmpty()) {
        ui::prompter().message(QStringLiteral("O campo [Nome/Razão Social], não pode ficar em branco."));
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    // An amount that does not read is refused, never stored as nothing.
    ui::Reading read;
    for (const QString& name : customerMoneyFields()) {
        QLineEdit* box = m_f.box(name);
        // The page of the refused box comes to the front so that the focus can go to it.
        if (read && !ui::readMoney(box)) m_tabs->setCurrentWidget(tabOf(box, m_tabs));
        // The page changes for the first refused box only: from then on read is false, and the
        // test above no longer passes. All the money boxes are still read before the result is
        // judged.
        read.money(box);
    }
    if (!read) return;
    // A typed code is the loaded customer's or one read as free: never one that could not be read.
    const QString code = customerCodePicture(m_f.text(QStringLiteral("NN")));
    if (!m_doc.readyForSave(code, {}, windowTitle())) return;
    // The code in its regular form replaces the raw text gathered by form.
    f[QStringLiteral("CODIGO")] = code;
    // A copy of the values as loaded, which lets saveCustomer see whether somebody else changed
    // the record meanwhile. A new customer has no snapshot, and the call below then passes null.
    const CustomerForm loaded = m_doc.snapshot() ? m_doc.snapshot()->row : CustomerForm();
    CustomerSaveOutcome out;
    {
        ui::BusyCursor busy;
        const bool written = ui::saveChecked(
            [&](bool overwrite) {
                // saveChecked supplies the overwrite flag, and out is kept outside the function
                // because the code and class name are needed after the write.
                out = saveCustomer(f, m_shop->text(), m_doc.snapshot() ? &loaded : nullptr, overwrite);
                db::WriteOutcome w;
                w.result = out.result;
                w.stale = out.deletedMeanwhile ? db::Stale::Deleted : out.changedMeanwhile ? db::Stale::Changed : db::Stale::No;
                // A record changed or deleted meanwhile is a conflict, not a failed write. Its
                // result is set to success so that the stale mark, and not an error, tells
                // saveChecked what happened.
                if (w.stale != db::Stale::No) w.result = db::Result::success();
                w.key = out.code;
                return w;
            },
            windowTitle());
        if (!written) return;
    }
    // The code under which the customer was stored, which for a new customer may not have been in
    // the box before.
    m_f.setText(QStringLiteral("NN"), out.code);
    showValue(QStringLiteral("A26"), out.className);
    QString error;
    // The row is read again so that the snapshot holds what was really stored, which may differ
    // from the text typed. The next save is then compared with that. If the row cannot be read, no
    // document stays loaded, but the success message still stands because the write itself was
    // done.
    if (const auto stored = customerByCode(out.code, &error)) {
        const CustomerForm now = customerFormFromRow(*stored);
        m_doc.loaded(db::Snapshot{out.code, now, {}}, out.code + QStringLiteral(" - ") + now.value(QStringLiteral("A1")));
    } else {
        m_doc.clear();
    }
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."));
}

// Deletes the loaded customer after a confirmation that names it. A refusal, a "no" or a failed
// deletion leaves the form untouched apart from the tab in front; the boxes are emptied only once
// the deletion is done.
void Cadastro::remove()
{
    m_tabs->setCurrentIndex(0);
    const QString code = customerCodePicture(m_f.text(QStringLiteral("NN")));
    // With neither a code nor a loaded customer there is nothing to delete, and the user is told
    // to search first.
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
        // The deletion gets the row as it was loaded, so edits made in the boxes since then play
        // no part in it.
        done = ui::actChecked([this] { return deleteLoadedCustomer(m_doc.snapshot()->row); }, windowTitle());
    }
    if (!done) return;
    ui::prompter().message(QStringLiteral("Exclusão realizada com sucesso."));
    limpa();
}

void Cadastro::fillHistory()
{
    // The history is searched by the name in the box, not by the code. A name edited since loading
    // is the one searched for.
    const QString name = fieldText(QStringLiteral("A1"));
    if (name.isEmpty()) {
        ui::prompter().message(QStringLiteral("Primeiro busque o cliente."));
        m_tabs->setCurrentIndex(0);
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    db::Read<History> h;
    {
        ui::BusyCursor busy;
        h = readCustomerHistory(name);
    }
    // A failed read is said: an empty history would claim the customer bought nothing.
    if (!ui::said(h, windowTitle())) {
        // Both grids are emptied, so rows of an earlier search are not taken for this customer's.
        m_grid12->setRowCount(0);
        m_grid11->setRowCount(0);
        return;
    }
    fillGrid(m_grid12, h->sales);
    fillGrid(m_grid11, h->finance);
}

// Opens the query dialog; the customer chosen there comes back through loadRow and replaces what
// the form shows.
void Cadastro::openQuery()
{
    // The BUSCADA constructor ends with ui::defaultCursor, which takes the hourglass away again.
    ui::hourglassCursor();
    auto* dlg = new BUSCADA(this);
    connect(dlg, &BUSCADA::customerChosen, this, &Cadastro::loadRow);
    ui::showScreen(dlg, true);
}

// The same exchange as openQuery, with the search by name: the chosen row again arrives through
// loadRow.
void Cadastro::openNameSearch()
{
    auto* dlg = new PESCADA(this);
    connect(dlg, &PESCADA::customerChosen, this, &Cadastro::loadRow);
    ui::showScreen(dlg, true);
}

void Cadastro::openReports()
{
    auto* impe = new Impe(this);
    // The report screen receives the return date before it is shown. A blank DR box passes an
    // empty text.
    impe->setReturnDate(fieldText(QStringLiteral("DR")));
    ui::showScreen(impe, false);
}

// Opens the editor for one pick list and then refreshes the combo it was opened from. The same
// screen serves the types, classes and professions, so the caption is set each time before it is
// shown.
void Cadastro::openPickEditor(const QString& caption, const QString& file, QComboBox* target)
{
    QWidget* editor = nullptr;
    {
        ui::BusyCursor busy;
        editor = ui::createScreen(QStringLiteral("C1"), this);
    }
    // createScreen may give nothing back; the user is told, and the combo keeps its list.
    if (!editor) {
        ui::prompter().message(QStringLiteral("O cadastro de opções não está disponível."), ui::Icon::Warning);
        return;
    }
    if (auto* tt = editor->findChild<QLabel*>(QStringLiteral("TT"))) tt->setText(caption);
    ui::showScreen(editor, true);
    // Read again after the editor, so new entries appear at once; setItems keeps the text already
    // in the box.
    setItems(target, shell::pickList(file));
}

// Imports customers from the old database with a progress window. The whole table is read first,
// and a failed read stops here, before the form or the registry is touched.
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
    // While the import runs, A19 shows the number of rows done and NN the latest code, in place of
    // what these boxes held.
    QLineEdit* a19 = m_f.box(QStringLiteral("A19"));
    a19->setText(QStringLiteral("0"));
    QProgressDialog progress(QStringLiteral("Importando clientes de tabela.Mdb..."), QStringLiteral("Interromper"), 0,
                             int(source.rows.size()), this);
    // With a modal progress window, setValue also processes pending events. That is how a click on
    // "Interromper" is noticed during the loop, while the form itself stays out of reach.
    progress.setWindowModality(Qt::WindowModal);
    // An import shorter than about 300 milliseconds finishes without the window appearing.
    progress.setMinimumDuration(300);
    const ImportOutcome o = importFromJetRows(source, [&](int done, int total, const QString& code) {
        progress.setMaximum(total);
        progress.setValue(done);
        a19->setText(QString::number(done));
        if (!code.isEmpty()) m_f.setText(QStringLiteral("NN"), code);
        // False after a cancel tells the import to stop. The summary below is shown in that case
        // too, with the warning icon if any row failed.
        return !progress.wasCanceled();
    });
    progress.close();
    ui::prompter().message(QStringLiteral("OK.\n\n") + importSummary(o), o.failed ? ui::Icon::Warning : ui::Icon::None);
}

// ---------------------------------------------------------------- field events

void Cadastro::fieldEntered(const QString& name)
{
    const QString hint = hints().value(name);
    if (!hint.isEmpty()) m_barra->setText(hint);
    if (name == QLatin1String("A1")) ui::defaultCursor();
    // An empty classification receives the customer class as soon as the box is entered, so the
    // user may accept it or type over it.
    if (name == QLatin1String("A26") && m_f.text(name).isEmpty()) showValue(name, QString::fromLatin1(kClassCustomer));
}

// Chooses what happens when a box is left: the code loads a customer, the document numbers are
// checked, and a few boxes search for an existing customer. The remaining boxes need nothing more
// here.
void Cadastro::fieldLeft(const QString& name)
{
    if (name == QLatin1String("NN")) {
        loadByCode();
        return;
    }
    if (name == QLatin1String("A36")) {
        m_tabs->setCurrentIndex(0);
        return;
    }
    if (name == QLatin1String("A24") || name == QLatin1String("D10")) {
        checkCpfBox(name);
        return;
    }
    if (name == QLatin1String("A23")) {
        checkCnpjBox();
        return;
    }
    // A23 and A24 are searched as well but are not listed: their checks call lookUp themselves,
    // and only for a valid number.
    static const QStringList lookUps = {"A1", "A2", "A4", "A5", "A25", "A27"};
    if (lookUps.contains(name)) lookUp(name);
}

// Loads the customer whose code is in NN, with three outcomes: the row is shown, a failed read
// empties the form, or the code is marked as free for a new customer. Keeping the last two apart
// matters, because a code that could not be read must not be saved as if it were new. An empty
// code changes nothing but the tab in front.
void Cadastro::loadByCode()
{
    const QString code = customerCodePicture(m_f.text(QStringLiteral("NN")));
    // The regular form of the code goes back into the box, so what the user sees is what is
    // compared with the loaded key.
    m_f.setText(QStringLiteral("NN"), code);
    m_tabs->setCurrentIndex(0);
    if (code.isEmpty()) return;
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
            if (f != QLatin1String("CODIGO")) showValue(f, customerMoneyFields().contains(f) ? QStringLiteral("0,00") : QString());
        m_doc.clear();
    } else {
        m_doc.absent(code);  // a new customer under this code: the boxes stay as typed
    }
}

// Searches for a customer with the same value in the given field and offers to load it. Loading
// replaces the boxes, so the question comes first, and a "no" keeps the text as typed. Finding
// nobody is the normal case for a new customer and passes in silence.
void Cadastro::lookUp(const QString& field)
{
    const QString value = fieldText(field);
    const bool nameEmpty = fieldText(QStringLiteral("A1")).isEmpty();
    if (value.isEmpty()) return;
    // The nickname and telephone look-ups serve to find a customer before a name is typed.
    if ((field == QLatin1String("A2") || field == QLatin1String("A4") || field == QLatin1String("A5")) && !nameEmpty)
        return;
    // "ISENTO" is written in place of a registration number, so a match on it would not point to
    // one customer.
    if (field == QLatin1String("A25") && value.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0) return;

    // A question for each field that reaches lookUp. A field newly sent here needs its own entry,
    // or the question would appear without text.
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
        // The busy cursor is optional so that A27 can go without it. The block ends before any
        // message or question opens, so those show the normal pointer.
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

// Checks a CPF box on leaving or from its button. Only A24, the customer's own number, goes on to
// a search. An invalid number is erased and the focus comes back; in the remaining cases, such as
// a blank box, the box is just cleared.
void Cadastro::checkCpfBox(const QString& name)
{
    QLineEdit* box = m_f.box(name);
    const bool thenLookUp = name == QLatin1String("A24");
    const QString d = digits(box->text());
    switch (checkCpf(d)) {
    case DocCheck::Valid:
        if (thenLookUp) lookUp(QStringLiteral("A24"));
        return;
    case DocCheck::Invalid:
        box->clear();
        // The focus is given back after the current focus change has finished; set at once, it
        // could be lost to the box being entered. Because box is the timer's context, the call is
        // dropped if the box is destroyed first.
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
        return;
    default:
        box->clear();
        return;
    }
}

void Cadastro::checkCnpjBox()
{
    QLineEdit* box = m_f.box(QStringLiteral("A23"));
    // The check gets the text as displayed, with the mask's separators and blanks, whereas
    // checkCpfBox passes digits only.
    switch (checkCnpj(box->displayText())) {
    case DocCheck::Valid:
        lookUp(QStringLiteral("A23"));
        return;
    case DocCheck::Invalid:
        box->clear();
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
        return;
    case DocCheck::Unreadable:
        // This is the one outcome with a message. The focus is not called back here, unlike for an
        // invalid number.
        ui::prompter().message(fmt::checkErrorMessage());
        box->clear();
        return;
    case DocCheck::Clear:
        box->clear();
        return;
    }
}

} // namespace registries
