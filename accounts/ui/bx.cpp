#include "accounts/ui/bx.h"

#include "accounts/screens.h"
#include "common/dates.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/prompter.h"
#include "registries/core/customer.h"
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
    for (const QString& n : order) chain << m_fields[n];
    chain << reverse << m_fields["G1"] << m_fields["G2"] << m_fields["G3"] << back;
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);

    fillList(combo("D8"), shell::pickList(QStringLiteral("C6.Mdb")));
    fillList(combo("D6"), shell::pickList(QStringLiteral("C8.Mdb")));
    fillList(combo("D7"), shell::pickList(QStringLiteral("C7.Mdb")));
    if (const auto names = registries::customerNameLists()) fillList(combo("D9"), names->names);

    ui::onLeave(edit("VP"), [this] { leftPaid(); });
    ui::onLeave(edit("G2"), [this] { leftRate(); });
    ui::installFieldBehaviour(this);
    // Enter in the settlement date goes straight to the amount paid (this filter runs before the
    // field behaviour's Enter-as-Tab, being installed after it).
    edit("PG")->installEventFilter(new EnterGoesTo(edit("VP"), this));
    resize(760, 400);
    ui::centreOnShow(this);
}

void BX::load()
{
    StoredAccount a;
    if (!loadFields(&a)) return;
    setText("PG", dates::toDisplay(a.paidOn));
    setMoney("VP", a.paid.value_or(Money()));
    setText("DVP", a.paymentDocument);
    if (a.mark == kSettled)
        m_status->setText(a.operation == kPayable ? QStringLiteral("CONTA PAGA.") : QStringLiteral("CONTA RECEBIDA."));
    else
        m_status->clear();
    edit("PG")->setFocus();
}

void BX::leftPaid()
{
    const Money paid = money("VP");
    if (paid > money("D5")) setMoney("G3", paid - money("D5"));
}

void BX::leftRate()
{
    if (text("G2").trimmed().isEmpty()) setText("G2", QStringLiteral("0,00"));
    const auto rate = Money::parse(text("G2"));
    if (!rate) return;
    // Here the rate applies once to the amount due, without the days late.
    const Money added = interest(money("D5"), *rate, 1);
    setMoney("G3", added);
    setMoney("VP", money("D5") + added);
}

void BX::estornar()
{
    WriteOutcome o;
    {
        ui::BusyCursor busy;
        o = reverse(code(), money("VP"));
    }
    switch (o.outcome) {
    case Outcome::Done:
        ui::prompter().message(QStringLiteral("Conta estornada com sucesso."), ui::Icon::Information, windowTitle());
        break;
    case Outcome::NotSettled:
        ui::prompter().message(QString::fromUtf8(kNotSettled), ui::Icon::Warning, windowTitle());
        break;
    case Outcome::Failed:
        ui::prompter().message(QString::fromUtf8(db::kNotDone), ui::Icon::Critical, windowTitle());
        return;  // nothing was stored: the screen stays
    default:
        break;
    }
    close();
}

} // namespace accounts
