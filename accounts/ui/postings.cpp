#include "accounts/ui/postings.h"

#include "accounts/screens.h"
#include "cash/core/plan.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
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

QComboBox* typeAhead(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    ui::comboTypeAhead(c);
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setMinimumWidth(280);
    return c;
}

QLineEdit* line(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Digits and one decimal comma.
void digitsBox(QLineEdit* e)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*,?[0-9]*")), e));
}

int wholeNumber(const QString& text)
{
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
    m_destination = new QComboBox(this);
    m_destination->setObjectName(QStringLiteral("D1"));
    m_destination->addItems({kToCash, kToAccounts});
    m_destination->setCurrentText(kToAccounts);
    m_due = line(this, "D3");
    ui::periodBox(m_due);
    m_due->setMaximumWidth(110);
    m_due->clear();
    m_document = line(this, "D4");
    m_amount = line(this, "D5");
    ui::decimalBox(m_amount, ui::Decimal::Money, QStringLiteral("VALOR"));
    m_amount->setAlignment(Qt::AlignRight);
    m_amount->setMaximumWidth(140);
    m_history = typeAhead(this, "D6", shell::pickList(QStringLiteral("C8.Mdb")));
    m_type = typeAhead(this, "D7", shell::pickList(QStringLiteral("C7.Mdb")));
    QString error;
    m_plan = typeAhead(this, "D8", cash::subAccounts(&error));
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    m_name = line(this, "D9");
    m_code = line(this, "cd");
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
    cmd->button(QStringLiteral("Command2"), QStringLiteral("&Volta"), [this] { reject(); });
    root->addLayout(buttons);
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
    m_destination->setFocus();
}

void FINA::confirma()
{
    // Each confirmation posts once, however often the button is pressed meanwhile.
    if (m_posting) return;
    if (m_amount->text().isEmpty()) {
        m_amount->setFocus();
        return;
    }
    // An amount that does not read is refused, never posted as zero.
    ui::Reading reading;
    const Money amount = reading.money(m_amount);
    if (!reading) return;
    m_code->clear();
    if (m_history->currentText().isEmpty()) {
        ui::prompter().message(QStringLiteral("Digite o histórico, antes de confirmar."), ui::Icon::Information,
                               windowTitle());
        m_history->setFocus();
        return;
    }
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
    p.history = m_history->currentText();
    p.type = m_type->currentText();
    p.subAccount = m_plan->currentText();
    p.name = m_name->text();
    m_posting = true;
    FinaOutcome out;
    {
        ui::BusyCursor busy;
        out = postFina(p);
    }
    m_posting = false;
    if (!out.result) {
        ui::prompter().message(out.result.message, ui::Icon::Critical, windowTitle());
    } else if (out.posted != FinaPosted::Nothing) {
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
    const bool payment = kind == InstalmentKind::Payment;
    setObjectName(QString::fromLatin1(payment ? kCdFor : kCdNf));
    setWindowTitle(payment ? QStringLiteral("Movimentação-Pagamento") : QStringLiteral("Movimentação-Recebimento"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    m_date = line(this, "C1");
    ui::dateBox(m_date);
    m_date->setMaximumWidth(110);
    m_name = line(this, "C2");
    m_total = ui::totalLabel(this, QStringLiteral("C3"), 120, QString());
    m_count = line(this, "C4");
    digitsBox(m_count);
    m_count->setMaximumWidth(60);
    m_value = line(this, "C5");
    ui::decimalBox(m_value, ui::Decimal::Money, QStringLiteral("VLR. PARC"));
    m_value->setAlignment(Qt::AlignRight);
    m_value->setMaximumWidth(140);
    m_days = line(this, "C8");
    digitsBox(m_days);
    m_days->setMaximumWidth(60);
    m_due = line(this, "C7");
    ui::dateBox(m_due);
    m_due->setMaximumWidth(110);
    m_destination = new QComboBox(this);
    m_destination->setObjectName(QStringLiteral("C6"));
    m_destination->setEditable(true);
    m_destination->setInsertPolicy(QComboBox::NoInsert);
    m_destination->addItems({kLineToCash, kLineToAccounts});
    QString error;
    m_plan = typeAhead(this, "D8", cash::subAccounts(&error));
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    m_document = line(this, "ND");
    m_code = line(this, "NN");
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
        auto* col = new QVBoxLayout;
        col->addWidget(caption(text));
        col->addWidget(w);
        entry->addLayout(col);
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
    QPushButton* close = cmd->button(QStringLiteral("Command3"), QStringLiteral("F2 - FECHA"), [this] { reject(); },
                                     QKeySequence(Qt::Key_F2));
    root->addLayout(buttons);

    // Enter walks the heading, then each line's fields as they stand in the row (value, where to,
    // days, due date) before "Lança", so no line is added without its due date.
    QList<QWidget*> chain{m_date, m_name, m_plan};
    if (!payment) chain << m_document;
    chain << m_count << m_value << m_destination << m_days << m_due << add << m_grid << confirm << close;
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
    ui::setEnterStop(add);

    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { removeLine(row); });

    ui::onEnter(m_count, [this] {
        m_count->setText(QStringLiteral("00"));
        m_count->selectAll();
    });
    ui::onLeave(m_count, [this] { countLeft(); });
    ui::onEnter(m_destination, [this] { m_destination->setEditText(kLineToCash); });
    ui::onEnter(m_days, [this] {
        m_days->setText(QStringLiteral("000"));
        m_days->selectAll();
    });
    ui::onLeave(m_days, [this] { daysLeft(); });

    ui::installFieldBehaviour(this);
    m_value->setText(QStringLiteral("0,00"));
    resize(640, 520);
    ui::centreOnShow(this);
}

void InstalmentDialog::countLeft()
{
    const int count = wholeNumber(m_count->text());
    m_count->setText(fmt::pad(count, 2));
    m_value->setText(fmt::number(instalmentValue(totalOf(m_total->text()), count), QStringLiteral("#,##0.00")));
}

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
    const Money value = reading.money(m_value).roundedCents();
    if (!reading) return;
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    const QString due = dates::fromDisplay(m_due->text()).isValid() ? m_due->text() : QString();
    m_grid->setItem(r, 0, new QTableWidgetItem(due));
    auto* v = new QTableWidgetItem(fmt::money(value));
    v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setItem(r, 1, v);
    m_grid->setItem(r, 2, new QTableWidgetItem(m_destination->currentText()));
    m_value->setFocus();
}

void InstalmentDialog::removeLine(int row)
{
    if (row < 0 || row >= m_grid->rowCount()) return;
    m_grid->removeRow(row);
}

void InstalmentDialog::confirma()
{
    // A repeated F1 while posting, or after, posts nothing more.
    if (m_posting || m_posted) return;
    QList<InstalmentLine> lines;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const auto cell = [this, r](int c) { return m_grid->item(r, c) ? m_grid->item(r, c)->text() : QString(); };
        lines << InstalmentLine{cell(0), totalOf(cell(1)), cell(2)};
    }
    m_posting = true;
    db::Result res;
    {
        ui::BusyCursor busy;
        res = postInstalments(m_kind, lines, m_name->text(), m_document->text(), m_plan->currentText());
    }
    m_posting = false;
    if (!res) {
        // Nothing was posted: the lines stay for another try.
        ui::prompter().message(res.message, ui::Icon::Critical, windowTitle());
        return;
    }
    m_posted = true;
    accept();
}

} // namespace accounts
