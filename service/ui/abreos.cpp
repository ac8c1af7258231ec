/*
 * Builds and drives the order opening screen and the history dialog it opens. The fields sit in
 * m_f under the names the core functions use, so form() can hand the screen on as texts for
 * saving, adding a customer or printing, and loadOrder can put a stored order back. Two members
 * carry state between events: m_shownNumber, the number last proposed, loaded or saved, and
 * m_stored, whether it belongs to a stored order; numberLeft and save rely on them. Leaving the
 * number, customer or serial box starts the look-ups. The constructor builds pages and timers
 * before it loads data into them.
 */
#include "service/ui/abreos.h"
#include "common/ui/unsaved.h"
#include "service/ui/orderprints.h"

#include "common/dates.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "orders/core/documents.h"
#include "orders/core/opening.h"
#include "registries/core/customer_search.h"
#include "registries/core/people.h"
#include "shell/core/picklists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace service {

namespace {

const QString kServiceTypesFile = QStringLiteral("C16.Mdb");
const QString kEquipmentFile = QStringLiteral("C22.Mdb");
const QString kBrandsFile = QStringLiteral("C23.Mdb");
const QString kAccessoriesFile = QStringLiteral("C24.Mdb");

// The list combos and the pick-list file each shows.
const QList<std::pair<const char*, QString>> kListCombos = {
    {"O11", kServiceTypesFile}, {"O13", kEquipmentFile}, {"O14", kBrandsFile},
    {"O22", kAccessoriesFile},  {"O21", orders::kPositionsFile}, {"X1", orders::kPositionsFile}};

// Every field limpa1 empties (the number, the position, the purchase date and invoice stay).
const QStringList kClearedByLimpa1 = {"Text1", "SERVI", "O17", "O1", "O3", "O4", "O5", "O6", "O7", "O8", "O9",
                                      "X1", "O10", "O11", "O13", "O14", "O15", "O16", "O18", "O19", "O20", "O22"};

// The fields an order fills and the save reads.
const QStringList kOrderFields = {"CODIGO", "O1", "O2", "O3", "O4", "O5", "O6", "O7", "O8", "O9", "O10", "O11",
                                  "O13", "O14", "O15", "O16", "O17", "O18", "O19", "O20", "O21", "O22", "Text1",
                                  "D1", "D2", "SERVI"};

// The name becomes the object name; the tip is the only text that tells one "..." button from
// another.
QPushButton* smallButton(QWidget* parent, const QString& name, const QString& tip)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setMaximumWidth(32);
    return b;
}

// The print screens get the order as shown, never this screen's widgets.
void openWithOrder(QWidget* caller, const QString& name, const OrderTexts& shown)
{
    if (!ui::hasScreen(name)) {
        ui::BusyCursor busy;
        ui::openScreen(name, true, caller);  // says it is not available yet
        return;
    }
    // The order is handed over before the screen is shown. The casts pick the two screen classes
    // that take an order; a screen of another class would open without one.
    QWidget* screen = ui::createScreen(name, caller);
    if (auto* papers = qobject_cast<IMPEOS*>(screen)) papers->setOrder(shown);
    if (auto* label = qobject_cast<etix*>(screen)) label->setOrder(shown);
    ui::showScreen(screen, true);
}

} // namespace

