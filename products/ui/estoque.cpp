/*
 * Lets the user look up, edit, save, delete and page through products whose boxes are spread over
 * several tabs but share one field set. A lookup by code, description, barcode, supplier code or
 * navigation button puts the code found in the code box and runs BUSCA, which loads that product
 * and keeps its snapshot in m_doc and its stock in m_loadedStock. grava sends the screen's
 * contents together with that snapshot to saveProduct, and apaga deletes by the key held in m_doc.
 * Focus events pass through eventFilter, which starts the price calculations and the lookups.
 * m_lastLookedUp stops an unchanged code from being loaded again over what the user has typed.
 */
#include "products/ui/estoque.h"
#include "shell/screens.h"
#include "products/screens.h"
#include "products/ui/estoque_site_tab.h"
#include "products/ui/estoque_tabs.h"

#include "products/core/documentitem.h"
#include "products/core/imports.h"
#include "products/core/product.h"
#include "registries/core/people.h"
#include "shell/core/picklists.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace products {

namespace {

// Keyed by the object name of the control, not by the record field, so the spelling must match
// exactly, including the lower-case "e20" and "e21".
const QMap<QString, QString>& hints()
{
    static const QMap<QString, QString> h{
        {"E1", " INICIE DIGITANDO O CÓDIGO DO PRODUTO E TECLE [ENTER]."},
        {"E2", " DIGITE O CÓDIGO DO FORNECEDOR PARA ESTE PRODUTO E TECLE [ENTER]."},
        {"E3", " FAÇA A LEITURA DO CÓDIGO DE BARRA DO PRODUTO E TECLE [ENTER]."},
        {"E4", " DIGITE A DATA DO CADASTRO DO PRODUTO E TECLE [ENTER]."},
        {"E5", " DIGITE A DESCRIÇÃO DO PRODUTO E TECLE [ENTER]."},
        {"E6", " DIGITE OU SELECIONE A UNIDADE. PARA CADASTRAR NOVA UNIDADE, CLIQUE NA ÍCONE DA MÃO AO LADO."},
        {"E7", " DIGITE OU SELECIONE A MARCA. PARA CADASTRAR NOVA MARCA, CLIQUE NA ÍCONE DA MÃO AO LADO."},
        {"E8", " DIGITE O VALOR DE CUSTO INICIAL E TECLE [ENTER]."},
        {"E9", " DIGITE A CLASSIFICAÇÃO FISCAL."},
        {"E10", " VALOR DO IPI, TECLE [ENTER]."},
        {"E11", " DIGITE A PORCENTAGEM DO FRETE  E TECLE [ENTER]."},
        {"E12", " VALOR DO FRETE, TECLE [ENTER]."},
        {"E13", " DIGITE A PORCENTAGEM DOS ENCARGOS E TECLE [ENTER]."},
        {"E14", " VALOR DOS ENCARGOS, TECLE [ENTER]."},
        {"E15", " DIGITE A PORCENTAGEM DE OUTROS E TECLE [ENTER]."},
        {"E16", " VALOR DOS OUTROS, TECLE [ENTER]."},
        {"E17", " DIGITE A PORCENTAGEM DA COMISSÃO E TECLE [ENTER]."},
        {"E18", " VALOR DA COMISSÃO, TECLE [ENTER]."},
        {"E19", " VALOR DO CUSTO FINAL, TECLE [ENTER]."},
        {"e20", " DIGITE A PORCENTAGEM DA MARGEM DE LUCRO E TECLE [ENTER]."},
        {"e21", " VALOR DO LUCRO, TECLE [ENTER]."},
        {"E22", " VALOR DE VENDA, TECLE [ENTER]."},
        {"E23", " DIGITE A MOEDA E TECLE [ENTER]."},
        {"E24", " DIGITE O LOCAL ONDE SE ENCONTRA O PRODUTO E TECLE [ENTER]."},
        {"CST", " DIGITE A SITUAÇÃO TRIBUTÁRIA DO PRODUTO E TECLE [ENTER]."},
        {"E25", " DIGITE A QUANTIDADE MÍNIMA DE ESTOQUE DO PRODUTO E TECLE [ENTER]."},
        {"E26", " DIGITE OU SELECIONE O GRUPO. PARA CADASTRAR NOVO GRUPO, CLIQUE NA ÍCONE DA MÃO AO LADO."},
        {"E27", " DIGITE AS OBSERVAÇÕES DO PRODUTO E CLIQUE NO BOTÃO [INCLUIR]. PARA SAIR DESTE CAMPO TECLE [Tab]."},
        {"E28", " MARQUE AQUI, PARA TER ESTE PRODUTO NA TABELA DE PREÇOS."},
        {"E29", " DIGITE O NOME DA FOTO DO PRODUTO (BMP) E TECLE [ENTER]."},
        {"P5", " SELECIONE O FORNECEDOR E TECLE [ENTER]."},
        {"P8", " DIGITE O VALOR DE COMPRA DO PRODUTO E TECLE [ENTER]."},
        {"P9", " DIGITE O PRAZO DE ENTREGA DO PRODUTO E TECLE [ENTER]."},
        {"P10", " DIGITE A CONDIÇÃO DE PAGAMENTO DO PRODUTO E TECLE [ENTER]."}};
    return h;
}

// Screen control of each record field (the margin boxes are spelt in lower case).
QString controlOf(const QString& field)
{
    // Loading in BUSCA, collecting in screenProduct and the focus after a refused save share this
    // mapping, so a value is read back from the box it was written to. For example "E20" gives
    // "e20", while "E22" keeps its name.
    if (field == esto::code) return box::code;
    if (field == QLatin1String("E20")) return QStringLiteral("e20");
    if (field == QLatin1String("E21")) return QStringLiteral("e21");
    return field;
}

// These are control names, hence "e20" and "e21" in lower case. The boxes start at kZeroAmount,
// and one left blank returns to it in leftField unless it has a price step of its own there.
const QStringList kAmountFields{"E8",  "E9",  "E10", "E11", "E12", "E13", "E14", "E15", "E16", "E17",
                                "E18", "E19", "e20", "e21", "E22", "G1",  "G2"};

} // namespace

