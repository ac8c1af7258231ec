/*
 * Settles, alters or deletes an open account and prints its receipt. load() fills the form, keeps
 * the record in m_loaded and the amount before interest in m_base, from which leftRate() works out
 * interest and total. confirma() settles from the form after reading the stored mark again;
 * altera() and apaga() go by the snapshot in m_loaded, so a change made elsewhere is noticed. A
 * write that ends as Done emits accountsChanged(), calls ui::settle() and closes; an outcome
 * passed to refused() leaves the screen open.
 */
#include "accounts/ui/bxx.h"
#include "common/ui/unsaved.h"

#include "accounts/screens.h"
#include "cash/core/banks.h"
#include "cash/core/entries.h"
#include "cash/core/plan.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/prompter.h"
#include "shell/core/company.h"
#include "shell/core/picklists.h"

#include "common/ui/screens.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace accounts {

bxx::bxx(QWidget* parent) : AccountForm(Kind::Settlement, parent)
{
    setObjectName(QString::fromLatin1(kBxx));
    QPushButton* confirm = addButton(QStringLiteral("Command1"), QStringLiteral("&Confirma"), [this] { confirma(); });
    addButton(QStringLiteral("Command2"), QStringLiteral("&Altera"), [this] { altera(); });
    addButton(QStringLiteral("Command3"), QStringLiteral("A&paga"), [this] { apaga(); });
    addButton(QStringLiteral("Command4"), QStringLiteral("&Volta"), [this] { close(); });
    m_bar->addStretch();

    QComboBox* bank = m_f.combo(QStringLiteral("BA"), QStringLiteral("LANÇA NA CONTA DO BANCO"), false);
    bank->setMinimumWidth(200);
    QPushButton* print = m_commands->button(QStringLiteral("Command5"), QStringLiteral(">Imprimir Recibo"),
                                            [this] { imprimeRecibo(); });
    m_extra->addWidget(new QLabel(QStringLiteral("LANÇA NA CONTA DO BANCO:"), this), 0, 0);
    m_extra->addWidget(bank, 0, 1);
    m_extra->addWidget(print, 0, 2);
    m_extra->setColumnStretch(3, 1);

    // Enter runs from the dates through the account to Confirma; the interest fields and the bank
    // account come after it.
    QStringList order{"D1", "D2", "D4", "D3", "PG", "D7", "D5", "D6", "VP", "D8", "DVP", "D9"};
    QList<QWidget*> chain;
    for (const QString& n : order) chain << m_f.widget(n);
    chain << confirm << m_f.widget("G1") << m_f.widget("G2") << m_f.widget("G3") << bank << print;
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
    ui::setEnterStop(confirm);

    // Lists; one that cannot be read says so rather than offering nothing.
    QString error;
    const auto numbers = cash::bankAccountNumbers(&error);
    if (ui::said(numbers, error, windowTitle())) bank->addItems(QStringList{QString()} + *numbers);
    // The same string serves the next read, whose failure is told by its not being empty, so a
    // leftover message would be reported against the wrong list.
    error.clear();
    fillList(m_f.comboBox("D8"), cash::subAccounts(&error));
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    fillList(m_f.comboBox("D6"), shell::pickList(QStringLiteral("C8.Mdb")));
    fillList(m_f.comboBox("D7"), shell::pickList(QStringLiteral("C7.Mdb")));

    // textEdited comes from typing only, so the total that leftRate() writes into VP does not
    // become the new base. After 500,00 typed and 10,00 of interest, VP shows 510,00 and m_base
    // stays 500,00. Text that does not read keeps the last base.
    connect(m_f.box("VP"), &QLineEdit::textEdited, this, [this] {
        if (const auto typed = m_f.money("VP")) m_base = *typed;
    });
    ui::onLeave(m_f.box("VP"), [this] { leftPaid(); });
    ui::onLeave(m_f.box("G2"), [this] { leftRate(); });
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    resize(760, 420);
    ui::centreOnShow(this);
}