// The order of the steps matters. The pages come first because they create m_warranty, which the
// timer handlers use without a check, and m_rows, which the list needs. The timers must exist
// before stopFlash() runs, as it stops both without testing them.
Abreos::Abreos(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Abreos"));
    setWindowTitle(QStringLiteral("Abertura de Ordem de Serviço"));
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_cmd.addMenuBar(outer, bar);
    m_cmd.add(QStringLiteral("Command16"), QStringLiteral("Grava"), [this] { save(); });
    m_cmd.add(QStringLiteral("Command8"), QStringLiteral("Novo"), [this] {
        stopFlash();
        limpa();
    });
    m_cmd.add(QStringLiteral("Command37"), QStringLiteral("Dados"), [this] { openByName(QStringLiteral("DADOS")); });
    m_cmd.add(QStringLiteral("Command2"), QStringLiteral("Impressão"), [this] { print(); });
    m_cmd.add(QStringLiteral("Command7"), QStringLiteral("Volta"), [this] { close(); });
    bar->addStretch();
    outer->addLayout(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(orderPage(), QStringLiteral("A&bertura de Ordem de Serviço"));
    m_tabs->addTab(openOrdersPage(), QStringLiteral("&Ordem de Serviço abertas"));
    outer->addWidget(m_tabs);

    // The hint line: where the hint of the focused field is written; never a stop of its own.
    m_hints = new QLineEdit(this);
    m_hints->setObjectName(QStringLiteral("Barra"));
    m_hints->setReadOnly(true);
    m_hints->setFocusPolicy(Qt::NoFocus);
    m_hints->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    outer->addWidget(m_hints);
    // The customer code while a customer is added: not part of the layout.
    auto* code = new QLineEdit(this);
    code->setObjectName(QStringLiteral("nn"));
    code->hide();

    m_red = new QTimer(this);
    m_red->setObjectName(QStringLiteral("Timer1"));
    // Both timers run together while the label flashes: this one paints it red every 300 ms, the
    // other paints it white every 600 ms. serialLeft starts them and stopFlash ends them.
    m_red->setInterval(300);
    connect(m_red, &QTimer::timeout, this, [this] { m_warranty->setStyleSheet(QStringLiteral("background: red;")); });
    m_white = new QTimer(this);
    m_white->setObjectName(QStringLiteral("Timer2"));
    m_white->setInterval(600);
    connect(m_white, &QTimer::timeout, this, [this] { m_warranty->setStyleSheet(QStringLiteral("background: white;")); });

    // A list edited in its editor shows at once.
    connect(shell::pickListNotifier(), &shell::PickListNotifier::changed, this, [this](const QString& file) {
        refillList(file);
    });

    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    ui::centreOnShow(this);

    // Loading, in the order of the old screen.
    stopFlash();
    const auto mode = orders::numberingMode();
    // RD has to be filled before readNumber() below, which proposes a number only when the box
    // shows the local mode. A failed read or an empty mode leaves the box as it was built.
    if (ui::said(mode, windowTitle()) && !mode->isEmpty()) m_f.setText(QStringLiteral("RD"), *mode);
    m_time->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    fillLists();
    m_f.setText(QStringLiteral("O21"), kOpenPosition);
    m_f.setText(QStringLiteral("O2"), dates::today());
    readNumber();
    refillOpenOrders(kOpenPosition);
    resize(1000, 640);
}

// The text is copied into the handler, so it may come from a temporary string. It stays in the
// hint line until another field with a hint is entered.
void Abreos::hint(QWidget* field, const QString& text)
{
    ui::onEnter(field, [this, text] { m_hints->setText(text); });
}

// Fields are created through m_f under their stored names and then placed, the left column counted
// by row and the right one by r2. The handlers attached on the way run later, when the user enters
// or leaves a field, so they may use members that the constructor creates after this page.
QWidget* Abreos::orderPage()
{
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    int row = 0;
    const auto line = [&](const QString& name, const QString& caption, const QString& tip = {}) {
        auto* box = m_f.line(name, caption);
        ui::addFormRow(form, row, this, caption, box);
        if (!tip.isEmpty()) hint(box, tip);
        return box;
    };
    auto* number = m_f.line(QStringLiteral("CODIGO"), QStringLiteral("Nº O.S."), 9);
    // Digits only, or nothing at all. The leading zeros are not demanded while typing; numberLeft
    // adds them when the box is left.
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), number));
    number->setMaximumWidth(100);
    ui::addFormRow(form, row, this, QStringLiteral("Nº O.S.:"), number);
    ui::onEnter(number, [this] { m_tabs->setCurrentIndex(0); });
    ui::onLeave(number, [this] { numberLeft(); });

    auto* name = m_f.combo(QStringLiteral("O1"), QStringLiteral("Nome/Razão Social"));
    ui::addFormRow(form, row, this, QStringLiteral("NOME / RAZÃO SOCIAL: (+)"), name);
    hint(name, QStringLiteral(" INICIE SELECIONANDO OU DIGITANDO O NOME DO CLIENTE E TECLE [ENTER]."));
    ui::onLeave(name, [this] { customerLeft(CustomerKey::Name); });
    auto* nick = m_f.combo(QStringLiteral("O17"), QStringLiteral("APELIDO / NOME FANTASIA"));
    ui::addFormRow(form, row, this, QStringLiteral("APELIDO / NOME FANTASIA: (+)"), nick);
    hint(nick, QStringLiteral(" DIGITE O APELIDO / NOME FANTASIA DO CLIENTE E TECLE [ENTER]."));
    // Only with the name still empty: once a customer is named, passing through the nickname must
    // not replace the customer fields with those of the first nickname that matches.
    ui::onLeave(nick, [this] {
        if (m_f.text(QStringLiteral("O1")).isEmpty()) customerLeft(CustomerKey::Nickname);
    });
    auto* date = m_f.period(QStringLiteral("O2"), QStringLiteral("DATA"));
    date->setMaximumWidth(100);
    ui::addFormRow(form, row, this, QStringLiteral("DATA:"), date);
    line(QStringLiteral("O6"), QStringLiteral("ENDEREÇO:"), QStringLiteral(" DIGITE O ENDEREÇO E TECLE [ENTER]."));
    line(QStringLiteral("O7"), QStringLiteral("BAIRRO:"), QStringLiteral(" DIGITE O BAIRRO E TECLE [ENTER]."));
    line(QStringLiteral("O19"), QStringLiteral("CIDADE:"), QStringLiteral(" DIGITE A CIDADE E TECLE [ENTER]."));
    auto* uf = m_f.combo(QStringLiteral("O20"), QStringLiteral("UF"));
    uf->setMaximumWidth(80);
    ui::addFormRow(form, row, this, QStringLiteral("UF:"), uf);
    hint(uf, QStringLiteral(" SELECIONE O ESTADO E TECLE [ENTER]."));
    auto* phone = line(QStringLiteral("O4"), QStringLiteral("TELEFONE: (+)"), QStringLiteral(" DIGITE O TELEFONE E TECLE [ENTER]."));
    ui::onLeave(phone, [this] { customerLeft(CustomerKey::Phone); });

    // Right column.
    int r2 = 0;
    const auto right = [&](const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        form->addWidget(new QLabel(caption, page), r2, 2);
        form->addWidget(field, r2, 3);
        if (extra) form->addWidget(extra, r2, 4);
        ++r2;
    };
    const auto rightLine = [&](const QString& name, const QString& caption, const QString& tip) {
        auto* box = m_f.line(name, caption);
        right(caption, box);
        hint(box, tip);
        return box;
    };
    rightLine(QStringLiteral("O5"), QStringLiteral("FAX:"), QStringLiteral(" DIGITE O FAX E TECLE [ENTER]."));
    rightLine(QStringLiteral("O3"), QStringLiteral("CONTATO:"), QStringLiteral(" DIGITE O NOME DO CONTATO NA EMPRESA E TECLE [ENTER]."));
    auto* site = m_f.combo(QStringLiteral("O18"), QStringLiteral("VAI PARA O SITE?"), true,
                           {QStringLiteral("SIM"), QString::fromUtf8("NÃO")});
    // The box starts empty rather than on "SIM", because an order stored with "SIM" here counts as
    // one for the site.
    site->setEditText(QString());
    right(QStringLiteral("VAI PARA O SITE?:"), site);
    hint(site, QStringLiteral(" DIGITE O COMPLEMENTO DO ENDEREÇO E TECLE [ENTER]."));
    rightLine(QStringLiteral("O8"), QStringLiteral("ENDEREÇO P/ ATENDIMENTO:"),
              QStringLiteral(" DIGITE O ENDEREÇO PARA ATENDIMENTO E TECLE [ENTER]."));
    rightLine(QStringLiteral("O9"), QStringLiteral("BAIRRO:"), QStringLiteral(" DIGITE O BAIRRO DO ATENDIMENTO E TECLE [ENTER]."));
    right(QStringLiteral("POSIÇÃO INICIAL:"), m_f.combo(QStringLiteral("O21"), QStringLiteral("POSIÇÃO INICIAL")));
    auto* attendant = m_f.combo(QStringLiteral("O10"), QStringLiteral("ATENDIDO POR"));
    right(QStringLiteral("ATENDIDO POR:"), attendant);
    hint(attendant, QStringLiteral(" SELECIONE O NOME DO FUNCIONÁRIO E TECLE [ENTER]."));
    auto* types = smallButton(page, QStringLiteral("Image3"), QStringLiteral("Cadastro de tipos de atendimento"));
    m_cmd.wire(types, [this] { openEditor(QStringLiteral("C5"), {}); });
    auto* type = m_f.combo(QStringLiteral("O11"), QStringLiteral("Tipo de Atendimento"));
    right(QStringLiteral("TIPO DE ATENDIMENTO:"), type, types);
    hint(type, QStringLiteral(" SELECIONE O TIPO DE ATENDIMENTO E TECLE [ENTER]."));
    // A plain label outside m_f, which is why form() has to add HH by itself.
    m_time = new QLabel(page);
    m_time->setObjectName(QStringLiteral("HH"));
    right(QStringLiteral("HORA:"), m_time);
    auto* add = new QPushButton(QStringLiteral("&Inclui no Cadastro"), page);
    add->setObjectName(QStringLiteral("SSCommand4"));
    m_cmd.wire(add, [this] { addCustomer(); });
    form->addWidget(add, r2++, 3);
    // The button leaves r2 at 10. Taking the larger of the two counts keeps the inner tabs, which
    // span all five columns, below both columns whichever is longer.
    row = std::max(row, r2);

    m_inner = new QTabWidget(page);
    m_inner->setObjectName(QStringLiteral("SSTab2"));
    m_inner->addTab(equipmentPage(), QStringLiteral("Equipamento"));
    auto* service = new QWidget;
    auto* serviceForm = new QGridLayout(service);
    int sr = 0;
    auto* servi = m_f.memo(QStringLiteral("SERVI"), QStringLiteral("DESCRIÇÃO DO SERVIÇO"));
    ui::addFormRow(serviceForm, sr, this, QStringLiteral("DESCRIÇÃO DO SERVIÇO:"), servi);
    m_inner->addTab(service, QStringLiteral("Serviço"));
    form->addWidget(m_inner, row++, 0, 1, 5);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    return page;
}

