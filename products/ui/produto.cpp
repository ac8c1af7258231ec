/*
 * Runs a window that edits one tooling model on its first tab and searches the stored ones on the
 * second. The constructor builds both tabs from small tables, then wires typing, leaving the
 * number field and double-clicks to the methods below. A number left in E1, or a row chosen in the
 * list, goes through loadNumber, which fills the fields and keeps the stored record in m_loaded.
 * Saving and deleting compare the screen with that record, so whatever changes the model shown
 * must also refresh or reset it. Each successful save or clearing ends with the list searched
 * again.
 */
#include "products/ui/produto.h"
#include "common/ui/unsaved.h"
#include "common/ui/commands.h"
#include "products/core/tooling.h"
#include "registries/core/customer_search.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace products {

namespace {
// Start value of E3, both when the window opens and after limpa. It uses the decimal comma of the
// screen's number format.
const QString kZero = QStringLiteral("0,00");
}

// Order matters here: the fields come first, then the signal connections that look them up, then
// the behaviour installed over the whole window, and last the start values and the first search,
// which needs m_grid to exist.
PRODUTO::PRODUTO(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Buttons, menu words and keys run as commands: the focused field is left first.
    auto* cmd = new ui::Commands(this);
    setObjectName(QStringLiteral("PRODUTO"));
    setWindowTitle(QStringLiteral("Cadastro de Modelos - Ferramentaria"));
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    root->setMenuBar(menu);

    // Four picture buttons, no captions; the menu carries the words.
    auto* bar = new QHBoxLayout;
    // Each entry feeds a button and a menu action with the same function, so both ways of giving a
    // command cannot drift apart. The ampersand marks the menu's shortcut letter and is removed
    // for the tooltip: "&Confirma" shows as "Confirma".
    const QList<std::tuple<const char*, QString, QStyle::StandardPixmap, std::function<void()>>> commands{
        {"SSCommand1", QStringLiteral("&Confirma"), QStyle::SP_DialogSaveButton, [this] { confirma(); }},
        {"SSCommand2", QStringLiteral("&Novo"), QStyle::SP_FileIcon, [this] { limpa(); }},
        {"SSCommand5", QStringLiteral("&Exclui"), QStyle::SP_TrashIcon, [this] { exclui(); }},
        {"SSCommand8", QStringLiteral("&Volta"), QStyle::SP_DialogCloseButton, [this] { close(); }}};
    for (const auto& [name, word, icon, run] : commands) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(32, 32));
        b->setToolTip(QString(word).remove(QLatin1Char('&')));
        // A click on the button leaves the keyboard focus in the field being edited.
        b->setFocusPolicy(Qt::NoFocus);
        cmd->wire(b, run);
        bar->addWidget(b);
        cmd->wire(menu->addAction(word), run);
    }
    bar->addStretch();
    root->addLayout(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* model = new QWidget(m_tabs);
    auto* g = new QGridLayout(model);
    g->addWidget(new QLabel(QStringLiteral("IDENTIFICAÇÃO DO MODELO:"), model), 0, 0, 1, 6);
    const auto lineBox = [this, model](const QString& name) {
        auto* b = m_f.line(name);
        b->setParent(model);
        return b;
    };
    // The text is blanked after the items are in, so a new model starts with no choice made rather
    // than with the first item, such as MANUAL.
    const auto listBox = [this, model](const QString& name, const QStringList& items) {
        auto* c = m_f.combo(name, {}, true, items);
        c->setParent(model);
        ui::comboTypeAhead(c);
        c->setEditText(QString());
        return c;
    };
    QLineEdit* number = lineBox(QStringLiteral("E1"));
    QLineEdit* value = m_f.decimal(QStringLiteral("E3"), QStringLiteral("VALOR"));
    value->setParent(model);
    QLineEdit* date = m_f.period(QStringLiteral("E4"), QStringLiteral("DATA"));
    date->setParent(model);
    auto* customer = m_f.combo(QStringLiteral("E5"), QStringLiteral("CLIENTE"));
    customer->setParent(model);
    // The customer list reads the registry as it is shown; it never copies every name.
    ui::pagedCombo(customer, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                   }),
                   [](const QString& prefix) { return registries::customerNameStartingWith(QStringLiteral("A1"), prefix); });
    auto* byCustomer = new QPushButton(QStringLiteral("< BUSCA"), model);
    byCustomer->setObjectName(QStringLiteral("Command1"));
    byCustomer->setFocusPolicy(Qt::NoFocus);
    // Searches with the customer typed on the first tab, then turns to the second tab, where the
    // results are listed.
    cmd->wire(byCustomer, [this] {
        search(ModelSearch::Customer, m_f.text("E5"));
        m_tabs->setCurrentIndex(1);
    });

    // Caption, field name and widget in screen order. This one table drives both the grid
    // placement and the tab order below, so moving an entry moves it in both.
    const QList<std::tuple<QString, QString, QWidget*>> rows{
        {"NÚMERO DO MODELO:", "E1", number},
        {"NOME DO MODELO:", "E2", lineBox(QStringLiteral("E2"))},
        {"VALOR: ", "E3", value},
        {"DATA:", "E4", date},
        {"CLIENTE:", "E5", customer},
        {"TIPO DE MOLDAGEM:", "E10", listBox(QStringLiteral("E10"), {QStringLiteral("MANUAL"), QStringLiteral("MECÂNICA")})},
        {"QUANT. FIGURA NA PLACA:", "E11", lineBox(QStringLiteral("E11"))},
        {"PESO DA PEÇA:", "E12", lineBox(QStringLiteral("E12"))},
        {"PESO DA ÁRVORE:", "E13", lineBox(QStringLiteral("E13"))},
        {"RENDIMENTO:", "E14", lineBox(QStringLiteral("E14"))},
        {"PROCESSO MOLDAGEM:", "E15", listBox(QStringLiteral("E15"), {QStringLiteral("MEIA VERDE"), QStringLiteral("RESINA")})},
        {"TIPO DE METAL:", "E16",
         listBox(QStringLiteral("E16"), {QStringLiteral("FERRO CINZENTO"), QStringLiteral("FERRO MODULAR"), QStringLiteral("ALUMÍNIO")})},
        {"CLASSIFICAÇÃO:", "E17", lineBox(QStringLiteral("E17"))},
        {"ELEMENTO DE LIGA:", "E18", lineBox(QStringLiteral("E18"))},
        {"TEMPO DE VAZÃO:", "E19", lineBox(QStringLiteral("E19"))},
        {"ENTROU A N.F.?:", "e20", lineBox(QStringLiteral("e20"))},
        {"PREÇO (KG-PEÇA):", "e21", lineBox(QStringLiteral("e21"))}};
    // Two columns: the identification on the left, the casting on the right.
    int r = 1, left = 0;
    for (const auto& [caption, name, w] : rows) {
        // E14 starts the right-hand column. The nine fields from E1 to E13 take rows 1 to 9 in
        // grid columns 0 and 1; the eight from E14 to e21 restart at row 1 in columns 4 and 5.
        // Column 2 holds the customer search button and column 3 is a gap.
        if (name == QLatin1String("E14")) {
            r = 1;
            left = 4;
        }
        g->addWidget(new QLabel(caption, model), r, left);
        g->addWidget(w, r, left + 1);
        if (name == QLatin1String("E5")) g->addWidget(byCustomer, r, 2);
        ++r;
    }
    // Enter walks the fields in screen order, whatever order they were made in.
    QWidget* previous = nullptr;
    // Chains each field to the one before it. It has to follow the table, because number, value,
    // date and customer were created ahead of the others.
    for (const auto& [caption, name, w] : rows) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // These three are capped at the width of a nine-digit amount with two decimals, plus 16 pixels
    // for the frame, so the stretching column does not widen them.
    for (QLineEdit* short_ : {number, value, date})
        short_->setMaximumWidth(short_->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")) + 16);
    g->setColumnMinimumWidth(3, 16);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(5, 1);
    // Row 11 lies below the last field row, so spare height collects there and the fields stay
    // together at the top.
    g->setRowStretch(11, 1);
    m_tabs->addTab(model, QStringLiteral("&Modelo"));

    auto* find = new QWidget(m_tabs);
    auto* f = new QGridLayout(find);
    f->addWidget(new QLabel(QStringLiteral("BUSCA NOME MODELO:"), find), 0, 0);
    m_byName = new QLineEdit(find);
    m_byName->setObjectName(QStringLiteral("Text1"));
    f->addWidget(m_byName, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("BUSCA NÚMERO MODELO:"), find), 0, 2);
    m_byNumber = new QLineEdit(find);
    m_byNumber->setObjectName(QStringLiteral("MaskEdBox1"));
    f->addWidget(m_byNumber, 0, 3);
    m_grid = ui::listGrid(find, QStringLiteral("DBGrid1"),
                          {QStringLiteral("Número"), QStringLiteral("Nome do modelo"), QStringLiteral("Cliente"),
                           QStringLiteral("Data"), QStringLiteral("Valor")});
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    f->addWidget(m_grid, 1, 0, 1, 4);
    f->addWidget(new QLabel(QStringLiteral("PARA CONSULTAR UM MODELO DE UM DUPLO CLIQUE SOBRE O MESMO"), find), 2, 0, 1, 4);
    m_tabs->addTab(find, QStringLiteral("&Pesquisa"));
    root->addWidget(m_tabs, 1);

    // textEdited fires for the user's typing only, not for setText. Loading a model into E2
    // therefore starts no search, and code that clears the search boxes must call search itself,
    // as limpa does.
    connect(m_f.box("E2"), &QLineEdit::textEdited, this,
            [this](const QString& t) { search(ModelSearch::Name, t); });
    connect(m_byName, &QLineEdit::textEdited, this, [this](const QString& t) { search(ModelSearch::Name, t); });
    connect(m_byNumber, &QLineEdit::textEdited, this, [this](const QString& t) { search(ModelSearch::Number, t); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { chooseRow(row); });

    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    // What is typed to search the models is no part of the model.
    ui::outsideDocument(m_byName);
    ui::outsideDocument(m_byNumber);
    ui::onEnter(number, [] { ui::defaultCursor(); });
    // The model is loaded when the number field is left, not at each key, so a half-typed number
    // is not looked up.
    ui::onLeave(number, [this] { loadNumber(); });
    resize(980, 460);
    m_f.setText("E3", kZero);
    m_f.setText("E4", dates::today());
    search(ModelSearch::Name, QString());
}