void bxx::load()
{
    StoredAccount a;
    if (!loadFields(&a)) return;
    m_loaded = a;
    if (a.mark == kOpen)
        m_status->setText(a.operation == kPayable ? QStringLiteral("CONTA A PAGAR EM ABERTO.")
                                                  : QStringLiteral("CONTA A RECEBER EM ABERTO."));
    else
        m_status->clear();
    m_f.setMoney("VP", a.amount);
    m_base = a.amount;
    // Without a valid due date G1 is left empty, and leftRate() then calculates nothing until a
    // number of days is typed.
    m_f.setText("G1", a.due.isValid() ? QString::number(daysLate(a.due, dates::currentDate())) : QString());
    m_f.box("PG")->setFocus();
}

void bxx::leftPaid()
{
    // Text that does not read is left for the save to refuse.
    const auto paid = m_f.money("VP");
    const auto due = m_f.money("D5");
    if (paid && due && *paid > *due) m_f.setMoney("G3", *paid - *due);
}

// Needs a rate and a whole number of days; if either does not read, G3 and VP stay as they are.
// With m_base at 1.000,00 and 20,00 of interest, G3 shows 20,00 and VP 1.020,00. A blank rate
// counts as 0,00 and is written so in G2.
void bxx::leftRate()
{
    if (m_f.text("G2").trimmed().isEmpty()) m_f.setText("G2", QStringLiteral("0,00"));
    const auto rate = m_f.money("G2");
    bool ok = false;
    const int days = m_f.text("G1").trimmed().toInt(&ok);
    if (!rate || !ok) return;
    // From the amount before interest every time, so leaving the rate again does not compound it.
    const Money added = interest(m_base, *rate, days);
    m_f.setMoney("G3", added);
    m_f.setMoney("VP", m_base + added);
}

void bxx::refused(const WriteOutcome& o)
{
    if (o.outcome == Outcome::AlreadySettled)
        ui::prompter().message(QString::fromUtf8(kAlreadySettled), ui::Icon::Warning, windowTitle());
    else if (o.outcome == Outcome::NotFound)
        ui::prompter().message(db::kDeletedMeanwhile, ui::Icon::Warning, windowTitle());
    else if (o.outcome == Outcome::Changed)  // a deletion: the user decides again on what is stored now
        ui::prompter().message(QStringLiteral("Este registro foi alterado em outra tela ou estação depois de aberto."),
                               ui::Icon::Warning, windowTitle());
    else if (o.outcome == Outcome::Failed)
        ui::prompter().message(QString::fromUtf8(db::kNotDone), ui::Icon::Critical, windowTitle());
}

// The form is read and checked, the stored account looked up and the questions asked before
// settle() runs, so no dialog waits for the user while the write is under way.
void bxx::confirma()
{
    ui::Reading reading;
    const SettlementForm f = form(reading);
    if (!reading) return;
    if (const FormCheck c = checkForm(f); !c.message.isEmpty()) {
        ui::prompter().message(c.message, ui::Icon::Warning, windowTitle());
        m_f.widget(c.field)->setFocus();
        return;
    }
    // Refused before any question when it is known settled; the save checks again under its lock.
    QString error;
    const auto stored = accountByCode(f.code, &error);
    if (!stored) {
        // No account and no error text means the record is gone; an error text means the read
        // itself failed.
        ui::prompter().message(error.isEmpty() ? db::kDeletedMeanwhile : QString::fromUtf8(db::kNotDone),
                               error.isEmpty() ? ui::Icon::Warning : ui::Icon::Critical, windowTitle());
        return;
    }
    if (stored->mark != kOpen) return refused({Outcome::AlreadySettled, {}, {}});

    // Which questions appear depends on the form: a payable without a bank account gets only the
    // cash one, a receivable with a bank account up to three, the last only if cash was confirmed.
    // For a payable, creditCash keeps its default.
    Postings p;
    const bool payable = f.operation == kPayable, receivable = f.operation == kReceivable;
    if (!f.bankAccount.isEmpty() && (payable || receivable))
        p.bank = ui::prompter().yesNo(QStringLiteral("Confirma movimento no banco?"), windowTitle()) == ui::Answer::Yes;
    p.cash = ui::prompter().yesNo(QStringLiteral("Confirma movimento no caixa?"), windowTitle()) == ui::Answer::Yes;
    if (p.cash && receivable)
        p.creditCash = ui::prompter().yesNo(QStringLiteral("Deseja creditar o caixa?"), windowTitle()) == ui::Answer::Yes;

    WriteOutcome o;
    {
        ui::BusyCursor busy;
        o = settle(f, p);
    }
    if (o.outcome != Outcome::Done) return refused(o);
    ui::prompter().message(QStringLiteral("Conta baixada com sucesso."), ui::Icon::Information, windowTitle());
    // A code here means the settlement entered a further account because less was received than
    // was due; the settlement itself stands, and this notice follows the success message.
    if (!o.relaunchedCode.isEmpty())
        ui::prompter().message(QStringLiteral("Atenção está conta teve relançamento automático, pois o valor recebido "
                                              "foi menor que o valor devido."),
                               ui::Icon::Information, windowTitle());
    emit accountsChanged();
    ui::settle(this);
    close();
}

