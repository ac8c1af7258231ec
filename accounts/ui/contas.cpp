/*
 * Enters new payable or receivable accounts and lists those due today under the form. Saving
 * copies the fields into one typed record, passes it on to be checked and stored, adds the stored
 * account to the list if it is due today, and clears the form for the next one. Relaunching fills
 * the form from the last account and keeps a new code in a hidden field until the save. The rows
 * and a running sum change together, and the total label is refreshed after them. A search dialog
 * for customers returns the chosen name and telephone to its parent by looking up the boxes'
 * object names.
 */
#include "accounts/ui/contas.h"
#include "common/ui/unsaved.h"

#include "accounts/core/entry.h"
#include "accounts/screens.h"
#include "cash/core/banks.h"
#include "cash/core/plan.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/fieldset.h"
#include "common/ui/forms.h"
#include "common/ui/leaving.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "shell/core/picklists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QStringListModel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace accounts {

namespace {

const QString kCaption = QStringLiteral("Contas");
const QString kZero = QStringLiteral("0,00");
// These names serve both to read the lists and to recognise which one a change notice is about,
// where case is ignored.
const QString kTypesFile = QStringLiteral("C7.Mdb");
const QString kHistoriesFile = QStringLiteral("C8.Mdb");

// With no focus policy the button stays out of the tab order, and clicking it does not itself take
// the focus from the field beside it.
QPushButton* sideButton(QWidget* parent, const char* name, const QString& tip)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedWidth(32);
    return b;
}

// Replaces the choices without losing what the user typed. Adding items to an empty combo selects
// the first one, and index -1 blanks the text, so the saved text has to go back last. A typed word
// that is not in the new list survives.
void setItems(QComboBox* c, const QStringList& items)
{
    const QString text = c->currentText();
    c->clear();
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setEditText(text);
}

// Index -1 drops the selection; the text is set apart because only an editable combo has text of
// its own.
void clearCombo(QComboBox* c)
{
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText({});
}

} // namespace

