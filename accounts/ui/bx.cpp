/*
 * Shows a settled account and reverses its settlement. load() fills the fields and keeps the
 * record in m_loaded; estornar() hands that record's snapshot and the amount in VP to reverse(),
 * so the account as it was shown is what counts, whatever was typed in the other fields. Leaving
 * VP or G2 recalculates amounts on the screen only. The &Volta button emits leftBack() before
 * closing, while estornar() closes without it, so a receiver can tell the two apart.
 */
#include "accounts/ui/bx.h"

#include "accounts/screens.h"
#include "common/dates.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/prompter.h"
#include "common/ui/pagedmodel.h"
#include "registries/core/customer_search.h"
#include "shell/core/picklists.h"

#include "common/ui/screens.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace accounts {

namespace {
// Moves the focus to a fixed target on an Enter without modifiers and consumes the key, so filters
// installed earlier on the same widget do not act on it as well. The Tab reason makes a line edit
// select its text, as if reached by Tab. The target is not owned and must stay alive while the
// filter is in use.
class EnterGoesTo : public QObject {
public:
    EnterGoesTo(QWidget* target, QObject* parent) : QObject(parent), m_target(target) {}

protected:
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress) return false;
        const auto* ke = static_cast<QKeyEvent*>(ev);
        if ((ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) || ke->modifiers() != Qt::NoModifier) return false;
        m_target->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    QWidget* m_target;
};
} // namespace

BX::BX(QWidget* parent) : AccountForm(Kind::SettledView, parent)
{
    setObjectName(QString::fromLatin1(kBx));
    QPushButton* reverse = addButton(QStringLiteral("Command1"), QStringLiteral("&Estornar"), [this] { estornar(); });
    QPushButton* back = addButton(QStringLiteral("Command4"), QStringLiteral("&Volta"), [this] {
        emit leftBack();
        close();
    });
    m_bar->addStretch();

    QStringList order{"D1", "D2", "D4", "D3", "PG", "D7", "D5", "D6", "VP", "D8", "DVP", "D9"};
    QList<QWidget*> chain;
    for (const QString& n : order) chain << m_f.widget(n);
    chain << reverse << m_f.widget("G1") << m_f.widget("G2") << m_f.widget("G3") << back;
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
    ui::setEnterStop(reverse);

    fillList(m_f.comboBox("D8"), shell::pickList(QStringLiteral("C6.Mdb")));
    fillList(m_f.comboBox("D6"), shell::pickList(QStringLiteral("C8.Mdb")));
    fillList(m_f.comboBox("D7"), shell::pickList(QStringLiteral("C7.Mdb")));
    // Read as the list is shown (a registry of years holds a million names).
    ui::pagedCombo(m_f.comboBox("D9"), ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                   }),
                   [](const QString& prefix) { return registries::customerNameStartingWith(QStringLiteral("A1"), prefix); });

    ui::onLeave(m_f.box("VP"), [this] { leftPaid(); });
    ui::onLeave(m_f.box("G2"), [this] { leftRate(); });
    ui::installFieldBehaviour(this);
    // Enter in the settlement date goes straight to the amount paid (this filter runs before the
    // field behaviour's Enter-as-Tab, being installed after it).
    m_f.box("PG")->installEventFilter(new EnterGoesTo(m_f.box("VP"), this));
    resize(760, 400);
    ui::centreOnShow(this);
}

void BX::load()
{
    StoredAccount a;
    // A failed load leaves m_loaded empty on a new screen, and estornar() then refuses.
    if (!loadFields(&a)) return;
    m_loaded = a;
    m_f.setText("PG", dates::toDisplay(a.paidOn));
    m_f.setMoney("VP", a.paid.value_or(Money()));
    m_f.setText("DVP", a.paymentDocument);
    if (a.mark == kSettled)
        m_status->setText(a.operation == kPayable ? QStringLiteral("CONTA PAGA.") : QStringLiteral("CONTA RECEBIDA."));
    else
        m_status->clear();
    m_f.box("PG")->setFocus();
}

// Takes what was paid above the amount due as interest: 110,00 paid on 100,00 due puts 10,00 in
// G3. A payment equal or lower leaves G3 as it stands.
void BX::leftPaid()
{
    // Text that does not read is left for Estornar to refuse.
    const auto paid = m_f.money("VP");
    const auto due = m_f.money("D5");
    if (paid && due && *paid > *due) m_f.setMoney("G3", *paid - *due);
}

// VP is rebuilt from the amount due, not from its own text: on 200,00 due with 10,00 of interest,
// G3 shows 10,00 and VP 210,00. Leaving the rate again gives the same figures, but an amount typed
// in VP is replaced.
void BX::leftRate()
{
    if (m_f.text("G2").trimmed().isEmpty()) m_f.setText("G2", QStringLiteral("0,00"));
    const auto rate = m_f.money("G2");
    const auto due = m_f.money("D5");
    if (!rate || !due) return;
    // Here the rate applies once to the amount due, without the days late.
    const Money added = interest(*due, *rate, 1);
    m_f.setMoney("G3", added);
    m_f.setMoney("VP", *due + added);
}

void BX::estornar()
{
    ui::Reading reading;
    const Money paid = m_f.money(reading, "VP");
    if (!reading) return;
    // Only the account as this screen loaded it.
    if (!m_loaded) {
        ui::prompter().message(ui::kNothingLoaded, ui::Icon::Warning, windowTitle());
        return;
    }
    // Declared outside the lambda because the lambda fills it and the tests below need to tell a
    // failure from the other refusals.
    WriteOutcome o;
    const bool acted = ui::actChecked(
        [&] {
            ui::BusyCursor busy;
            o = reverse(m_loaded->snapshot, paid);
            return checkedOutcome(o);
        },
        windowTitle());
    if (!acted) {
        // Nothing was stored; a failure leaves the screen as it is.
        if (o.outcome != Outcome::Failed) close();
        return;
    }
    if (o.outcome == Outcome::NotSettled)
        ui::prompter().message(QString::fromUtf8(kNotSettled), ui::Icon::Warning, windowTitle());
    else
        ui::prompter().message(QStringLiteral("Conta estornada com sucesso."), ui::Icon::Information, windowTitle());
    close();
}

} // namespace accounts