// For example, "e12" gives the field "E12", while "e20" stays "e20". loadNumber uses it to fill
// the fields and confirma to read them back, so both directions share one mapping.
QString PRODUTO::fieldOf(const QString& column)
{
    // The stored columns are the fields' names in lower case (e20, e21 are so on the screen too).
    return column == QLatin1String("e20") || column == QLatin1String("e21") ? column : column.toUpper();
}

// Three outcomes: a failed read warns and changes nothing; an unknown number returns silently,
// leaving the fields as typed and m_loaded on the earlier model; a stored number fills the fields
// and replaces m_loaded. exclui relies on the second case when it compares the number on screen
// with m_loaded.
void PRODUTO::loadNumber()
{
    QString error;
    const auto m = loadModel(m_f.text("E1"), &error);
    if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Warning);
        return;
    }
    if (!m) return;
    // A stored column with no field on the screen is skipped here, but it stays in m_loaded.
    for (auto it = m->constBegin(); it != m->constEnd(); ++it)
        if (m_f.has(fieldOf(it.key()))) m_f.setText(fieldOf(it.key()), it.value());
    m_loaded = m;
    ui::settle(this);
}

// On failure the former rows stay in the list. Otherwise each result row is shown cell by cell in
// the order given, and its first cell has to be the model number, because chooseRow takes the
// number from there.
void PRODUTO::search(ModelSearch by, const QString& typed)
{
    QString error;
    const auto rows = findModels(by, typed, &error);
    if (!rows) {
        ui::prompter().message(error, ui::Icon::Warning);
        return;
    }
    // Going through zero rows deletes the old items first, so a shorter result row cannot leave
    // cells of the previous search behind.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(rows->size()));
    for (int r = 0; r < rows->size(); ++r)
        for (int c = 0; c < rows->at(r).size(); ++c) m_grid->setItem(r, c, new QTableWidgetItem(rows->at(r).at(c)));
}