Contas::Contas(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(kContas));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    root->setMenuBar(menu);

    auto* commands = new QHBoxLayout;
    // Each word is a button and the same word on the menu bar; both leave the focused field first.
    auto* cmd = new ui::Commands(this);
    cmd->setBar(commands);
    // A null method marks the two words that need more than a plain call. They are caught by
    // caption in the loop below, so a new entry with a null method needs its own branch there: the
    // last branch calls through the pointer.
    const QList<std::tuple<QString, QString, void (Contas::*)()>> words{
        {QStringLiteral("Command1"), QStringLiteral("Grava"), &Contas::grava},
        {QStringLiteral("Command2"), QStringLiteral("Limpa"), nullptr},
        {QStringLiteral("Command3"), QStringLiteral("Relança"), &Contas::relanca},
        {QStringLiteral("Command4"), QStringLiteral("Pesquisa"), &Contas::pesquisa},
        {QStringLiteral("Command6"), QStringLiteral("Relatórios"), &Contas::relatorios},
        {QStringLiteral("Command7"), QStringLiteral("Volta"), nullptr}};
    for (const auto& [name, caption, f] : words) {
        std::function<void()> run;
        // The bank is disabled here and not in limpa(), which grava() also calls. After a save the
        // bank box therefore keeps its state, and after this command it is closed until the
        // operation is left on kPayable.
        if (caption == QLatin1String("Limpa")) run = [this] {
            limpa();
            m_bank->setEnabled(false);
        };
        else if (caption == QLatin1String("Volta")) run = [this] { close(); };
        else run = [this, f = f] { (this->*f)(); };
        cmd->button(name, caption, run);
        cmd->wire(menu->addAction(caption), run);
    }
    commands->addStretch(1);
    m_nome = new QLabel(this);
    m_nome->setObjectName(QStringLiteral("NOME"));
    commands->addWidget(m_nome);
    root->addLayout(commands);

    // Declared once, by name and caption; a typed list completes from its items.
    const auto typeAhead = [this](const char* name, const QString& caption) {
        QComboBox* c = m_f.combo(QString::fromLatin1(name), caption);
        ui::comboTypeAhead(c);
        return c;
    };
    m_operation = m_f.combo(QStringLiteral("D1"), QStringLiteral("OPERAÇÃO"), false, {kPayable, kReceivable});
    m_operation->setCurrentIndex(0);
    m_issued = m_f.period(QStringLiteral("D2"), QStringLiteral("DATA EMISSÃO"));
    m_due = m_f.period(QStringLiteral("D3"), QStringLiteral("DATA VENC."));
    for (QLineEdit* e : {m_issued, m_due}) e->setMaximumWidth(110);
    m_document = m_f.line(QStringLiteral("D4"), QStringLiteral("Nº DOCUMENTO"));
    m_amount = m_f.decimal(QStringLiteral("D5"), QStringLiteral("VALOR"));
    m_amount->setMaximumWidth(140);
    m_history = typeAhead("D6", QStringLiteral("HISTÓRICO"));
    m_type = typeAhead("D7", QStringLiteral("TIPO"));
    m_plan = typeAhead("D8", QStringLiteral("PLANO DE CONTAS"));
    m_name = typeAhead("D9", QStringLiteral("NOME"));
    m_name->setModel(new QStringListModel(m_name));
    // Sized by a fixed length, not by measuring every name of the registries.
    m_name->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_name->setMinimumContentsLength(30);
    m_phone = m_f.line(QStringLiteral("D10"), QStringLiteral("TELEFONE"));
    m_bank = m_f.combo(QStringLiteral("Combo1"), QStringLiteral("CONTA BANCÁRIA"), false);
    m_bank->setMinimumWidth(200);
    m_settle = m_f.check(QStringLiteral("CN"), QStringLiteral("INCLUIR E BAIXAR"));
    for (QComboBox* c : {m_history, m_type, m_plan, m_name}) c->setMinimumWidth(360);

    auto* typeButton = sideButton(this, "Command10", QStringLiteral("Cadastro de tipos"));
    auto* historyButton = sideButton(this, "Command5", QStringLiteral("Cadastro de históricos"));
    auto* planButton = sideButton(this, "Command8", QStringLiteral("Centro de custos"));
    auto* nameButton = sideButton(this, "Command9", QStringLiteral("Pesquisa de clientes"));
    nameButton->setText(QStringLiteral("Pesq."));
    // sideButton() fixed the width for three dots, so it is fixed again after the longer text is
    // set.
    nameButton->setFixedWidth(nameButton->sizeHint().width());
    ui::commandsOf(this).wire(typeButton, [this] { editPickList(m_type, QStringLiteral("CADASTRO DE TIPO"), kTypesFile); });
    ui::commandsOf(this).wire(historyButton, [this] { editPickList(m_history, QStringLiteral("CADASTRO DE HISTÓRICOS"), kHistoriesFile); });
    ui::commandsOf(this).wire(planButton, [this] { ui::openScreen(QStringLiteral("PLANO"), false, this); });
    ui::commandsOf(this).wire(nameButton, [this] { pickCustomer(); });

    // Two columns of captioned fields; the bank debit and the settle box below them.
    auto* form = new QGridLayout;
    int left = 0, right = 0;
    auto* leftForm = new QGridLayout;
    auto* rightForm = new QGridLayout;
    ui::addFormRow(leftForm, left, this, QStringLiteral("OPERAÇÃO:"), m_operation);
    ui::addFormRow(leftForm, left, this, QStringLiteral("DATA EMISSÃO:"), m_issued);
    ui::addFormRow(leftForm, left, this, QStringLiteral("DATA VENC.:"), m_due);
    ui::addFormRow(leftForm, left, this, QStringLiteral("Nº DOC.:"), m_document);
    ui::addFormRow(leftForm, left, this, QStringLiteral("VALOR:"), m_amount);
    ui::addFormRow(rightForm, right, this, QStringLiteral("HISTÓRICO:"), m_history, historyButton);
    ui::addFormRow(rightForm, right, this, QStringLiteral("TIPO:"), m_type, typeButton);
    ui::addFormRow(rightForm, right, this, QStringLiteral("CENTRO DE CUSTOS/GRUPO:"), m_plan, planButton);
    ui::addFormRow(rightForm, right, this, QStringLiteral("CLIENTE/FORNECEDOR:"), m_name, nameButton);
    ui::addFormRow(rightForm, right, this, QStringLiteral("TELEFONE:"), m_phone);
    form->addLayout(leftForm, 0, 0, Qt::AlignTop);
    form->addLayout(rightForm, 0, 1, Qt::AlignTop);
    form->setColumnStretch(1, 1);
    form->setColumnMinimumWidth(0, 300);
    root->addLayout(form);
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(new QLabel(QStringLiteral("DEBITAR A SEGUINTE CONTA:"), this));
    bankRow->addWidget(m_bank);
    bankRow->addSpacing(24);
    bankRow->addWidget(m_settle);
    bankRow->addStretch(1);
    auto* showToday = new QPushButton(QStringLiteral(">Mostrar contas com vencimento hoje"), this);
    showToday->setObjectName(QStringLiteral("Command11"));
    ui::commandsOf(this).wire(showToday, [this] { mostrarHoje(); });
    bankRow->addWidget(showToday);
    root->addLayout(bankRow);

    // Hidden fields that carry state between steps: the code reserved by relanca(), the group
    // worked out from the plan, and the code of the chosen bank account. grava() reads the first
    // two as it reads the visible fields.
    m_code = m_f.line(QStringLiteral("NN"));
    m_group = m_f.line(QStringLiteral("Text1"));
    m_bankCode = m_f.line(QStringLiteral("SENHA"));
    for (QLineEdit* e : {m_code, m_group, m_bankCode}) e->hide();

    auto* title = new QLabel(QStringLiteral("CONTAS COM VENCIMENTO NA DATA DE HOJE"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    root->addWidget(title);
    m_grid = ui::listGrid(this, QStringLiteral("Grid1"),
                          {QStringLiteral("Venc."), QStringLiteral("NºDoc."), QStringLiteral("Valor"), QStringLiteral("Tipo"),
                           QStringLiteral("Histórico"), QStringLiteral("Cliente"), QStringLiteral("Plano"),
                           QStringLiteral("Controle")});
    // Widths in twips, turned into pixels at 15 to one, which is 1440 twips over 96 pixels to the
    // inch. Integer division drops the rest: 2800 gives 186. The first column would get 66, and is
    // widened if a full date plus 16 pixels needs more in the grid's font.
    const int twips[] = {1000, 1000, 1000, 1800, 2300, 2800, 2000, 1000};
    const QFontMetrics fm(m_grid->font());
    for (int c = 0; c < 8; ++c) m_grid->setColumnWidth(c, std::max(twips[c] / 15, c == 0 ? fm.horizontalAdvance("00/00/0000") + 16 : 0));
    root->addWidget(m_grid, 1);
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    m_total = ui::totalLabel(this, QStringLiteral("D11"), 120, kZero);
    totals->addWidget(m_total);
    root->addLayout(totals);

    // Leaving rules of the fields.
    ui::onLeave(m_operation, [this] {
        if (m_operation->currentText() == kPayable) m_bank->setEnabled(true);
    });
    // The group follows from the plan's text when the field is left, and grava() takes it from
    // m_group without working it out again. Code that sets the plan itself has to set the group
    // too, as relanca() does.
    ui::onLeave(m_plan, [this] {
        if (m_plan->currentText().isEmpty()) return;
        m_group->clear();
        m_group->setText(cash::groupOf(m_plan->currentText()));
    });
    // When the lookup gives no telephone, the one already typed stays, so a name without a match
    // can be entered with a number by hand.
    ui::onLeave(m_name, [this] {
        if (m_name->currentText().isEmpty()) return;
        if (const auto phone = customerPhone(m_name->currentText())) m_phone->setText(*phone);
    });
    // Cleared before the lookup, so that an empty or unmatched bank number does not leave the code
    // of the bank chosen before.
    ui::onLeave(m_bank, [this] {
        m_bankCode->clear();
        if (m_bank->currentText().isEmpty()) return;
        if (const auto acc = cash::bankAccountByNumber(m_bank->currentText())) m_bankCode->setText(acc->code);
    });
    // Keeps both lists current while the form is open, whichever screen edited them. setItems()
    // preserves the text being typed, so a notice in the middle of an entry costs nothing.
    connect(shell::pickListNotifier(), &shell::PickListNotifier::changed, this, [this](const QString& file) {
        if (file.compare(kTypesFile, Qt::CaseInsensitive) == 0) setItems(m_type, shell::pickList(kTypesFile));
        else if (file.compare(kHistoriesFile, Qt::CaseInsensitive) == 0) setItems(m_history, shell::pickList(kHistoriesFile));
    });

    ui::installFieldBehaviour(this);

    ui::holdDocument(this);
    fillLists();
    // Starting state of a new entry: first operation, both dates today, amount zero. The bank
    // stays disabled until the operation field is left on kPayable.
    m_operation->setCurrentIndex(0);
    m_issued->setText(dates::today());
    m_due->setText(dates::today());
    m_amount->setText(kZero);
    m_bank->setEnabled(false);
    resize(1180, 620);
    ui::centreOnShow(this);
    m_operation->setFocus();
}

// Fills the choices at start. Each source is read and reported on its own, so a failure in one
// does not stop the others from being offered.
void Contas::fillLists()
{
    ui::BusyCursor busy;
    QString error;
    m_bank->clear();
    // A list that cannot be read says so rather than offering nothing.
    if (const auto numbers = cash::bankAccountNumbers(&error); ui::said(numbers, error, kCaption)) m_bank->addItems(*numbers);
    m_bank->setCurrentIndex(-1);
    // Read as the list is shown, completed from the registry: never a copy of every customer.
    ui::pagedCombo(m_name, ui::showingFailure([](const QStringList* after, int n, QString* e) { return entryNamesPage(after, n, e); }),
                   [](const QString& prefix) { return entryNameStartingWith(prefix); });
    setItems(m_history, shell::pickList(kHistoriesFile));
    setItems(m_type, shell::pickList(kTypesFile));
    // The same string served the bank accounts. Without this, a failure there would be reported a
    // second time as a failure of the plan.
    error.clear();
    setItems(m_plan, cash::subAccounts(&error));
    if (!error.isEmpty()) ui::readFailed(error, kCaption);
}

// Opens the shared list editor under the caption given and reads the list again afterwards,
// keeping the target's text. The inner block ends the busy cursor before the editor is shown, and
// a screen that cannot be created ends the method with nothing changed.
void Contas::editPickList(QComboBox* target, const QString& caption, const QString& file)
{
    QWidget* editor = nullptr;
    {
        ui::BusyCursor busy;
        editor = ui::createScreen(QStringLiteral("C2"), this);
    }
    if (!editor) return;
    if (auto* tt = editor->findChild<QLabel*>(QStringLiteral("TT"))) tt->setText(caption);
    ui::showScreen(editor, true);
    setItems(target, shell::pickList(file));
}

// Empties the entry but leaves the operation, the settle box and the list of today's accounts with
// its sum, so several accounts of one side can be entered in a row. Clearing m_code also gives up
// a code kept by relanca().
void Contas::limpa()
{
    clearCombo(m_bank);
    m_group->clear();
    m_code->clear();
    m_document->clear();
    for (QComboBox* c : {m_history, m_type, m_plan, m_name}) clearCombo(c);
    m_phone->clear();
    m_issued->setText(dates::today());
    m_due->setText(dates::today());
    m_amount->setText(kZero);
    m_operation->setFocus();
    ui::settle(this);
}

void Contas::grava()
{
    // An amount that does not read is refused before anything is asked.
    ui::Reading reading;
    reading.money(m_amount);
    if (!reading) return;
    if (ui::prompter().yesNo(QStringLiteral("Confirma inclusão em:") + m_operation->currentText(), kCaption) !=
        ui::Answer::Yes)
        return;
    // Read once and used for the missing due date, the save and the comparison below, so an entry
    // made around midnight is not judged by two different days.
    const QDate today = dates::currentDate();
    if (!dates::fromDisplay(m_due->text()).isValid()) m_due->setText(dates::toDisplay(today));
    TypedAccount t;
    t.operation = m_operation->currentText();
    t.issued = m_issued->text();
    t.due = m_due->text();
    t.document = m_document->text();
    t.amount = m_amount->text();
    t.history = m_history->currentText();
    t.type = m_type->currentText();
    t.subAccount = m_plan->currentText();
    t.name = m_name->currentText();
    t.phone = m_phone->text();
    t.group = m_group->text();
    t.bankNumber = m_bank->currentText();
    // Empty for an ordinary entry; after relanca() it holds the code that was obtained for this
    // account.
    t.pendingCode = m_code->text();
    t.settle = m_settle->isChecked();
    EntrySaveOutcome out;
    {
        ui::BusyCursor busy;
        out = saveEntry(t, today);
    }
    // A refusal keeps every field as typed and moves the focus to the one at fault where the
    // reason names it. EntryRefusal::Failed gets the critical icon, the other refusals the
    // information one.
    if (!out.result) {
        ui::prompter().message(out.result.message, out.refusal == EntryRefusal::Failed ? ui::Icon::Critical
                                                                                       : ui::Icon::Information,
                               kCaption);
        if (out.refusal == EntryRefusal::NoOperation) m_operation->setFocus();
        else if (out.refusal == EntryRefusal::NoHistory) m_history->setFocus();
        else if (out.refusal == EntryRefusal::BadAmount) m_amount->setFocus();
        return;
    }
    m_code->setText(out.account.code);
    // Goes by the due date as stored, not by the text in the box. An account due tomorrow is saved
    // without a new row here, and the total stays as it was.
    if (out.account.due == today) {
        const DueLine l = dueLineOf(out.account);
        addDueLine({l.due, l.document, l.amount, l.type, l.history, l.name, l.subAccount, l.code}, l.value);
        showTotal();
    }
    ui::prompter().message(kEntryDone, ui::Icon::Information, kCaption);
    // limpa() leaves this box alone, so it is unticked here. Otherwise the next account would be
    // settled on entry as well.
    m_settle->setChecked(false);
    limpa();
}

// Appends a row and adds its value to m_sum, which is passed as Money so the total does not depend
// on reading the cell text back. The cells must follow the grid's headings; index 2 is Valor and
// is right-aligned. The label is not touched: callers run showTotal() once their rows are in.
void Contas::addDueLine(const QStringList& cells, const Money& value)
{
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, c, item);
    }
    m_sum += value;
}

