#include "accounts/ui/bxx.h"

#include "accounts/screens.h"
#include "cash/core/banks.h"
#include "cash/core/entries.h"
#include "cash/core/plan.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/report/report.h"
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

    auto* bank = new QComboBox(this);
    bank->setObjectName(QStringLiteral("BA"));
    bank->setMinimumWidth(200);
    m_fields[QStringLiteral("BA")] = bank;
    auto* print = new QPushButton(QStringLiteral(">Imprimir Recibo"), this);
    print->setObjectName(QStringLiteral("Command5"));
    connect(print, &QPushButton::clicked, this, [this] { imprimeRecibo(); });
    m_extra->addWidget(new QLabel(QStringLiteral("LANÇA NA CONTA DO BANCO:"), this), 0, 0);
    m_extra->addWidget(bank, 0, 1);
    m_extra->addWidget(print, 0, 2);
    m_extra->setColumnStretch(3, 1);

    // Enter runs from the dates through the account to Confirma; the interest fields and the bank
    // account come after it.
    QStringList order{"D1", "D2", "D4", "D3", "PG", "D7", "D5", "D6", "VP", "D8", "DVP", "D9"};
    QList<QWidget*> chain;
    for (const QString& n : order) chain << m_fields[n];
    chain << confirm << m_fields["G1"] << m_fields["G2"] << m_fields["G3"] << bank << print;
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);

    // Lists.
    QString error;
    QStringList numbers = cash::bankAccountNumbers(&error).value_or(QStringList());
    numbers.prepend(QString());
    bank->addItems(numbers);
    fillList(combo("D8"), cash::subAccounts());
    fillList(combo("D6"), shell::pickList(QStringLiteral("C8.Mdb")));
    fillList(combo("D7"), shell::pickList(QStringLiteral("C7.Mdb")));

    connect(edit("VP"), &QLineEdit::textEdited, this, [this] { m_base = money("VP"); });
    ui::onLeave(edit("VP"), [this] { leftPaid(); });
    ui::onLeave(edit("G2"), [this] { leftRate(); });
    ui::installFieldBehaviour(this);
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
    setMoney("VP", a.amount);
    m_base = a.amount;
    setText("G1", a.due.isValid() ? QString::number(daysLate(a.due, QDate::currentDate())) : QString());
    edit("PG")->setFocus();
}

void bxx::leftPaid()
{
    const Money paid = money("VP");
    const Money due = money("D5");
    if (paid > due) setMoney("G3", paid - due);
}

void bxx::leftRate()
{
    if (text("G2").trimmed().isEmpty()) setText("G2", QStringLiteral("0,00"));
    const auto rate = Money::parse(text("G2"));
    bool ok = false;
    const int days = text("G1").trimmed().toInt(&ok);
    if (!rate || !ok) return;
    // From the amount before interest every time, so leaving the rate again does not compound it.
    const Money added = interest(m_base, *rate, days);
    setMoney("G3", added);
    setMoney("VP", m_base + added);
}

void bxx::refused(const WriteOutcome& o)
{
    if (o.outcome == Outcome::AlreadySettled)
        ui::prompter().message(QString::fromUtf8(kAlreadySettled), ui::Icon::Warning, windowTitle());
    else if (o.outcome == Outcome::NotFound)
        ui::prompter().message(cash::kDeletedMeanwhile, ui::Icon::Warning, windowTitle());
    else if (o.outcome == Outcome::Changed)  // a deletion: the user decides again on what is stored now
        ui::prompter().message(QStringLiteral("Este registro foi alterado em outra tela ou estação depois de aberto."),
                               ui::Icon::Warning, windowTitle());
    else if (o.outcome == Outcome::Failed)
        ui::prompter().message(QString::fromUtf8(db::kNotDone), ui::Icon::Critical, windowTitle());
}

void bxx::confirma()
{
    const SettlementForm f = form();
    if (const FormCheck c = checkForm(f); !c.message.isEmpty()) {
        ui::prompter().message(c.message, ui::Icon::Warning, windowTitle());
        m_fields.value(c.field)->setFocus();
        return;
    }
    // Refused before any question when it is known settled; the save checks again under its lock.
    QString error;
    const auto stored = accountByCode(f.code, &error);
    if (!stored) {
        ui::prompter().message(error.isEmpty() ? cash::kDeletedMeanwhile : QString::fromUtf8(db::kNotDone),
                               error.isEmpty() ? ui::Icon::Warning : ui::Icon::Critical, windowTitle());
        return;
    }
    if (stored->mark != kOpen) return refused({Outcome::AlreadySettled, {}, {}});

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
    if (!o.relaunchedCode.isEmpty())
        ui::prompter().message(QStringLiteral("Atenção está conta teve relançamento automático, pois o valor recebido "
                                              "foi menor que o valor devido."),
                               ui::Icon::Information, windowTitle());
    emit accountsChanged();
    close();
}

void bxx::altera()
{
    const SettlementForm f = form();
    if (const FormCheck c = checkForm(f); !c.message.isEmpty()) {
        ui::prompter().message(c.message, ui::Icon::Warning, windowTitle());
        m_fields.value(c.field)->setFocus();
        return;
    }
    // Only the account this screen loaded, and only while it is open as loaded.
    if (!m_loaded) return;
    WriteOutcome o;
    {
        ui::BusyCursor busy;
        o = alter(f, *m_loaded);
    }
    if (o.outcome == Outcome::Changed) {
        if (ui::prompter().yesNoDefaultNo(db::kChangedMeanwhile, windowTitle()) != ui::Answer::Yes) return;
        ui::BusyCursor busy;
        o = alter(f, *m_loaded, true);
    }
    if (o.outcome != Outcome::Done) return refused(o);
    ui::prompter().message(QStringLiteral("Alteração realizada com sucesso."), ui::Icon::Information, windowTitle());
    emit accountsChanged();
    close();
}

void bxx::apaga()
{
    if (ui::prompter().yesNo(QStringLiteral("Deseja realmente apagar está conta?"), windowTitle()) != ui::Answer::Yes)
        return;
    if (text("D1").isEmpty() || !m_loaded) {
        ui::prompter().message(QStringLiteral("Não há lançamento para apagar."), ui::Icon::None, windowTitle());
        close();
        return;
    }
    WriteOutcome o;
    {
        ui::BusyCursor busy;
        o = deleteAccount(*m_loaded);
    }
    if (o.outcome != Outcome::Done) return refused(o);
    ui::prompter().message(QStringLiteral("Exclusão realizada com sucesso."), ui::Icon::Information, windowTitle());
    emit accountsChanged();
    close();
}

void bxx::imprimeRecibo()
{
    if (ui::prompter().yesNo(QStringLiteral("Confirma impressão do recibo? - Somente impressora matricial."),
                             windowTitle()) != ui::Answer::Yes)
        return;
    ReceiptFields r;
    r.code = code();
    r.name = text("D9");
    r.document = text("D4");
    r.due = text("D3");
    r.paidOn = text("PG");
    r.amount = money("D5");
    r.interest = money("G3");
    r.paid = money("VP");
    report::printDocument(receipt(r, shell::company().nome, QDate::currentDate()), {}, QStringLiteral("Recibo"));
}

} // namespace accounts