// Puts the number in E1 before calling loadNumber, which reads it from that field, then returns to
// the first tab. A row without a number cell is ignored.
void PRODUTO::chooseRow(int row)
{
    const QTableWidgetItem* item = m_grid->item(row, 0);
    if (!item) return;
    m_f.setText("E1", item->text());
    loadNumber();
    m_tabs->setCurrentIndex(0);
}

// Checks the number, reads the value, collects the fields and saves, asking once if the save
// requests it. Each early return leaves the fields as typed, and the success message appears only
// after m_loaded has been refreshed.
void PRODUTO::confirma()
{
    if (m_f.text("E1").isEmpty()) {
        ui::prompter().message(QStringLiteral("O campo [Código], não pode ficar em branco."));
        m_f.widget("E1")->setFocus();
        return;
    }
    // An amount that cannot be read stops the save here, before anything is collected or written.
    ui::Reading reading;
    const Money value = m_f.money(reading, "E3");
    if (!reading) return;
    ToolingModel m;
    m["e1"] = m_f.text("E1");
    for (const QString& f : toolingFields()) m[f] = m_f.text(fieldOf(f));
    // Set after the loop so that the parsed and uniformly formatted amount is what gets saved, not
    // the raw text of E3.
    m["e3"] = fmt::money(value);
    // The first call may answer with a question instead of a result. Only a Yes leads to the
    // second call, whose extra argument carries that consent; its result then replaces the first
    // and is checked for failure below.
    ModelSave r = saveModel(m, m_loaded);
    if (r.ask) {
        // No writes nothing and keeps the screen as typed.
        if (ui::prompter().yesNoDefaultNo(r.message) != ui::Answer::Yes) return;
        r = saveModel(m, m_loaded, true);
    }
    if (!r.ok) {
        ui::prompter().message(r.message, ui::Icon::Warning);
        return;
    }
    // Read back from storage rather than copied from the screen, so the next save or deletion
    // compares with what is really stored.
    m_loaded = loadModel(m["e1"]);
    ui::settle(this);
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."));
    search(ModelSearch::Name, m_byName->text());
}