void Contas::showTotal()
{
    // The old total: plain decimal text, no thousands separator.
    m_total->setText(fmt::number(m_sum, QStringLiteral("0.00")));
}

// Lists the accounts of the chosen operation that are due today. The sum and the rows are reset
// first because addDueLine() only adds: without that, a second click would double the total. A
// failed read therefore leaves an empty grid and a zero total, not the old figures.
void Contas::mostrarHoje()
{
    ui::BusyCursor busy;
    m_sum = Money();
    m_total->setText(kZero);
    m_grid->setRowCount(0);
    QString error;
    const auto lines = dueOn(m_operation->currentText(), dates::currentDate(), &error);
    if (!lines) {
        // busy lives until the method returns, so the normal cursor is restored by hand before the
        // message waits for an answer.
        ui::defaultCursor();
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    // Painting is held back while the rows go in, so a long list is drawn once and not row by row.
    // It has to be switched on again before leaving.
    m_grid->setUpdatesEnabled(false);
    for (const DueLine& l : *lines)
        addDueLine({l.due, l.document, l.amount, l.type, l.history, l.name, l.subAccount, l.code}, l.value);
    m_grid->setUpdatesEnabled(true);
    showTotal();
}

// Prepares a copy of the last account for a new due date; nothing is written to the form if the
// relaunch fails. With no last account the fields stay as they are, and the new code is still kept
// for grava().
void Contas::relanca()
{
    std::optional<Relaunch> r;
    {
        ui::BusyCursor busy;
        r = relaunch();
    }
    if (!r) {
        ui::prompter().message(QStringLiteral("Favor repetir a operação."), ui::Icon::Critical, kCaption);
        return;
    }
    if (r->last) {
        const Account& a = *r->last;
        m_group->setText(a.group);
        // A stored operation that is not among the choices gives -1, which would blank the box, so
        // the current choice is kept instead.
        const int op = m_operation->findText(a.operation);
        if (op >= 0) m_operation->setCurrentIndex(op);
        m_issued->setText(dates::toDisplay(a.issued));
        // Proposes 30 days later, not the same day of the next month: 31/01/2023 becomes
        // 02/03/2023. An account with no valid due date leaves the box empty.
        m_due->setText(a.due.isValid() ? dates::toDisplay(a.due.addDays(30)) : QString());
        m_document->setText(a.document);
        m_amount->setText(fmt::number(a.amount, QStringLiteral("#,##0.00")));
        // Set as text and not picked by index, because a stored word may no longer be in its list.
        m_history->setEditText(a.history);
        m_type->setEditText(a.type);
        m_plan->setEditText(a.subAccount);
        m_name->setEditText(a.name);
        m_phone->setText(a.phone);
    }
    m_code->setText(r->nextCode);
    ui::prompter().message(QStringLiteral("Conta relançada, digite o novo vencimento e inclua."), ui::Icon::Information,
                           kCaption);
    m_due->setFocus();
}

void Contas::pesquisa()
{
    ui::hourglassCursor();
    ui::openScreen(kBusCon, true, this);
    ui::defaultCursor();
    m_operation->setFocus(Qt::OtherFocusReason);
}

void Contas::relatorios()
{
    ui::openScreen(kImpeCon, true, this);
    m_operation->setFocus();
}

// Nothing is read back here. The dialog gets this form as parent and writes the choice into its D9
// and D10 boxes itself.
void Contas::pickCustomer()
{
    auto* picker = new PSCONTA(this);
    ui::showScreen(picker, true);
}

// ---------------------------------------------------------------- PSCONTA

PSCONTA::PSCONTA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(kPsConta));
    setWindowTitle(QStringLiteral("Pesquisa "));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("DIGITE O NOME DESEJADO (O MAIS PRÓXIMO POSSÍVEL) E TECLE [ENTER]:"), this));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("NOME"));
    root->addWidget(m_text);
    root->addWidget(new QLabel(QStringLiteral("APÓS A PESQUISA, DE UM DUPLO CLIQUE SOBRE O NOME DESEJADO."), this));
    // Read as it is shown: a common name may match a tenth of the registry.
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("RESU"));
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows = new ui::PagedModel({QStringLiteral("Nome")}, m_list);
    m_list->setModel(m_rows);
    root->addWidget(m_list, 1);
    // Hidden copy of the last name given to choose(), set even when the choice does not go
    // through.
    m_chosen = new QLineEdit(this);
    m_chosen->setObjectName(QStringLiteral("Text1"));
    m_chosen->hide();
    auto* back = new QPushButton(QStringLiteral("&VOLTA"), this);
    back->setObjectName(QStringLiteral("Command1"));
    // Push buttons in a QDialog are auto-default, so without this Enter in the name box could
    // press it and close the dialog instead of searching.
    back->setAutoDefault(false);
    ui::commandsOf(this).wire(back, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(back);
    root->addLayout(buttons);
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex& i) { choose(i.data().toString()); });
    ui::onLeave(m_text, [this] { search(); });
    ui::installFieldBehaviour(this);
    m_list->installEventFilter(this);  // after the shared behaviour, so it sees the keys first
    setTabOrder(m_text, m_list);
    ui::setEnterStop(m_list);  // Enter searches and goes to the names found
    resize(620, 480);
    ui::centreOnShow(this);
    m_text->setFocus();

    // Serves the screen that opened it: its customer box and telephone.
    connect(this, &PSCONTA::picked, this, [parent](const QString& name, const QString& phone) {
        if (!parent) return;
        QWidget* target = parent->findChild<QWidget*>(QStringLiteral("D9"));
        if (auto* c = qobject_cast<QComboBox*>(target)) c->setEditText(name);
        else if (auto* e = qobject_cast<QLineEdit*>(target)) e->setText(name);
        if (auto* p = parent->findChild<QLineEdit*>(QStringLiteral("D10"))) p->setText(phone);
        if (target) target->setFocus();
    });
}