QWidget* Abreos::equipmentPage()
{
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    int row = 0;
    auto* serial = m_f.line(QStringLiteral("O15"), QStringLiteral("NR. SÉRIE"));
    auto* label = smallButton(page, QStringLiteral("Command1"), QStringLiteral("Etiqueta do equipamento"));
    // The local layout is also called form, so this-> is needed to reach the method. It runs at
    // the click, so the label gets the fields as they are then, saved or not.
    m_cmd.wire(label, [this] { openWithOrder(this, QStringLiteral("etix"), this->form()); });
    ui::addFormRow(form, row, this, QStringLiteral("NR. SÉRIE: (+)"), serial, label);
    hint(serial, QStringLiteral(" DIGITE O NÚMERO DE SÉRIE DO EQUIPAMENTO E TECLE [ENTER]."));
    ui::onLeave(serial, [this] { serialLeft(); });
    // One row for each pick-list field with its edit button. All of them open the same editor, C8;
    // the title passed, which is also the button's tip, is what differs between them.
    const auto listRow = [&](const QString& name, const QString& caption, const QString& tip, const QString& image,
                             const QString& editorTitle) {
        auto* box = m_f.combo(name, caption);
        auto* b = smallButton(page, image, editorTitle);
        m_cmd.wire(b, [this, editorTitle] { openEditor(QStringLiteral("C8"), editorTitle); });
        ui::addFormRow(form, row, this, caption + QLatin1Char(':'), box, b);
        hint(box, tip);
    };
    listRow(QStringLiteral("O13"), QStringLiteral("EQUIPAMENTO"), QStringLiteral(" SELECIONE O NOME DO EQUIPAMENTO E TECLE [ENTER]."),
            QStringLiteral("Image1"), QStringLiteral("CADASTRO DE EQUIPAMENTOS"));
    listRow(QStringLiteral("O14"), QStringLiteral("MARCA"), QStringLiteral(" SELECIONE A MARCA DO EQUIPAMENTO E TECLE [ENTER]."),
            QStringLiteral("Image2"), QStringLiteral("CADASTRO DE MARCAS"));
    // The label is not an m_f field, so neither m_f.clear() nor form() reaches it. serialLeft
    // fills it, and clearFields has to empty it separately.
    m_warranty = new QLabel(page);
    m_warranty->setObjectName(QStringLiteral("O12"));
    m_warranty->setMinimumWidth(100);
    m_warranty->setAutoFillBackground(true);
    ui::addFormRow(form, row, this, QStringLiteral("VENC.GARANTIA"), m_warranty);
    listRow(QStringLiteral("O22"), QStringLiteral("ACESSÓRIOS E/OU OBSERVAÇÕES"),
            QStringLiteral(" SELECIONE OS ACESSÓRIOS E CLIQUE NO BOTÃO [INCLUI]."), QStringLiteral("Image4"),
            QStringLiteral("CADASTRO DE ACESSÓRIOS"));

    // Second column: model, purchase, complaint.
    int r2 = 0;
    const auto right = [&](const QString& caption, QWidget* field) {
        form->addWidget(new QLabel(caption, page), r2, 3);
        form->addWidget(field, r2, 4);
        ++r2;
    };
    auto* model = m_f.line(QStringLiteral("Text1"), QStringLiteral("MODELO"));
    right(QStringLiteral("MODELO:"), model);
    hint(model, QStringLiteral(" DIGITE O MODELO DO EQUIPAMENTO E TECLE [ENTER]."));
    auto* bought = m_f.date(QStringLiteral("D1"), QStringLiteral("DATA COMPRA"));
    bought->setMaximumWidth(100);
    right(QStringLiteral("DATA COMPRA:"), bought);
    right(QStringLiteral("NR. NOTA FISCAL:"), m_f.line(QStringLiteral("D2"), QStringLiteral("NR. NOTA FISCAL")));
    auto* complaint = m_f.memo(QStringLiteral("O16"), QStringLiteral("PROBLEMA RECLAMADO"));
    complaint->setMaximumHeight(70);
    // Placed in the first row free in both columns, and stretched over the rest of the width.
    // Neither counter is advanced, so anything added below it would need a row of its own.
    form->addWidget(new QLabel(QStringLiteral("PROBLEMA RECLAMADO:"), page), std::max(row, r2), 0);
    form->addWidget(complaint, std::max(row, r2), 1, 1, 4);
    hint(complaint, QStringLiteral(" DIGITE O PROBLEMA RECLAMADO E TECLE [TAB]."));
    form->setColumnStretch(1, 1);
    form->setColumnStretch(4, 1);
    return page;
}