// Writes the form over the loaded account, passing the snapshot so that a change stored since
// loading comes back as Changed. With nothing loaded it ends without a message.
void bxx::altera()
{
    ui::Reading reading;
    const SettlementForm f = form(reading);
    if (!reading) return;
    if (const FormCheck c = checkForm(f); !c.message.isEmpty()) {
        ui::prompter().message(c.message, ui::Icon::Warning, windowTitle());
        m_f.widget(c.field)->setFocus();
        return;
    }
    // Only the account this screen loaded, and only while it is open as loaded.
    if (!m_loaded) return;
    WriteOutcome o;
    {
        ui::BusyCursor busy;
        o = alter(f, m_loaded->snapshot);
    }
    if (o.outcome == Outcome::Changed) {
        if (ui::prompter().yesNoDefaultNo(db::kChangedMeanwhile, windowTitle()) != ui::Answer::Yes) return;
        ui::BusyCursor busy;
        // The third argument asks for the write despite the change. The result replaces o, so the
        // test below judges this second attempt and reports it if it is refused as well.
        o = alter(f, m_loaded->snapshot, true);
    }
    if (o.outcome != Outcome::Done) return refused(o);
    ui::prompter().message(QStringLiteral("Alteração realizada com sucesso."), ui::Icon::Information, windowTitle());
    emit accountsChanged();
    ui::settle(this);
    close();
}

void bxx::apaga()
{
    // The question names the account it deletes: the one loaded here.
    QString question = QStringLiteral("Deseja realmente apagar está conta?");
    if (m_loaded) question += QStringLiteral("\n%1 - %2").arg(m_loaded->code, m_loaded->name);
    if (ui::prompter().yesNo(question, windowTitle()) != ui::Answer::Yes) return;
    // Tested after the question, so a screen with nothing loaded still asks first. It closes
    // without accountsChanged(), since nothing was deleted.
    if (m_f.text("D1").isEmpty() || !m_loaded) {
        ui::prompter().message(QStringLiteral("Não há lançamento para apagar."), ui::Icon::None, windowTitle());
        ui::settle(this);
        close();
        return;
    }
    WriteOutcome o;
    {
        ui::BusyCursor busy;
        // Goes by the snapshot, not by the fields, so edits typed on the screen have no part in
        // it. A changed record gets no second attempt as in altera(): refused() says so and the
        // screen stays open.
        o = deleteAccount(m_loaded->snapshot);
    }
    if (o.outcome != Outcome::Done) return refused(o);
    ui::prompter().message(QStringLiteral("Exclusão realizada com sucesso."), ui::Icon::Information, windowTitle());
    emit accountsChanged();
    ui::settle(this);
    close();
}

// Prints from the fields as they stand, so edits not yet saved appear on the receipt and the
// account need not be settled.
void bxx::imprimeRecibo()
{
    if (ui::prompter().yesNo(QStringLiteral("Confirma impressão do recibo? - Somente impressora matricial."),
                             windowTitle()) != ui::Answer::Yes)
        return;
    ReceiptFields r;
    r.code = code();
    r.name = m_f.text("D9");
    r.document = m_f.text("D4");
    r.due = m_f.text("D3");
    r.paidOn = m_f.text("PG");
    ui::Reading reading;
    // The three amounts share one Reading, so a single test afterwards stops the printing if one
    // of them does not read.
    r.amount = m_f.money(reading, "D5");
    r.interest = m_f.money(reading, "G3");
    r.paid = m_f.money(reading, "VP");
    if (!reading) return;
    report::printDocument(receipt(r, shell::company().nome, dates::currentDate()), {}, QStringLiteral("Recibo"));
}

} // namespace accounts
