/*
 * Two dialogs that turn typed entries into postings. FINA takes one entry at a time, checks its
 * amount and history, passes it to postFina and stays open. InstalmentDialog serves payments and
 * receipts: leaving its count and days fields works out a value and a due date, each line is added
 * to a grid, and confirming sends all the lines in one postInstalments call and closes the dialog
 * if that succeeds. Both raise a flag around the posting call, so a second confirmation arriving
 * meanwhile is ignored.
 */
#include "accounts/ui/postings.h"
#include "common/ui/unsaved.h"

#include "accounts/screens.h"
#include "cash/core/plan.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/fieldset.h"
#include "common/ui/forms.h"
#include "common/ui/leaving.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "shell/core/picklists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace accounts {

namespace {

// A list that completes what is typed from its items, shown empty.
QComboBox* typedList(ui::FieldSet& f, const QString& name, const QString& caption, const QStringList& items)
{
    QComboBox* c = f.combo(name, caption, true, items);
    ui::comboTypeAhead(c);
    c->setMinimumWidth(280);
    return c;
}

// Digits and one decimal comma.
void digitsBox(QLineEdit* e)
{
    // Both digit groups may be empty, so the field can be blank or hold a lone comma, but no sign
    // can be typed. The validator is a child of the field and is deleted with it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*,?[0-9]*")), e));
}

int wholeNumber(const QString& text)
{
    // The conversion to int drops the fraction, so "2,5" counts as 2.
    return int(fmt::parseNumber(text.trimmed()));
}

} // namespace

// ---------------------------------------------------------------- FINA