QWidget* Abreos::openOrdersPage()
{
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    // Rows are read as they are shown: a position such as "Executado" may hold years of orders.
    m_list = new QTableView(page);
    m_list->setObjectName(QStringLiteral("Grid2"));
    m_rows = new ui::PagedModel({QStringLiteral("Data"), QStringLiteral("Hora"), QString::fromUtf8("NºO.S."),
                                 QStringLiteral("Cliente"), QStringLiteral("Tipo"), QStringLiteral("Equipamento")},
                                m_list);
    m_list->setModel(m_rows);
    // Twips of the old grid at 15 per pixel.
    const int widths[] = {1050, 1000, 800, 4500, 1500, 3500};
    // So "Data" gets 1050 / 15 = 70 pixels and "Cliente" 4500 / 15 = 300.
    for (int i = 0; i < 6; ++i) m_list->setColumnWidth(i, widths[i] / 15);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->hide();
    ui::stripeGrid(m_list);
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // Column 2 is the order number in the rows ordersAtPosition gives; changing the column
        // order there or in the headers breaks this. The number is copied now, because the row may
        // be gone when the queued call runs: loadOrder refills this list.
        const QString number = m_rows->cell(i.row(), 2);
        if (number.isEmpty()) return;
        // After the view has done with the click: the list is read anew and the focus leaves it.
        QMetaObject::invokeMethod(this, [this, number] {
            m_f.setText(QStringLiteral("CODIGO"), number);
            loadOrder(number);
            m_tabs->setCurrentIndex(0);
            m_f.widget(QStringLiteral("CODIGO"))->setFocus();
        }, Qt::QueuedConnection);
    });
    form->addWidget(m_list, 0, 0, 1, 4);
    auto* position = m_f.combo(QStringLiteral("X1"), QStringLiteral("TIPO DE ATENDIMENTO"));
    ui::onEnter(position, [this] { m_tabs->setCurrentIndex(1); });
    // Left empty too: the orders with no position.
    ui::onLeave(position, [this] { refillOpenOrders(m_f.text(QStringLiteral("X1"))); });
    form->addWidget(new QLabel(QStringLiteral("TIPO DE ATENDIMENTO:"), page), 1, 0);
    form->addWidget(position, 1, 1);
    auto* mode = m_f.combo(QStringLiteral("RD"), QStringLiteral("OPERAÇÃO"), true, {orders::kLocalMode, orders::kNetworkMode});
    form->addWidget(new QLabel(QStringLiteral("OPERAÇÃO:"), page), 2, 0);
    form->addWidget(mode, 2, 1);
    auto* store = new QPushButton(QStringLiteral("Grava"), page);
    store->setObjectName(QStringLiteral("Command3"));
    // save() reads the RD box itself, so a mode chosen there counts for the next save at once.
    // This button is needed only to store the choice.
    m_cmd.wire(store, [this] { storeMode(); });
    form->addWidget(store, 2, 2);
    form->setColumnStretch(3, 1);
    form->setRowStretch(0, 1);
    return page;
}