// The order matters: the tabs are built before their buttons are searched by name and before the
// boxes are filled, and the event filters go in near the end so that m_fields.all() already
// includes the boxes of the tabs and of the hidden panel.
ESTOQUE::ESTOQUE(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ESTOQUE"));
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 4);
    root->setSpacing(4);

    auto* menu = new QMenuBar(this);
    root->setMenuBar(menu);
    auto* bar = new QHBoxLayout;
    // Every command leaves the focused field first, whichever way it comes.
    m_commands = new ui::Commands(this);
    ui::Commands& cmd = *m_commands;
    cmd.setBar(bar);
    // Each entry holds the button's object name, its caption, the menu text and the action. The
    // button and the menu entry get the same action, so a change here reaches both.
    const QList<std::tuple<QString, QString, QString, std::function<void()>>> commands{
        {"Command27", "Grava", "Grava ", [this] { grava(); }},
        {"Command26", "Novo", "Novo   ", [this] { limpa(); }},
        {"Command25", "Apaga", "Apaga ", [this] { apaga(); }},
        {"Command23", "Relatórios", "Relatórios", [this] { openReports(); }},
        {"Command37", "Reajustes", "Reajustes", [this] { openReadjustment(); }},
        {"Command15", "ATUALIZA", "Importar produ.Mdb", [this] { importDatabase(); }},
        {"Command3", "Volta", "Volta", [this] { close(); }}};
    for (const auto& [name, caption, menuText, run] : commands) {
        cmd.button(name, caption, run);
        cmd.wire(menu->addAction(menuText), run);   // the words sit on the bar itself
    }
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("STATUS:"), this));
    QComboBox* status = m_fields.combo(this, box::status, false);
    status->addItems({QStringLiteral("ATIVO"), QStringLiteral("INATIVO")});
    status->setEditText(QStringLiteral("ATIVO"));
    bar->addWidget(status);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("NAVEGADOR:"), this));
    const QList<std::tuple<QString, QString, std::function<void()>>> moves{
        {"Command9", "|<", [this] { first(); }},
        {"Command10", "<", [this] { previous(); }},
        {"Command11", ">", [this] { next(); }},
        {"Command12", ">|", [this] { last(); }}};
    for (const auto& [name, caption, run] : moves) {
        QPushButton* b = cmd.button(name, caption, run);
        // Without a focus policy a click on a navigation button does not take the keyboard focus,
        // so the user stays in the same field while paging through products.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(36);
    }
    bar->addStretch();
    root->addLayout(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_productTab = new ProductTab(m_fields, m_tabs);
    m_quotationTab = new QuotationTab(m_fields, m_tabs);
    m_compositionTab = new CompositionTab(m_fields, m_tabs);
    m_listingTab = new ListingTab(m_tabs);
    m_tabs->addTab(m_productTab, QStringLiteral("&Cadastro do Produto"));
    m_tabs->addTab(m_quotationTab, QStringLiteral("Fornecedor(es) do Produto "));
    m_tabs->addTab(m_compositionTab, QStringLiteral("Composição"));
    m_tabs->addTab(m_listingTab, QStringLiteral("Pesquisa"));
    m_tabs->addTab(new SiteTab(m_fields, m_tabs), QStringLiteral("Site"));
    root->addWidget(m_tabs, 1);
    // The tabs' buttons are the screen's commands too.
    const QList<QPair<QString, std::function<void()>>> tabButtons{
        {"Command30", [this] { m_lastLookedUp.clear(); codeLeft(); }},
        {"Command4", [this] { codesInCodeOrder(); }},
        {"Command31", [this] { findBySupplierCode(); }},
        {"Command6", [this] { findByBarcode(); }},
        {"Command2", [this] { descriptionLeft(); }},
        {"Command5", [this] { choosePhoto(); }}};
    // The buttons were created by the tabs above and are found by object name, so renaming one
    // there breaks the wiring here. Command30 empties m_lastLookedUp first; otherwise codeLeft
    // would ignore a code that has not changed since the last lookup.
    for (const auto& [name, run] : tabButtons) cmd.wire(findChild<QPushButton*>(name), run);
    for (const char* name : {"Command8", "Command13", "Command24", "Command7"}) {
        auto* b = findChild<QPushButton*>(QString::fromLatin1(name));
        // The tab stores on the button the caption its editor should show. It is copied into the
        // lambda and handed to openPickEditor at each click.
        const QString caption = b->property("editorCaption").toString();
        cmd.wire(b, [this, caption] { openPickEditor(caption); });
    }
    connect(m_productTab, &ProductTab::viewPhoto, this, &ESTOQUE::viewPhoto);

    // Fields that are cleared, loaded and saved with the record but never shown.
    auto* hidden = new QWidget(this);
    hidden->setObjectName(QStringLiteral("hiddenPanel"));
    auto* hiddenLayout = new QHBoxLayout(hidden);
    hiddenLayout->addWidget(m_fields.amountBox(hidden, QStringLiteral("E9")));
    hiddenLayout->addWidget(m_fields.amountBox(hidden, QStringLiteral("E16")));
    hiddenLayout->addWidget(m_fields.box(hidden, box::quoteNumber));
    m_company = new QLabel(hidden);
    m_company->setObjectName(QStringLiteral("NOME"));
    hiddenLayout->addWidget(m_company);
    hidden->hide();
    root->addWidget(hidden);

    auto* bottom = new QHBoxLayout;
    m_hint = new QLineEdit(this);
    m_hint->setObjectName(QStringLiteral("BARRA"));
    m_hint->setReadOnly(true);
    m_hint->setFocusPolicy(Qt::NoFocus);
    m_hint->setStyleSheet(QStringLiteral("QLineEdit { color: red; background: #C0C0C0; }"));
    bottom->addWidget(m_hint, 1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("tn"));
    bottom->addWidget(m_count);
    root->addLayout(bottom);

    // Opening: lists, defaults, code mode, company name.
    setText(box::stock, QStringLiteral("0"));
    setText(box::minimum, QStringLiteral("0"));
    for (const QString& f : kAmountFields) setText(f, kZeroAmount);
    setText(box::quoteValue, kZeroAmount);
    setText(box::date, dates::today());
    fillSuppliers();
    fillPickLists();
    fillProductLists();
    // The mode has to reach the composition tab before proposeCode runs, because proposeCode reads
    // it back from there. A failed read is reported to the tab as unread instead of being set as a
    // mode.
    QString modeError;
    const QString mode = codeMode(&modeError);
    if (readFailed(modeError)) m_compositionTab->codeModeUnread();
    else m_compositionTab->setCodeMode(mode);
    m_company->setText(companyName());
    proposeCode();

    // Refills the combos when a pick list changes, whichever list it was. Having this screen as
    // context ends the connection when the screen is destroyed.
    connect(shell::pickListNotifier(), &shell::PickListNotifier::changed, this, [this](const QString&) { fillPickLists(); });

    m_doc.showOn(this, m_fields.widget(box::code));
    ui::installFieldBehaviour(this);
    // Our handlers run before the shared ones (the last filter installed sees events first).
    for (QWidget* w : m_fields.all()) w->installEventFilter(this);
    ui::centreOnShow(this);
}