FINA::FINA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(kFina));
    setWindowTitle(QStringLiteral("Financeiro"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    int row = 0;
    m_destination = m_f.combo(QStringLiteral("D1"), QStringLiteral("OPERAÇÃO"), false, {kToCash, kToAccounts});
    m_destination->setCurrentText(kToAccounts);
    m_due = m_f.period(QStringLiteral("D3"), QStringLiteral("DATA VENC."));
    m_due->setMaximumWidth(110);
    // Cleared after period() so that the field opens blank, whatever that call put into it.
    // confirma turns a blank date into today.
    m_due->clear();
    m_document = m_f.line(QStringLiteral("D4"), QStringLiteral("Nº DOC."));
    m_amount = m_f.decimal(QStringLiteral("D5"), QStringLiteral("VALOR"));
    m_amount->setAlignment(Qt::AlignRight);
    m_amount->setMaximumWidth(140);
    m_history = typedList(m_f, QStringLiteral("D6"), QStringLiteral("HISTÓRICO"), shell::pickList(QStringLiteral("C8.Mdb")));
    m_type = typedList(m_f, QStringLiteral("D7"), QStringLiteral("TIPO"), shell::pickList(QStringLiteral("C7.Mdb")));
    QString error;
    m_plan = typedList(m_f, QStringLiteral("D8"), QStringLiteral("PLANO DE CONTAS"), cash::subAccounts(&error));
    // A failed read of the sub-accounts is reported, but the dialog still opens and an entry can
    // be made.
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    m_name = m_f.line(QStringLiteral("D9"), QStringLiteral("CLIENTE"));
    // Hidden field for the code of the entry last posted. It is emptied when a new confirmation
    // gets past the amount.
    m_code = m_f.line(QStringLiteral("cd"));
    m_code->hide();
    ui::addFormRow(form, row, this, QStringLiteral("OPERAÇÃO:"), m_destination);
    ui::addFormRow(form, row, this, QStringLiteral("DATA VENC.:"), m_due);
    ui::addFormRow(form, row, this, QStringLiteral("Nº DOC.:"), m_document);
    ui::addFormRow(form, row, this, QStringLiteral("VALOR:"), m_amount);
    ui::addFormRow(form, row, this, QStringLiteral("HISTÓRICO:"), m_history);
    ui::addFormRow(form, row, this, QStringLiteral("TIPO:"), m_type);
    ui::addFormRow(form, row, this, QStringLiteral("PLANO DE CONTAS:"), m_plan);
    ui::addFormRow(form, row, this, QStringLiteral("CLIENTE:"), m_name);
    root->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cmd = new ui::Commands(this);
    cmd->setBar(buttons);
    cmd->button(QStringLiteral("Command1"), QStringLiteral("&Confirma"), [this] { confirma(); });
    cmd->button(QStringLiteral("Command2"), QStringLiteral("&Volta"), [this] { close(); });
    root->addLayout(buttons);
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    ui::centreOnShow(this);
    m_destination->setFocus();
}

void FINA::confirma()
{
    // Each confirmation posts once, however often the button is pressed meanwhile.
    if (m_posting) return;
    // An empty amount just puts the cursor back in the field, without a message. It is caught
    // here, before the reading below.
    if (m_amount->text().isEmpty()) {
        m_amount->setFocus();
        return;
    }
    // An amount that does not read is refused, never posted as zero.
    ui::Reading reading;
    const Money amount = reading.money(m_amount);
    if (!reading) return;
    // Cleared before the remaining checks, so the code of an earlier posting does not stay beside
    // an entry that is then refused or fails.
    m_code->clear();
    if (m_history->currentText().isEmpty()) {
        ui::prompter().message(QStringLiteral("Digite o histórico, antes de confirmar."), ui::Icon::Information,
                               windowTitle());
        m_history->setFocus();
        return;
    }
    // A due date that is blank or unreadable becomes today, and is written back so that the screen
    // shows the date actually posted.
    QDate due = dates::fromDisplay(m_due->text());
    if (!due.isValid()) {
        due = dates::currentDate();
        m_due->setText(dates::toDisplay(due));
    }
    FinaPosting p;
    p.destination = m_destination->currentText();
    p.due = due;
    p.document = m_document->text();
    p.amount = amount;
    // History, type and sub-account go by their text and not by their place in the list, so
    // postFina gets what the box shows.
    p.history = m_history->currentText();
    p.type = m_type->currentText();
    p.subAccount = m_plan->currentText();
    p.name = m_name->text();
    // The flag covers the posting call alone. The dialog stays open with its fields filled, so a
    // confirmation made after the flag is cleared is a new posting.
    m_posting = true;
    FinaOutcome out;
    {
        ui::BusyCursor busy;
        out = postFina(p);
    }
    m_posting = false;
    // Three outcomes: a failure shows its message and leaves the entry unsettled, a result of
    // Nothing without an error passes silently, and a posted entry is settled, its code kept and
    // its destination named in the message.
    if (!out.result) {
        ui::prompter().message(out.result.message, ui::Icon::Critical, windowTitle());
    } else if (out.posted != FinaPosted::Nothing) {
        ui::settle(this);  // what was typed is posted
        m_code->setText(out.code);
        ui::prompter().message(out.posted == FinaPosted::Account ? QStringLiteral("Conta incluida em contas com sucesso.")
                                                                 : QStringLiteral("Conta incluida no caixa com sucesso."),
                               ui::Icon::Information, windowTitle());
    }
    m_destination->setFocus();
}

// ---------------------------------------------------------------- CDFOR / CDNF

InstalmentDialog::InstalmentDialog(InstalmentKind kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    // The two kinds share every field; this flag picks the names and captions and decides whether
    // the document number is shown.
    const bool payment = kind == InstalmentKind::Payment;
    setObjectName(QString::fromLatin1(payment ? kCdFor : kCdNf));
    setWindowTitle(payment ? QStringLiteral("Movimentação-Pagamento") : QStringLiteral("Movimentação-Recebimento"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    m_date = m_f.date(QStringLiteral("C1"), QStringLiteral("DATA"));
    m_date->setMaximumWidth(110);
    m_name = m_f.line(QStringLiteral("C2"), payment ? QStringLiteral("FORNECEDOR") : QStringLiteral("CLIENTE"));
    // The total is a label, so it cannot be typed here. countLeft reads its text back through
    // totalOf to work out the instalment value.
    m_total = m_f.add(ui::totalLabel(this, QStringLiteral("C3"), 120, QString()), QStringLiteral("C3"));
    m_count = m_f.line(QStringLiteral("C4"), QStringLiteral("NR.PARC."));
    digitsBox(m_count);
    m_count->setMaximumWidth(60);
    m_value = m_f.decimal(QStringLiteral("C5"), QStringLiteral("VLR. PARC"));
    m_value->setAlignment(Qt::AlignRight);
    m_value->setMaximumWidth(140);
    m_days = m_f.line(QStringLiteral("C8"), QStringLiteral("NR.DIAS"));
    digitsBox(m_days);
    m_days->setMaximumWidth(60);
    m_due = m_f.date(QStringLiteral("C7"), QStringLiteral("VENC."));
    m_due->setMaximumWidth(110);
    m_destination = m_f.combo(QStringLiteral("C6"), QStringLiteral("LANÇAR EM"), true, {kLineToCash, kLineToAccounts});
    m_destination->setCurrentIndex(0);
    QString error;
    m_plan = typedList(m_f, QStringLiteral("D8"), payment ? QStringLiteral("CENTRO DE CUSTOS") : QStringLiteral("PLANO DE CONTAS"),
                       cash::subAccounts(&error));
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    m_document = m_f.line(QStringLiteral("ND"), QStringLiteral("NR.DOC."));
    m_code = m_f.line(QStringLiteral("NN"));
    m_code->hide();

    int r = 0;
    const auto caption = [this](const QString& t) { return new QLabel(t, this); };
    form->addWidget(caption(QStringLiteral("DATA:")), r, 0);
    form->addWidget(m_date, r, 1);
    form->addWidget(caption(QStringLiteral("TOTAL:")), r, 2);
    form->addWidget(m_total, r, 3);
    ++r;
    form->addWidget(caption(payment ? QStringLiteral("FORNECEDOR:") : QStringLiteral("CLIENTE:")), r, 0);
    form->addWidget(m_name, r, 1, 1, 3);
    ++r;
    form->addWidget(caption(payment ? QStringLiteral("CENTRO DE CUSTOS:") : QStringLiteral("PLANO DE CONTAS:")), r, 0);
    form->addWidget(m_plan, r, 1, 1, 3);
    ++r;
    // The document field exists for both kinds because confirma reads it in either case. A payment
    // hides it and gives it no row.
    if (payment) {
        m_document->hide();
    } else {
        form->addWidget(caption(QStringLiteral("NR.DOC.")), r, 0);
        form->addWidget(m_document, r, 1);
        ++r;
    }
    root->addLayout(form);
    auto* entry = new QHBoxLayout;
    for (const auto& [text, w] : QList<std::pair<QString, QWidget*>>{{QStringLiteral("NR.PARC."), m_count},
                                                                    {QStringLiteral("VLR. PARC.:"), m_value},
                                                                    {QStringLiteral("LANÇAR EM:"), m_destination},
                                                                    {QStringLiteral("NR.DIAS"), m_days},
                                                                    {QStringLiteral("VENC.:"), m_due}}) {
        entry->addLayout(ui::captionAbove(this, text, w));
    }
    auto* cmd = new ui::Commands(this);
    QPushButton* add = cmd->button(QStringLiteral("Command1"), payment ? QStringLiteral("Lança") : QStringLiteral("< LANÇA"),
                                   [this] { lanca(); });
    entry->addWidget(add, 0, Qt::AlignBottom);
    root->addLayout(entry);
    m_grid = ui::listGrid(this, QStringLiteral("Grid1"), {QStringLiteral("Venc."), QStringLiteral("Valor"), QStringLiteral("Lançar")});
    m_grid->setColumnWidth(0, 110);
    m_grid->setColumnWidth(1, 120);
    root->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmd->setBar(buttons);
    // F1 and F2 anywhere in the dialog, as their buttons.
    QPushButton* confirm = cmd->button(QStringLiteral("Command2"), QStringLiteral("F1 - CONFIRMA"), [this] { confirma(); },
                                       QKeySequence(Qt::Key_F1));
    QPushButton* close = cmd->button(QStringLiteral("Command3"), QStringLiteral("F2 - FECHA"), [this] { this->close(); },
                                     QKeySequence(Qt::Key_F2));
    root->addLayout(buttons);

    // Enter walks the heading, then each line's fields as they stand in the row (value, where to,
    // days, due date) before "Lança", so no line is added without its due date.
    QList<QWidget*> chain{m_date, m_name, m_plan};
    if (!payment) chain << m_document;
    chain << m_count << m_value << m_destination << m_days << m_due << add << m_grid << confirm << close;
    // Each call links one pair of neighbours, so the chain has to list the fields in full and in
    // order. A new field must be put into it at its place in the row.
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
    ui::setEnterStop(add);

    // A double click on any cell removes its whole line at once, without a question.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { removeLine(row); });

    // The zeros are selected so that the first digit typed replaces them. Visiting the field
    // therefore discards the earlier count, and leaving it untouched makes the count 0.
    ui::onEnter(m_count, [this] {
        m_count->setText(QStringLiteral("00"));
        m_count->selectAll();
    });
    ui::onLeave(m_count, [this] { countLeft(); });
    // Each visit puts the destination back to cash, so a line meant for the accounts needs its
    // choice made again.
    ui::onEnter(m_destination, [this] { m_destination->setEditText(kLineToCash); });
    ui::onEnter(m_days, [this] {
        m_days->setText(QStringLiteral("000"));
        m_days->selectAll();
    });
    // As the days are reset to "000" on entering, passing through without typing works out a due
    // date for 0 days.
    ui::onLeave(m_days, [this] { daysLeft(); });

    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    m_value->setText(QStringLiteral("0,00"));
    resize(640, 520);
    ui::centreOnShow(this);
}

// Pads the count to two digits, "3" becoming "03", and writes the instalment value for that count.
// It runs each time the field is left, so a value typed by hand is replaced if the count is
// visited again.
void InstalmentDialog::countLeft()
{
    const int count = wholeNumber(m_count->text());
    m_count->setText(fmt::pad(count, 2));
    m_value->setText(fmt::number(instalmentValue(totalOf(m_total->text()), count), QStringLiteral("#,##0.00")));
}

// Pads the days to three digits, "30" becoming "030", and overwrites the due date. The due date
// comes next in the Enter order, so it can still be changed by hand before the line is added.
void InstalmentDialog::daysLeft()
{
    const int days = wholeNumber(m_days->text());
    m_days->setText(fmt::pad(days, 3));
    // CDFOR counts from the document's date, CDNF from today.
    const QDate base = m_kind == InstalmentKind::Payment ? dates::fromDisplay(m_date->text()) : dates::currentDate();
    m_due->setText(dueAfter(m_date->text(), base, days));
}

void InstalmentDialog::lanca()
{
    // A value that does not read adds no line.
    ui::Reading reading;
    // Rounded to cents before it is shown, because the grid keeps only text and confirma reads the
    // amount back from it.
    const Money value = reading.money(m_value).roundedCents();
    if (!reading) return;
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    // A due date that does not read leaves the cell empty; the line is added all the same.
    const QString due = dates::fromDisplay(m_due->text()).isValid() ? m_due->text() : QString();
    m_grid->setItem(r, 0, new QTableWidgetItem(due));
    auto* v = new QTableWidgetItem(fmt::money(value));
    v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setItem(r, 1, v);
    // The columns are a contract with confirma, which reads them by position: 0 due date, 1 value,
    // 2 destination.
    m_grid->setItem(r, 2, new QTableWidgetItem(m_destination->currentText()));
    // The cursor returns to the value and not to the count, so the next line starts from the value
    // just used without working it out again.
    m_value->setFocus();
}

void InstalmentDialog::removeLine(int row)
{
    // An index outside the grid is ignored, so callers need not check it.
    if (row < 0 || row >= m_grid->rowCount()) return;
    m_grid->removeRow(row);
}

void InstalmentDialog::confirma()
{
    // A repeated F1 while posting, or after, posts nothing more.
    if (m_posting || m_posted) return;
    // The grid is the sole store of the lines, so what is posted is what it shows now, without the
    // lines removed by a double click.
    QList<InstalmentLine> lines;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        // A cell without an item gives a null pointer, which is read as empty text.
        const auto cell = [this, r](int c) { return m_grid->item(r, c) ? m_grid->item(r, c)->text() : QString(); };
        lines << InstalmentLine{cell(0), totalOf(cell(1)), cell(2)};
    }
    m_posting = true;
    db::Result res;
    {
        ui::BusyCursor busy;
        // All lines go in one call and share the name, document and sub-account of the heading.
        // For a payment the document text comes from the hidden field.
        res = postInstalments(m_kind, lines, m_name->text(), m_document->text(), m_plan->currentText());
    }
    // Lowered on success and failure alike, so that a failed posting can be tried again. m_posted
    // is set on success only and is never lowered here.
    m_posting = false;
    if (!res) {
        // Nothing was posted: the lines stay for another try.
        ui::prompter().message(res.message, ui::Icon::Critical, windowTitle());
        return;
    }
    m_posted = true;
    // Ends the dialog as accepted, which lets its opener tell a posting from F2, where close()
    // ends it as rejected.
    accept();
}

} // namespace accounts