void Abreos::fillLists()
{
    QString error;
    auto* name = m_f.comboBox(QStringLiteral("O1"));
    // Customer names are fetched a page at a time as the combo asks for them, instead of loading
    // the whole register when the screen opens. The second function finds a name by the letters
    // typed, which may lie beyond the pages read so far.
    ui::pagedCombo(name, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                   }),
                   [](const QString& prefix) { return registries::customerNameStartingWith(QStringLiteral("A1"), prefix); });
    // Nothing is preselected: a name standing here by default could be saved as the customer of
    // the order.
    name->setEditText(QString());
    for (const QString& file : {kServiceTypesFile, kEquipmentFile, kBrandsFile, kAccessoriesFile, orders::kPositionsFile})
        refillList(file);
    const auto attendants = registries::readSellerNames();
    if (ui::said(attendants, windowTitle())) m_f.comboBox(QStringLiteral("O10"))->addItems(*attendants);
    m_f.comboBox(QStringLiteral("O10"))->setEditText(QString());
}

// Reloads each combo that shows the given file, at start and again when the notifier reports a
// change. A file outside kListCombos changes nothing. The positions file feeds both O21 and X1:
// the first match reads it and the second reuses the entries.
void Abreos::refillList(const QString& file)
{
    bool read = false;
    db::Read<QStringList> entries;
    for (const auto& [field, source] : kListCombos) {
        if (source.compare(file, Qt::CaseInsensitive) != 0) continue;
        if (!read) {
            entries = shell::readPickList(source);
            read = true;
            // Said once for the two boxes of one list.
            if (!ui::said(entries, windowTitle())) return;
        }
        auto* box = m_f.comboBox(QString::fromLatin1(field));
        // Filling an emptied combo makes Qt select the first entry, so the text is kept and put
        // back. Without this, editing a list would change what the user had already typed or
        // chosen, even when that text is not in the list.
        const QString shown = box->currentText();
        box->clear();
        box->addItems(*entries);
        box->setEditText(shown);
    }
}