// Brings the field's tab to the front when needed and then gives it the focus. A name that has no
// control is ignored.
void ESTOQUE::focusField(const QString& name)
{
    QWidget* w = m_fields.widget(name);
    if (!w) return;
    // A field on another tab is shown first, or the focus would not go there.
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->widget(i)->isAncestorOf(w)) m_tabs->setCurrentIndex(i);
    w->setFocus(Qt::OtherFocusReason);
}

void ESTOQUE::hint(const QString& name)
{
    // A control without an entry leaves the previous hint on the bar.
    const auto it = hints().constFind(name);
    if (it != hints().constEnd()) m_hint->setText(*it);
}

// An empty text means that the read worked. Otherwise the user is told here and true is returned,
// so a caller only has to stop; showing the error again would repeat the message.
bool ESTOQUE::readFailed(const QString& error)
{
    if (error.isEmpty()) return false;
    ui::defaultCursor();
    ui::prompter().message(error, ui::Icon::Warning);
    return true;
}

void ESTOQUE::fillPickLists()
{
    // Pairs each list file with the combos it feeds. One file can serve several boxes, as the
    // units do for the product and for the component; the groups also go to the search tab.
    const QList<QPair<QString, QStringList>> lists{{"C12.Mdb", {box::unit, box::partUnit}},
                                                   {"C13.Mdb", {box::brand}},
                                                   {"GG.Mdb", {box::designerLabel}},
                                                   {"C14.Mdb", {box::group}}};
    for (const auto& [file, names] : lists) {
        const QStringList entries = shell::pickList(file);
        for (const QString& n : names) refillCombo(m_fields.comboBox(n), entries);
        if (file == QLatin1String("C14.Mdb")) m_listingTab->setGroups(entries);
    }
}

