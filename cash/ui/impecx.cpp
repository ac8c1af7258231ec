/*
 * Gathers a period and a report option, works out the cash balance up to the final date, fills the
 * print table and runs the report over it. Both dates return to today when the screen gains the
 * focus from another window of the program. The balance is computed on leaving the final date, for
 * the hidden A9, and again by imprime, which prints only its own result. Reading the balance,
 * filling the table and running the report follow in that order, and a failure in one skips the
 * rest and ends in a single message.
 */
#include "cash/ui/impecx.h"

#include "cash/core/cashreports.h"
#include "cash/core/entries.h"
#include "cash/screens.h"
#include "cash/ui/caixa.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/commands.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "common/ui/leaving.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cash {

namespace {

const QString kCaption = QStringLiteral("Caixa - Relatórios");

// Whether `w` belongs to `screen` or to a window opened over it (a message box, the preview).
bool ownedBy(const QWidget* w, const QWidget* screen)
{
    // Climbs from window to window through the parents, so a dialog opened over a dialog of the
    // screen still counts. For a preview whose parent is the screen, the first pass sees the
    // preview and the second the screen. A null widget gives false.
    for (const QWidget* p = w ? w->window() : nullptr; p; p = p->parentWidget() ? p->parentWidget()->window() : nullptr)
        if (p == screen) return true;
    return false;
}

} // namespace

Impecx::Impecx(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(kImpeCx));
    setWindowTitle(kCaption);
    // Stays null when the parent is not a CAIXA; imprime then works as if no sub-account were
    // selected.
    m_cashBook = qobject_cast<CAIXA*>(parent);

    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Impressão"), this);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    heading->setFont(big);
    root->addWidget(heading);

    auto* form = new QGridLayout;
    m_from = m_f.period(QStringLiteral("A2"), QStringLiteral("DATA INICIAL"));
    m_to = m_f.period(QStringLiteral("A3"), QStringLiteral("DATA FINAL"));
    for (QLineEdit* e : {m_from, m_to}) e->setMaximumWidth(110);
    m_option = m_f.combo(QStringLiteral("Combo1"), QStringLiteral("OPÇÃO"), false, periodOptionTexts());
    m_option->setMinimumWidth(260);
    int row = 0;
    ui::addFormRow(form, row, this, QStringLiteral("DATA INICIAL"), m_from);
    ui::addFormRow(form, row, this, QStringLiteral("DATA FINAL:"), m_to);
    ui::addFormRow(form, row, this, QStringLiteral("OPÇÃO:"), m_option);
    form->setColumnStretch(2, 1);
    root->addLayout(form);
    // Hidden field with the first date of the balance; computeBalance and imprime both read it
    // from here.
    m_lowerBound = m_f.add(new QLineEdit(QStringLiteral("01/01/1980"), this), QStringLiteral("TT"));
    m_lowerBound->hide();
    m_balance = m_f.add(new QLineEdit(QStringLiteral("0,00"), this), QStringLiteral("A9"));
    m_balance->hide();
    root->addWidget(new QLabel(QStringLiteral("LIGUE A IMPRESSORA E COLOQUE O PAPEL."), this));
    root->addLayout(ui::reportButtons(ui::commandsOf(this), [this] { imprime(); }, [] { report::choosePagePrinter(); },
                                      {QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("Command3")}));

    // Entering the final date empties the balance, so an old figure does not stand beside a date
    // being changed; leaving the field computes it anew.
    ui::onEnter(m_to, [this] { m_balance->clear(); });
    ui::onLeave(m_to, [this] { computeBalance(); });
    ui::onEnter(m_from, [] { ui::defaultCursor(); });
    ui::dropDownOnFocus(m_option);
    // A window of the program giving way to this one counts as its activation; a message box or
    // the preview that this screen opened does not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Coming back from another application gives a null old widget, so the typed dates are
        // kept then. Moves between fields of this window are ruled out by ownedBy.
        if (now && now->window() == this && old && !ownedBy(old, this)) activated();
    });
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
    activated();
}

void Impecx::activated()
{
    m_from->setText(dates::today());
    m_to->setText(dates::today());
    m_from->setFocus();
}

void Impecx::computeBalance()
{
    QDate to = dates::fromDisplay(m_to->text());
    // An unreadable final date becomes today and is written back, so the field shows the date the
    // balance was computed for.
    if (!to.isValid()) {
        to = dates::currentDate();
        m_to->setText(dates::toDisplay(to));
    }
    ui::BusyCursor busy;
    QString error;
    const auto b = balanceUpTo(dates::fromDisplay(m_lowerBound->text()), to, &error);
    if (!b) {
        // The busy object is still in scope here, so the cursor is put back before the message
        // waits for an answer.
        ui::defaultCursor();
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    m_balance->setText(fmt::money(*b));
}

void Impecx::imprime()
{
    ui::leaveFocusedField(this);
    const PeriodOption option = periodOptionOf(m_option->currentText());
    const QString subAccount = m_cashBook ? m_cashBook->subAccount() : QString();
    // The sub-account comes from the cash book, not from this screen, so without one this option
    // cannot be printed and the user is sent back to choose it.
    if (option == PeriodOption::SubAccount && subAccount.isEmpty()) {
        ui::prompter().message(QStringLiteral("Selecione o plano de contas antes de imprimir"), ui::Icon::Information,
                               kCaption);
        // Copied before close() so that the lines after it need no member of this screen; the
        // QPointer also turns null if the cash book has gone.
        QPointer<CAIXA> book = m_cashBook;
        close();
        if (book) book->focusSubAccount();
        return;
    }
    // With nothing chosen the first entry is selected, which gives the OPCAO formula below a text
    // to print.
    if (m_option->currentIndex() < 0) m_option->setCurrentIndex(0);
    QDate from = dates::fromDisplay(m_from->text()), to = dates::fromDisplay(m_to->text());
    // Unreadable dates become today, and both are written back in display form, so the screen
    // shows the period that is printed.
    if (!from.isValid()) from = dates::currentDate();
    if (!to.isValid()) to = dates::currentDate();
    m_from->setText(dates::toDisplay(from));
    m_to->setText(dates::toDisplay(to));
    db::Result r;
    Money balance;
    {
        // The inner block ends the busy cursor before the report runs or a message is shown.
        ui::BusyCursor busy;
        // The balance is taken from the period printed, never from an earlier one.
        QString error;
        const auto b = balanceUpTo(dates::fromDisplay(m_lowerBound->text()), to, &error);
        if (b) {
            balance = *b;
            m_balance->setText(fmt::money(balance));
            r = fillPeriodPrint(option, from, to, subAccount, balance);
        } else {
            // A failed balance is turned into a failed result, so the table is not filled, the
            // report does not run and the message at the end covers it.
            r = db::Result::failure(error);
        }
    }
    if (r) {
        report::Request req;
        req.layout = periodLayout(option);
        req.file = kPeriodPrintFile;
        req.table = kPrintTable;
        req.title = kCaption;
        // The formulas carry the texts that are not in table rows, for example "Período:
        // 01/03/2024 a 31/03/2024".
        req.formulas[QStringLiteral("PERIODO")] =
            QStringLiteral("Período: %1 a %2").arg(dates::toDisplay(from), dates::toDisplay(to));
        req.formulas[QStringLiteral("OPCAO")] = m_option->currentText();
        req.formulas[QStringLiteral("SALDO")] =
            QStringLiteral("Saldo do caixa até %1: %2").arg(dates::toDisplay(to), fmt::money(balance));
        r = report::run(req);
    }
    if (!r) ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
}

} // namespace cash