// Stopping the timers alone would leave the label in whichever colour was painted last; clearing
// the style sheet gives it its normal look again.
void Abreos::stopFlash()
{
    m_red->stop();
    m_white->stop();
    if (m_warranty) m_warranty->setStyleSheet(QString());
}

bool Abreos::flashing() const { return m_red->isActive() && m_white->isActive(); }

// Outside the local mode this does nothing, and the number box keeps what it had. In the local
// mode the proposal goes into the box and into m_shownNumber, so that numberLeft can tell an
// untouched proposal from a number the user typed. A failed read changes neither.
void Abreos::readNumber()
{
    if (m_f.text(QStringLiteral("RD")) != orders::kLocalMode) return;
    const auto next = proposedOrderNumber();
    if (!ui::said(next, windowTitle())) return;
    m_f.setText(QStringLiteral("CODIGO"), *next);
    m_shownNumber = *next;
}

void Abreos::refillOpenOrders(const QString& position)
{
    // The position is captured by value because the model calls this again for later pages, long
    // after refillOpenOrders has returned.
    m_rows->reset(ui::showingFailure([position](const QStringList* after, int n, QString* e) {
        return ordersAtPosition(position, after, n, e);
    }));
}

// The part shared by a new order and a loaded one. O2 is not in the cleared list but is set to
// today, and a loaded order then overwrites it. The number is left alone, since loadOrder calls
// this with the number already in the box.
void Abreos::clearFields()
{
    m_f.clear(kClearedByLimpa1);
    m_f.setText(QStringLiteral("O2"), dates::today());
    m_warranty->clear();
    // The flash never runs on an emptied label.
    stopFlash();
}

// Starts a new order. The number, m_stored and m_shownNumber are reset before readNumber(), which
// may set the number and m_shownNumber again; clearing them afterwards would lose the proposal.
// Outside the local mode the box stays empty, and in network mode save() needs it so.
void Abreos::limpa()
{
    m_f.clear({QStringLiteral("CODIGO")});
    m_stored = false;
    m_shownNumber.clear();
    readNumber();
    clearFields();
    m_f.setText(QStringLiteral("O21"), kOpenPosition);
    refillOpenOrders(kOpenPosition);
    m_f.widget(QStringLiteral("O1"))->setFocus();
    ui::settle(this);
}

// Unlike limpa, keeps the number and the position and leaves the two state members to the caller.
// The list always goes back to the open orders, even when the order was picked from a list at
// another position.
void Abreos::limpa1()
{
    clearFields();
    refillOpenOrders(kOpenPosition);
}

// A copy of the screen at this moment, so later edits do not reach whoever received it. The
// warranty label is not part of it.
OrderTexts Abreos::form() const
{
    OrderTexts t = m_f.texts(kOrderFields);
    t["HH"] = m_time->text();
    return t;
}

void Abreos::save()
{
    const QString mode = m_f.text(QStringLiteral("RD"));
    // A save writes its number into the box, so in network mode a second press stops here until
    // the form is started anew. In the other modes the box may hold a mere proposal, and m_stored,
    // passed to saveOpening, tells whether it is a stored order.
    if (mode == orders::kNetworkMode && !m_f.text(QStringLiteral("CODIGO")).isEmpty()) {
        ui::prompter().message(kAlreadyStoredNetwork, ui::Icon::Warning, windowTitle());
        return;
    }
    stopFlash();
    // Brought to the front first, so that a field given the focus after a refusal is on the
    // visible tab.
    m_tabs->setCurrentIndex(0);
    OpeningSaved r;
    {
        // The inner block ends the busy cursor before any message is shown.
        ui::BusyCursor busy;
        r = saveOpening(form(), mode, m_stored);
    }
    if (!r.result) {
        // Every refusal other than Failed is something the user can act on and gets a warning;
        // Failed gets the critical icon. On either path m_stored and the fields stay as they were,
        // so the save can be tried again.
        const bool refusal = r.refusal != OpeningRefusal::Failed;
        ui::prompter().message(r.result.message, refusal ? ui::Icon::Warning : ui::Icon::Critical, windowTitle());
        if (r.refusal == OpeningRefusal::NameMissing) m_f.widget(QStringLiteral("O1"))->setFocus();
        if (r.refusal == OpeningRefusal::TypeMissing) m_f.widget(QStringLiteral("O11"))->setFocus();
        return;
    }
    m_stored = true;
    // The number stored may differ from the one shown. If "00041" was proposed and another station
    // took it, the order goes in as "00042": the box and m_shownNumber both move to that, and the
    // notice says so. The serial is written back too, because an empty one is stored as the order
    // number.
    m_shownNumber = r.number;
    ui::settle(this);
    m_f.setText(QStringLiteral("CODIGO"), r.number);
    m_f.setText(QStringLiteral("O15"), r.serial);
    if (!r.notice.isEmpty()) ui::prompter().message(r.notice, ui::Icon::Information, windowTitle());
    ui::prompter().message(kSaved, ui::Icon::Information, windowTitle());
    refillOpenOrders(kOpenPosition);
}