// Also called after an import and by limpa, so that the lists and the product count follow
// products that were added or deleted.
void ESTOQUE::fillProductLists()
{
    // The lists read the registry as they are shown: a million products stay in the file.
    const auto codes = ui::showingFailure([](const QStringList* after, int n, QString* e) { return codesPage(after, n, e); });
    const auto descriptions =
        ui::showingFailure([](const QStringList* after, int n, QString* e) { return descriptionsPage(after, n, e); });
    for (const QString& name : {box::code, box::partCode})
        ui::pagedCombo(m_fields.comboBox(name), codes, [](const QString& prefix) { return codeStartingWith(prefix); });
    for (const QString& name : {box::description, box::partDescription})
        ui::pagedCombo(m_fields.comboBox(name), descriptions,
                       [](const QString& prefix) { return descriptionStartingWith(prefix); });
    m_count->setText(fmt::pad(productCount(), 5));
}

void ESTOQUE::fillSuppliers()
{
    // A supplier list that cannot be read is said, not offered as a registry with no supplier.
    const auto read = registries::readSupplierNames();
    // On failure the three supplier combos keep the entries they had.
    if (!ui::said(read, windowTitle())) return;
    const QStringList& names = read.value;
    for (const QString& n : {box::supplier, box::quoteSupplier, box::partSupplier}) refillCombo(m_fields.comboBox(n), names);
}

// Clears the old proposal first, so outside automatic mode an empty one goes with the product to
// saveProduct. In automatic mode the same code is kept in m_proposedCode and written to the code
// box.
void ESTOQUE::proposeCode()
{
    m_proposedCode.clear();
    if (m_compositionTab->codeMode() != kAutomaticCode) return;
    m_proposedCode = nextAutomaticCode();
    setText(box::code, m_proposedCode);
}

void ESTOQUE::openReadjustment()
{
    ui::openScreen(screens::reajuste, true, this);
    // The readjustment rewrites prices: show the product as it is stored now. A read that fails
    // is said; the screen then still shows the prices as they were before.
    if (!m_doc.has()) return;
    QString error;
    // Uses the key of the loaded product, because the code box may hold something typed since.
    // Reading it before calling BUSCA means that a product no longer stored leaves the screen
    // untouched. When it is found, BUSCA replaces unsaved edits with the stored values.
    const auto stored = loadProduct(m_doc.key(), &error);
    if (readFailed(error) || !stored) return;
    setText(box::code, m_doc.key());
    BUSCA();
}