// Runs when the text box is left. The fetch is held by value in the lambda because the model calls
// it again for further pages, long after this method has returned. A page that fails has its error
// replaced by the general message, whatever the detail was.
void PSCONTA::search()
{
    ui::BusyCursor busy;
    const registries::CustomerPageFetch fetch = customersContainingPages(m_text->text());
    m_rows->reset(ui::showingFailure([fetch](const QStringList* after, int n, QString* error) {
        auto page = fetch(after, n, error);
        if (!page && error) *error = QString::fromUtf8(db::kNotDone);
        return page;
    }), 100);
    // Makes the first name current, so a key pressed in the list has a name to take at once.
    if (m_rows->rowCount() > 0) m_list->setCurrentIndex(m_rows->index(0, 0));
}

// Without a telephone result the method returns with the dialog open and no signal sent. Otherwise
// picked goes out before accept(), so the parent's boxes are filled by the time the dialog closes.
void PSCONTA::choose(const QString& name)
{
    m_chosen->setText(name);
    const auto phone = customerPhone(name);
    if (!phone) return;
    emit picked(name, *phone);
    accept();
}

// Lets the list be used from the keyboard. Movement keys go on to the list, and so do Shift,
// Control and Alt, since pressing Shift for Shift+Tab would otherwise already choose a name. Enter
// or a letter chooses the current name and is swallowed by returning true; with no current name
// the key takes its normal course.
bool PSCONTA::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == m_list && ev->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(ev);
        // Arrows and paging move along the list; any other key takes the current name.
        switch (k->key()) {
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home:
        case Qt::Key_End: case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Shift: case Qt::Key_Control:
        case Qt::Key_Alt:
            return false;
        default:
            if (m_list->currentIndex().isValid()) {
                choose(m_list->currentIndex().data().toString());
                return true;
            }
        }
    }
    return QDialog::eventFilter(obj, ev);
}

} // namespace accounts