void Abreos::storeMode()
{
    const db::Result r = orders::storeNumberingMode(m_f.text(QStringLiteral("RD")));
    // Success is silent. An option that is not known is the user's to correct and gets a warning;
    // any other failure is critical.
    if (!r)
        ui::prompter().message(r.message, r.message == orders::kUnknownOption ? ui::Icon::Warning : ui::Icon::Critical,
                               windowTitle());
}

// Decides whether leaving the number box loads an order. With "00042" proposed, leaving it
// untouched returns early, while typing 41 becomes "00041" and is loaded. The padding must come
// before the comparison, or "42" would not match "00042" and the order being typed would be
// cleared.
void Abreos::numberLeft()
{
    const QString number = orderNumberText(m_f.text(QStringLiteral("CODIGO")));
    // Emptying the box keeps the order being typed.
    if (number.isEmpty()) return;
    m_f.setText(QStringLiteral("CODIGO"), number);
    // Passing through the box keeps a new order being typed; a stored order (which this screen
    // never saves again) is shown anew as stored.
    if (number == m_shownNumber && !m_stored) return;
    loadOrder(number);
}

void Abreos::loadOrder(const QString& number)
{
    // Read first: a failed read is said once and the load stops there, the screen as it was.
    const auto r = storedOrder(number);
    if (!ui::said(r, windowTitle())) return;
    // The fields are emptied before the order is filled in, so that a cleared field the stored
    // order does not supply cannot keep text from the order shown before.
    limpa1();
    m_shownNumber = number;
    // A number with no order is not an error: the screen is left cleared with m_stored false, and
    // a new order can be typed under it. With an order found, m_stored becomes true and
    // saveOpening will refuse to store it again.
    m_stored = r.value.has_value();
    if (!r.value) return;
    // The keys come from the stored order, and one without a field on this screen is skipped.
    for (auto it = r.value->cbegin(); it != r.value->cend(); ++it)
        if (m_f.has(it.key())) m_f.setText(it.key(), it.value());
    ui::settle(this);
}

// Completes the customer from one key field. No match or a failed read leaves what was typed, so a
// new customer can be entered by hand. A match overwrites the fields in r.fill, including any the
// user had already changed.
void Abreos::customerLeft(CustomerKey key)
{
    const QString field = key == CustomerKey::Name ? QStringLiteral("O1")
                          : key == CustomerKey::Phone ? QStringLiteral("O4")
                                                      : QStringLiteral("O17");
    const CustomerFill r = lookUpCustomer(key, m_f.text(field));
    if (!r.error.isEmpty()) {
        ui::readFailed(r.error, windowTitle());
        return;
    }
    if (!r.found) return;
    for (auto it = r.fill.cbegin(); it != r.fill.cend(); ++it) m_f.setText(it.key(), it.value());
    // After a phone or nickname match the customer's fields are filled, so the focus skips to the
    // service address. After a name match it goes on in the usual order.
    if (key != CustomerKey::Name) m_f.widget(QStringLiteral("O8"))->setFocus();
}

// Fills in what is known about the machine and then offers the history. An empty serial ends it
// without a question. An unknown serial keeps the equipment and brand as typed, and a failed read
// is reported but does not prevent the question.
void Abreos::serialLeft()
{
    const QString serial = m_f.text(QStringLiteral("O15"));
    if (serial.isEmpty()) return;
    const SerialLookUp r = lookUpSerial(serial, dates::fromDisplay(m_f.text(QStringLiteral("O2"))));
    if (!r.error.isEmpty()) ui::readFailed(r.error, windowTitle());
    if (r.known) {
        m_f.setText(QStringLiteral("O13"), r.equipment);
        m_f.setText(QStringLiteral("O14"), r.brand);
        m_warranty->setText(r.warranty);
        // The flash means the machine was still under warranty on the order date. An order dated
        // the day before GAR starts it; one dated on GAR itself does not.
        if (r.underWarranty) {
            m_red->start();
            m_white->start();
        }
    }
    // Tested apart from r.known, since a contract may cover a serial that has no machine history.
    // The mark replaces whatever D2 held.
    if (r.underContract) m_f.setText(QStringLiteral("D2"), kContractMark);
    if (ui::prompter().yesNo(kHistoryQuestion, windowTitle()) != ui::Answer::Yes) return;
    // The name is read from the box now, and the dialog searches by it and by the serial
    // separately, so orders of the same machine under another customer also appear.
    bus2 history(m_f.text(QStringLiteral("O1")), serial, this);
    history.exec();
}