void ESTOQUE::importDatabase()
{
    SourceTable source;
    {
        // The inner block ends the busy cursor before a message or the progress window appears.
        ui::BusyCursor busy;
        source = readImportDatabase();
    }
    if (!source.ok) {
        ui::prompter().message(source.error + QStringLiteral("\nNenhum produto foi importado."), ui::Icon::Warning);
        return;
    }
    // The progress has a window of its own: the notes box of the product on screen stays its own.
    QProgressDialog progress(QStringLiteral("Importando produtos de produ.Mdb..."), QStringLiteral("Interromper"), 0,
                             int(source.rows.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // The callback's result tells the import whether to go on: it turns false once the user
    // presses "Interromper". The outcome then reports the stop, and the summary is shown with a
    // warning icon.
    const ImportOutcome o = importFromDatabaseRows(source, [&](int done, int total, const QString&) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    progress.close();
    // Runs whatever the outcome, since an import that was stopped or had failures may already have
    // stored some products.
    fillProductLists();
    ui::prompter().message(QStringLiteral("OK.\n\n") + productImportSummary(o),
                           o.failed || o.stopped ? ui::Icon::Warning : ui::Icon::None);
}

// Gives the code box a list in code order and leaves the box empty; the search by prefix stays the
// same. The next fillProductLists, for instance through limpa, puts the usual list back.
void ESTOQUE::codesInCodeOrder()
{
    QComboBox* c = m_fields.comboBox(box::code);
    c->setEditText(QString());
    ui::pagedCombo(c, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return codesInCodeOrderPage(after, n, e);
                   }),
                   [](const QString& prefix) { return codeStartingWith(prefix); });
    c->setEditText(QString());
}

// Only watches the events: the base class's answer lets them go on to the shared field handlers
// and to the control itself.
bool ESTOQUE::eventFilter(QObject* obj, QEvent* ev)
{
    if (auto* w = qobject_cast<QWidget*>(obj)) {
        if (ev->type() == QEvent::FocusIn) enteredField(w, ui::isReentry(ev));
        else if (ui::isLeaving(ev)) leftField(w);
    }
    return QWidget::eventFilter(obj, ev);
}

// Copies the texts of thirteen boxes into a ChainFields, lets the step work on the copy and writes
// the results back. A step therefore sees only these boxes and never touches a control. The values
// are matched by position, so their order must be that of the members of ChainFields, and a new
// member needs an entry in both lists.
void ESTOQUE::applyChain(void (*step)(ChainFields&))
{
    ChainFields f{text("E8"),  text("E11"), text("E12"), text("E13"), text("E14"), text("E19"), text("e20"),
                  text("e21"), text("E22"), text("G1"),  text("E18"), text("G2"),  text("E10")};
    step(f);
    const QList<QPair<QString, QString>> back{{"E8", f.e8},   {"E11", f.e11}, {"E12", f.e12}, {"E13", f.e13},
                                              {"E14", f.e14}, {"E19", f.e19}, {"e20", f.e20}, {"e21", f.e21},
                                              {"E22", f.e22}, {"G1", f.g1},   {"E18", f.e18}, {"G2", f.g2},
                                              {"E10", f.e10}};
    // Writes only what the step changed. If it altered nothing but e19, one box is set and the
    // other twelve are not touched.
    for (const auto& [name, value] : back)
        if (text(name) != value) setText(name, value);
}

// The hint and the default currency are handled on a return of the focus too, while the two price
// steps wait for a real entry.
void ESTOQUE::enteredField(QWidget* w, bool reentry)
{
    const QString name = w->objectName();
    hint(name);
    // A command leaving the focused field gives the focus back to it: that is no entering, and
    // recomputing E19 or E22 then would overwrite what was just typed there.
    const bool entering = !reentry;
    if (name == box::code) ui::defaultCursor();
    else if (name == box::finalCost && entering) applyChain(chain::enterE19);
    else if (name == box::salePrice && entering) applyChain(chain::enterE22);
    else if (name == box::currency && text(name).isEmpty()) setText(name, QStringLiteral("REAL"));
}

// The first matching rule wins. A box with a price step, such as E8 or G1, goes to that step even
// though it is also in kAmountFields; the refill with zero is for amounts without a step, such as
// E9 or E12. A name not in the map yields a null pointer and falls through to the next rules.
void ESTOQUE::leftField(QWidget* w)
{
    const QString name = w->objectName();
    static const QMap<QString, void (*)(ChainFields&)> steps{
        {"E8", chain::leaveE8},   {"E11", chain::leaveE11}, {"E13", chain::leaveE13},
        {"E19", chain::leaveE19}, {"e20", chain::leaveE20}, {"E22", chain::leaveE22},
        {"G1", chain::leaveG1},   {"G2", chain::leaveG2}};
    if (auto step = steps.value(name)) {
        applyChain(step);
    } else if (kAmountFields.contains(name)) {
        if (text(name).trimmed().isEmpty()) setText(name, kZeroAmount);
    } else if (name == box::minimum || name == box::stock) {
        if (text(name).trimmed().isEmpty()) setText(name, QStringLiteral("0"));
    } else if (name == box::currency) {
        const QString c = text(name);
        // The comparison is exact in case and accent, so "dólar" or "DOLAR" also becomes "REAL".
        if (c != QLatin1String("REAL") && c != QStringLiteral("DÓLAR")) setText(name, QStringLiteral("REAL"));
    } else if (name == box::code) {
        codeLeft();
    } else if (name == box::description) {
        descriptionLeft();
    } else if (!m_quotationTab->fieldLeft(name)) {
        // Reached only when the quotation tab did not take the name as one of its own fields.
        m_compositionTab->fieldLeft(name);
    }
}

// Common end of the searches. An empty code with no error means no match: the code box then keeps
// its text and BUSCA still runs on it.
void ESTOQUE::loadFound(const QString& found, const QString& error)
{
    if (readFailed(error)) return;
    if (!found.isEmpty()) setText(box::code, found);
    BUSCA();
}

// Runs when the code box is left and when apaga needs the typed code loaded. BUSCA stores the code
// in m_lastLookedUp, so leaving the box again without a change does not reload the product and
// discard edits. If findCode answers with a code other than the typed one, the box takes that
// code.
void ESTOQUE::codeLeft()
{
    const QString typed = text(box::code);
    if (typed.isEmpty() || typed == m_lastLookedUp) return;
    QString error;
    const QString found = findCode(typed, &error);
    loadFound(found, error);
}

// Copies the description to the quotation tab even when nothing is found. With no match nothing is
// loaded, so a new product can be described freely. A match on the product already on screen is
// ignored too, which keeps its unsaved edits.
void ESTOQUE::descriptionLeft()
{
    setText(box::quoteProduct, text(box::description));
    const QString d = text(box::description);
    if (d.isEmpty()) return;
    QString error;
    const QString found = findByDescription(d, &error);
    if (readFailed(error) || found.isEmpty() || found == m_lastLookedUp) return;
    setText(box::code, found);
    BUSCA();
}

void ESTOQUE::findBySupplierCode()
{
    const QString c = text(box::supplierCode);
    if (c.isEmpty()) return;
    QString error;
    // The namespace is required: inside the class the plain name means this method, which hides
    // the free function.
    const QString found = products::findBySupplierCode(c, &error);
    loadFound(found, error);
}

void ESTOQUE::findByBarcode()
{
    const QString c = text(box::barcode);
    if (c.isEmpty()) return;
    QString error;
    const QString found = products::findByBarcode(c, &error);
    loadFound(found, error);
}

void ESTOQUE::first()
{
    QString error;
    const QString c = firstCode(&error);
    loadFound(c, error);
}

void ESTOQUE::last()
{
    QString error;
    const QString c = lastCode(&error);
    loadFound(c, error);
}

// Resolves the code in the box before stepping back. At the first product the screen stays as it
// is; a code that is not stored is simply passed to BUSCA.
void ESTOQUE::previous()
{
    const QString current = text(box::code);
    if (current.isEmpty()) return;
    QString error;
    const QString found = findCode(current, &error);
    if (readFailed(error)) return;
    if (!found.isEmpty()) {
        const QString before = codeBefore(found, &error);
        if (readFailed(error) || before.isEmpty()) return;
        setText(box::code, before);
    }
    BUSCA();
}

// Mirrors previous, except that a code not in the registry leads to the first product. At the last
// product the screen stays as it is.
void ESTOQUE::next()
{
    const QString current = text(box::code);
    if (current.isEmpty()) return;
    QString error;
    const QString found = findCode(current, &error);
    if (readFailed(error)) return;
    if (found.isEmpty()) {
        first();
        return;
    }
    const QString after = codeAfter(found, &error);
    if (readFailed(error) || after.isEmpty()) return;
    setText(box::code, after);
    BUSCA();
}

// Keeps the state that was read, for screenProduct to hand back at the next save. It is called
// after a load and again after a save, so a second save starts from what the first one stored and
// not from the older read.
void ESTOQUE::keepLoaded(const Product& p)
{
    if (p.loaded) m_doc.loaded(*p.loaded, QStringLiteral("%1 - %2").arg(p.code(), p.value(esto::description)));
    m_loadedStock = p.loadedStock;
}

// Reads the product, its details and its components, each only if the read before it gave no
// error, and fills the product boxes after that. When the code is not stored, the boxes keep what
// was typed, so the data on screen can be saved under the new code. m_doc then still holds the
// product loaded earlier, which is why apaga compares its key with the code box.
void ESTOQUE::BUSCA()
{
    const QString code = text(box::code);
    // A product that cannot be read is not shown as a new one: the screen stays as it was.
    QString error;
    const auto p = loadProduct(code, &error);
    QStringList details;
    if (error.isEmpty()) details = loadDetails(code, &error);
    if (error.isEmpty()) m_compositionTab->load(code, &error);
    if (readFailed(error)) return;
    m_productTab->setDetails(details);
    m_quotationTab->clear();
    setText(box::quoteProductCode, code);
    setText(box::quoteProduct, text(box::description));
    if (p) {
        // The two fields skipped have no text box to fill: the price table mark is a check set
        // below, and the company is the label filled when the screen opened.
        for (const QString& f : productFields()) {
            if (f == esto::inPriceTable || f == esto::company) continue;
            setText(controlOf(f), p->value(f));
        }
        // Neither "S" nor "N" leaves the box as it was.
        const QString inTable = p->value(esto::inPriceTable);
        if (inTable == QLatin1String("S")) m_productTab->setInPriceTable(true);
        else if (inTable == QLatin1String("N")) m_productTab->setInPriceTable(false);
        setText(box::quoteProductCode, p->code());
        setText(box::quoteProduct, p->value(esto::description));
        keepLoaded(*p);
    }
    // Recorded even when no product was found, so that leaving the box again does not repeat the
    // search.
    m_lastLookedUp = text(box::code);
    m_quotationTab->load(text(box::code));
    showPhoto();
}

// A missing name or file passes an empty picture on, which replaces the photo of the product shown
// before.
void ESTOQUE::showPhoto()
{
    const QString path = photoPath(text(box::photo));
    QPixmap pic;
    if (!path.isEmpty() && QFileInfo::exists(path)) pic.load(path);
    m_productTab->showPhoto(pic);
}

QString ESTOQUE::photoName() const { return text(box::photo); }

void ESTOQUE::choosePhoto()
{
    // Builds a filter such as "Imagens (*.bmp *.png)" from the formats Qt can read here. The trim
    // removes the space left after the last pattern.
    QString filter = QStringLiteral("Imagens (");
    for (const QByteArray& f : QImageReader::supportedImageFormats()) filter += QStringLiteral("*.%1 ").arg(QString::fromLatin1(f));
    filter = filter.trimmed() + ')';
    const QString chosen = ui::prompter().openFile(QStringLiteral("Localiza foto"), filter);
    if (chosen.isEmpty()) return;
    // An empty result means that the photo was not imported. The box then gets the bare file name
    // and the picture is loaded from the place the user chose, as showPhoto would look for it
    // through photoPath.
    const QString name = importPhoto(chosen);
    setText(box::photo, name.isEmpty() ? QFileInfo(chosen).fileName().trimmed() : name);
    if (name.isEmpty()) {
        QPixmap pic;
        pic.load(chosen);
        m_productTab->showPhoto(pic);
    } else {
        showPhoto();
    }
}

void ESTOQUE::viewPhoto()
{
    if (text(box::photo).isEmpty()) return;
    ui::showScreen(new FrmImg(photoPath(text(box::photo)), this), true);
}

// Does nothing when the editor screen is not available. The normal cursor is restored on both ways
// out after the hourglass, and the combos are refilled to pick up edited entries.
void ESTOQUE::openPickEditor(const QString& caption)
{
    if (!ui::hasScreen(shell::screens::CC4)) return;
    ui::hourglassCursor();
    QWidget* editor = ui::createScreen(shell::screens::CC4, this);
    if (!editor) {
        ui::defaultCursor();
        return;
    }
    // Set before the editor is shown, so that it opens with the caption of the button pressed.
    if (auto* tt = editor->findChild<QLabel*>(QStringLiteral("TT"))) tt->setText(caption);
    ui::showScreen(editor, true);
    ui::defaultCursor();
    fillPickLists();
}

// Collects the screen the way BUSCA spreads it out, through the same controlOf mapping. The price
// table mark and the company are set after the loop because they do not come from text boxes and
// must replace what the loop stored for them.
Product ESTOQUE::screenProduct() const
{
    Product p;
    for (const QString& f : productFields()) p.fields[f] = text(controlOf(f));
    p.fields[esto::inPriceTable] = m_productTab->inPriceTable() ? QStringLiteral("S") : QStringLiteral("N");
    p.fields[esto::company] = m_company->text();
    p.details = m_productTab->details();
    p.composition = m_compositionTab->components();
    // With no product loaded there is no snapshot, and p.loaded stays empty.
    if (const db::Snapshot* s = m_doc.snapshot()) p.loaded = *s;
    p.loadedStock = m_loadedStock;
    p.proposedCode = m_proposedCode;
    return p;
}

// Checks the two required fields, then saves a copy of the screen taken once, so the answers to
// the questions below build up on the same product.
void ESTOQUE::grava()
{
    if (text(box::currency).isEmpty()) setText(box::currency, QStringLiteral("REAL"));
    if (text(box::code).isEmpty()) {
        ui::prompter().message(QStringLiteral("O campo [Código do Produto], não pode ficar em branco."));
        focusField(box::code);
        return;
    }
    if (text(box::description).isEmpty()) {
        ui::prompter().message(QStringLiteral("O campo [Descrição do Produto], não pode ficar em branco."));
        focusField(box::description);
        return;
    }
    Product p = screenProduct();
    ProductSave r;
    for (;;) {
        // Each Yes sets one flag and the save is tried again. If saveProduct asks first about
        // replacing another product and then about the stock, two Yes answers lead to a third call
        // carrying both flags.
        r = saveProduct(p);
        if (r.ask == ProductSave::Ask::Nothing) break;
        // No writes nothing and keeps the screen as typed.
        if (ui::prompter().yesNoDefaultNo(r.message) != ui::Answer::Yes) return;
        if (r.ask == ProductSave::Ask::ReplaceOther) p.replaceConfirmed = true;
        else if (r.ask == ProductSave::Ask::OverwriteStock) p.stockConfirmed = true;
        else p.overwriteConfirmed = true;
    }
    if (!r.ok) {
        ui::prompter().message(r.message, ui::Icon::Warning);
        // The save names a record field, so it must be mapped to its control: a refused "E20" puts
        // the focus in "e20".
        if (!r.field.isEmpty()) focusField(controlOf(r.field));
        return;
    }
    // The product may have been stored under a code other than the one on screen; the box takes
    // the stored one. The proposal is then dropped, so that a later save of this product does not
    // carry it.
    if (r.code != text(box::code)) setText(box::code, r.code);
    m_proposedCode.clear();
    // Show the quantity now stored, which other documents may have moved meanwhile.
    if (const auto stored = loadProduct(r.code)) {
        setText(box::stock, stored->value(esto::stock));
        keepLoaded(*stored);
        m_lastLookedUp = text(box::code);
    }
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."));
}

// Deletes by m_doc.key(), never by the text of the code box, and asks first with the caption of
// the loaded product.
void ESTOQUE::apaga()
{
    if (text(box::description).isEmpty()) {
        ui::prompter().message(QStringLiteral("Realize a consulta, para depois apagar."));
        focusField(box::description);
        return;
    }
    // Only the product loaded is deleted: a code typed since then is loaded first (its leaving
    // rule), and one that names no stored product deletes nothing.
    if (!m_doc.has() || text(box::code) != m_doc.key()) {
        codeLeft();
        // The check is repeated because codeLeft may have loaded nothing. With product 10 loaded
        // and an unknown 99 typed, m_doc still holds 10 while the box says 99, so the deletion is
        // refused.
        if (!m_doc.has() || text(box::code) != m_doc.key()) {
            ui::prompter().message(QStringLiteral("Realize a consulta, para depois apagar."));
            focusField(box::code);
            return;
        }
    }
    if (!ui::confirm(QStringLiteral("Deseja realmente apagar este produto (%1)?").arg(m_doc.caption()))) return;
    const db::Result r = deleteProduct(m_doc.key());
    if (!r.ok) {
        ui::prompter().message(r.message, ui::Icon::Warning);
        return;
    }
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."));
    limpa();
}

// Empties the screen for a new product and is also the last step of apaga. The company label is
// left alone, since it belongs to the installation and not to the product.
void ESTOQUE::limpa()
{
    for (const QString& n : {box::supplier, box::designerLabel}) setText(n, QString());
    m_productTab->showPhoto(QPixmap());
    m_compositionTab->clear();
    m_productTab->setDetails({});
    m_quotationTab->clear();
    setText(box::status, QStringLiteral("ATIVO"));
    for (const char* n : {"S1", "S2", "S3", "S4", "S5", "S6", "P1", "P2", "P5", "P6", "P7", "P9", "P10"})
        setText(n, QString());
    for (const char* n : {"P8", "G1", "G2"}) setText(n, kZeroAmount);
    fillProductLists();
    ui::defaultCursor();
    for (const char* n : {"E1", "E2", "E3", "E5", "E6", "E7", "E29", "E23", "E24", "CST", "E26", "E27"}) setText(n, QString());
    setText(box::date, dates::today());
    // G1 and G2 were already set to zero above, so they are skipped here.
    for (const QString& f : kAmountFields)
        if (f != QLatin1String("G1") && f != QLatin1String("G2")) setText(f, kZeroAmount);
    setText(box::minimum, QStringLiteral("0"));
    setText(box::stock, QStringLiteral("0"));
    m_productTab->setInPriceTable(false);
    // Forgetting the snapshot, the stock and the last code makes the next save count as one
    // without a loaded product, and lets the same code be looked up again.
    m_doc.clear();
    m_loadedStock.clear();
    m_lastLookedUp.clear();
    // Comes after the boxes are blanked, so that the proposed code stays in its box.
    proposeCode();
    focusField(box::code);
}

// Shows one photo in its own window, sized to the picture; a missing file gives an empty window of
// a default size.
FrmImg::FrmImg(const QString& photoFile, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmImg"));
    setWindowTitle(QStringLiteral("Foto"));
    auto* v = new QVBoxLayout(this);
    auto* image = new ScaledPicture(this);
    image->setObjectName(QStringLiteral("Image1"));
    QPixmap pic;
    if (!photoFile.isEmpty() && QFileInfo::exists(photoFile)) pic.load(photoFile);
    image->setPicture(pic);
    v->addWidget(image, 1);
    auto* back = new QPushButton(QStringLiteral("&Volta"), this);
    back->setObjectName(QStringLiteral("Command1"));
    (new ui::Commands(this))->wire(back, [this] { close(); });
    v->addWidget(back);
    ui::installFieldBehaviour(this);
    // The photo's own size when it fits, else the room a 1366x768 laptop leaves.
    QSize room(1360 - 40, 690 - 80);
    // Takes the smaller of 1320x610 and nine tenths of the usable screen, for width and height
    // separately. A usable area of 1024x728 gives 922x610, and a larger screen such as 1920x1040
    // still gives 1320x610.
    if (const QScreen* s = QApplication::primaryScreen()) room = room.boundedTo(s->availableGeometry().size() * 0.9);
    // The upper limit is applied before the minimum: a 3000x2000 photo is cut to the room, and one
    // of 50x50 gets 160x120. The window then adds space for the margins and the button below the
    // picture.
    const QSize wanted = pic.isNull() ? QSize(320, 240) : pic.size().boundedTo(room).expandedTo(QSize(160, 120));
    resize(wanted + QSize(24, back->sizeHint().height() + 30));
    ui::centreOnShow(this);
}

} // namespace products