void PRODUTO::exclui()
{
    // Only the model on screen is deleted: a number typed since that names no stored model
    // deletes nothing, and the screen is cleared as for any number not stored.
    const bool onScreen = m_loaded && m_loaded->value("e1").compare(m_f.text("E1"), Qt::CaseInsensitive) == 0;
    const QString named = onScreen ? QStringLiteral(" (%1 - %2)").arg(m_loaded->value("e1"), m_loaded->value("e2")) : QString();
    if (!ui::confirm(QStringLiteral("Deseja realmente apagar este cadastro%1?").arg(named))) return;
    // The deletion uses the stored spelling of the number, not the typed one. With no matching
    // model a ready-made success takes its place, so the path still ends in limpa.
    const db::Result r = onScreen ? deleteModel(m_loaded->value("e1")) : db::Result::success();
    if (!r.ok) {
        ui::prompter().message(r.message, ui::Icon::Warning);
        return;
    }
    limpa();
}

// Returns to a new, empty model. m_loaded is reset so that the next save is not compared with the
// model shown before, and the search is run by hand because clearing the boxes from code does not
// trigger it.
void PRODUTO::limpa()
{
    m_f.clear();
    m_f.setText("E3", kZero);
    m_f.setText("E4", dates::today());
    m_byName->clear();
    m_byNumber->clear();
    m_loaded.reset();
    search(ModelSearch::Name, QString());
    m_f.widget("E1")->setFocus();
    ui::settle(this);
}

} // namespace products