void Abreos::addCustomer()
{
    CustomerAdded r;
    {
        ui::BusyCursor busy;
        r = addOrderCustomer(form());
    }
    if (r.result) {
        // The code goes to the hidden box made by the constructor, which has to keep its object
        // name for this line to find it.
        findChild<QLineEdit*>(QStringLiteral("nn"))->setText(r.code);
        ui::prompter().message(kCustomerAdded, ui::Icon::Information, windowTitle());
        return;
    }
    ui::prompter().message(r.result.message, r.refused ? ui::Icon::Warning : ui::Icon::Critical, windowTitle());
    if (r.result.message == kCustomerNotFound) m_f.widget(QStringLiteral("O1"))->setFocus();
}

void Abreos::openByName(const QString& name)
{
    // The hourglass while the screen loads, not while it is worked.
    QWidget* screen = nullptr;
    {
        ui::BusyCursor busy;
        screen = ui::hasScreen(name) ? ui::createScreen(name, this) : nullptr;
    }
    if (screen) ui::showScreen(screen, true);
    else ui::openScreen(name, true, this);  // says it is not available
}

void Abreos::print()
{
    // Prints the fields as they stand, whether or not the order has been saved.
    openWithOrder(this, QStringLiteral("IMPEOS"), form());
}

// An editor that cannot be created ends this quietly. An empty title keeps the editor's own
// caption, and so does an editor without a TT label. Nothing is reloaded here: changed lists come
// back through the pick-list notifier connected in the constructor.
void Abreos::openEditor(const QString& editor, const QString& title)
{
    QWidget* e = ui::createScreen(editor, this);
    if (!e) return;
    if (!title.isEmpty())
        if (auto* caption = e->findChild<QLabel*>(QStringLiteral("TT"))) caption->setText(title);
    ui::showScreen(e, true);
}

// Builds both grids first and runs the search afterwards, still inside the constructor. If the
// read fails it is reported and the grids stay empty, but the dialog itself still opens when the
// caller runs exec().
bus2::bus2(const QString& name, const QString& serial, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("bus2"));
    setWindowTitle(QStringLiteral("Busca O.S. "));
    auto* lay = new QVBoxLayout(this);
    const QStringList headers = {QStringLiteral("NR. O.S."), QStringLiteral("DATA"), QStringLiteral("CLIENTE"),
                                 QString::fromUtf8("POSIÇÃO")};
    const auto grid = [&](const QString& gridName, const QString& heading, int lastWidth) {
        lay->addWidget(new QLabel(heading, this));
        QTableWidget* g = ui::listGrid(this, gridName, headers);
        // The old titles were padded with blanks to these widths in characters.
        const int chars[] = {14, 19, 76, lastWidth};
        // Widths follow the font in use: with an average character of 7 pixels, the number column
        // gets 14 * 7 = 98 and the customer column 76 * 7 = 532.
        for (int i = 0; i < 4; ++i) g->setColumnWidth(i, g->fontMetrics().averageCharWidth() * chars[i]);
        lay->addWidget(g);
        return g;
    };
    QTableWidget* byName = grid(QStringLiteral("Grid1"), QStringLiteral("O.S. pelo nome do cliente"), 30);
    QTableWidget* bySerial = grid(QStringLiteral("Grid2"), QStringLiteral("O.S. pelo número de série"), 19);
    auto* back = new QPushButton(QStringLiteral("&VOLTA"), this);
    back->setObjectName(QStringLiteral("Command1"));
    ui::commandsOf(this).wire(back, [this] { reject(); });
    lay->addWidget(back, 0, Qt::AlignRight);
    ui::installFieldBehaviour(this);
    resize(900, 560);

    const auto r = orderHistory(name, serial);
    if (!ui::said(r, windowTitle())) return;
    // The row count is set first because an item can only be placed in a row that exists. The
    // table takes ownership of each item, so nothing is deleted here. The texts of a row must be
    // in the order of the headers.
    const auto fill = [](QTableWidget* g, const QList<QStringList>& rows) {
        g->setRowCount(int(rows.size()));
        for (int i = 0; i < rows.size(); ++i)
            for (int c = 0; c < rows[i].size(); ++c) g->setItem(i, c, new QTableWidgetItem(rows[i][c]));
    };
    fill(byName, r->byName);
    fill(bySerial, r->bySerial);
}

} // namespace service
