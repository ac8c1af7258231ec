/*
 * Lays out one account's fields and carries values both ways: loadFields writes a stored row into
 * them and form turns what is typed into a SettlementForm for the core. The constructor enters the
 * fields in m_f under short names, and both methods find them again by those names, so a renamed
 * field has to change everywhere. Loading waits for the first show, where the derived screen's
 * load() runs from a queued call. From then on m_loaded is set and setCode reloads at once.
 */
#include "accounts/ui/accountform.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/ui/fields.h"
#include "common/ui/fieldset.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace accounts {

AccountForm::AccountForm(Kind kind, QWidget* parent) : QWidget(parent, Qt::Window)
{
    // The settled view differs in three things: NN is visible, PG has another caption, and D9 is a
    // combo instead of a plain line.
    const bool view = kind == Kind::SettledView;
    setWindowTitle(QStringLiteral("Contas"));
    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Baixa"), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    title->setFont(f);
    auto* head = new QHBoxLayout;
    head->addWidget(title);
    // Read-only stops typing, not setText. The box holds the account's code even while hidden,
    // since code() reads it from here.
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("NN"));
    m_code->setReadOnly(true);
    m_code->setFocusPolicy(Qt::NoFocus);
    m_code->setFixedWidth(90);
    m_code->setVisible(view);
    head->addWidget(m_code);
    head->addStretch();
    root->addLayout(head);
    m_bar = new QHBoxLayout;
    root->addLayout(m_bar);

    auto* grid = new QGridLayout;
    m_commands = new ui::Commands(this);
    m_commands->setBar(m_bar);
    // Made row by row, left to right, as the grid below places them, because Qt's default tab
    // order follows creation; hence D4 before D3.
    QComboBox* d1 = m_f.combo(QStringLiteral("D1"), QStringLiteral("OPERAÇÃO"), false, {kPayable, kReceivable});
    QLineEdit* d2 = m_f.period(QStringLiteral("D2"), QStringLiteral("DATA EMISSÃO"));  // left without a valid date: today
    QLineEdit* d4 = m_f.line(QStringLiteral("D4"), QStringLiteral("Nº DOC."));
    QLineEdit* d3 = m_f.period(QStringLiteral("D3"), QStringLiteral("DATA VENC."));
    QLineEdit* pg = m_f.period(QStringLiteral("PG"), view ? QStringLiteral("DT.BAIXA") : QStringLiteral("DT.OPERAÇÃO"));
    QComboBox* d7 = m_f.combo(QStringLiteral("D7"), QStringLiteral("TIPO"));
    QLineEdit* d5 = m_f.decimal(QStringLiteral("D5"), QStringLiteral("VALOR"));
    QComboBox* d6 = m_f.combo(QStringLiteral("D6"), QStringLiteral("HISTÓRICO"));
    QLineEdit* vp = m_f.decimal(QStringLiteral("VP"), QStringLiteral("VLR. OPERAÇÃO"));
    QComboBox* d8 = m_f.combo(QStringLiteral("D8"), QStringLiteral("PLANO DE CONTA"));
    QLineEdit* dvp = m_f.line(QStringLiteral("DVP"), QStringLiteral("Nº DOC"));
    // The cast gives both branches of the conditional a common type; a combo and a line edit
    // pointer have none of their own.
    QWidget* d9 = view ? static_cast<QWidget*>(m_f.combo(QStringLiteral("D9"), QStringLiteral("CLIENTE")))
                       : m_f.line(QStringLiteral("D9"), QStringLiteral("CLIENTE"));
    for (QLineEdit* d : {d2, d3, pg}) d->setFixedWidth(100);
    for (QLineEdit* m : {d5, vp}) m->setFixedWidth(120);
    const QList<std::tuple<QString, QWidget*, QString, QWidget*>> rows{
        {QStringLiteral("OPERAÇÃO:"), d1, QStringLiteral("DATA EMISSÃO:"), d2},
        {QStringLiteral("Nº DOC.:"), d4, QStringLiteral("DATA VENC.:"), d3},
        {view ? QStringLiteral("DT.BAIXA:") : QStringLiteral("DT.OPERAÇÃO:"), pg, QStringLiteral("TIPO:"), d7},
        {QStringLiteral("VALOR:"), d5, QStringLiteral("HISTÓRICO:"), d6},
        {QStringLiteral("VLR. OPERAÇÃO:"), vp, QStringLiteral("PLANO DE CONTA:"), d8},
        {QStringLiteral("Nº DOC:"), dvp, QStringLiteral("CLIENTE:"), d9}};
    int r = 0;
    for (const auto& [c1, w1, c2, w2] : rows) {
        grid->addWidget(new QLabel(c1, this), r, 0);
        grid->addWidget(w1, r, 1, Qt::AlignLeft);
        grid->addWidget(new QLabel(c2, this), r, 2);
        grid->addWidget(w2, r, 3);
        ++r;
    }
    d1->setMinimumWidth(120);
    for (QWidget* w : {static_cast<QWidget*>(d7), static_cast<QWidget*>(d6), static_cast<QWidget*>(d8), d9})
        w->setMinimumWidth(300);
    d4->setMinimumWidth(160);
    dvp->setMinimumWidth(160);
    grid->setColumnStretch(1, 0);
    grid->setColumnStretch(3, 1);
    root->addLayout(grid);

    auto* interest = new QHBoxLayout;
    QLineEdit* g1 = m_f.line(QStringLiteral("G1"), QStringLiteral("DIAS ATRASO"));
    QLineEdit* g2 = m_f.decimal(QStringLiteral("G2"), QStringLiteral("JUROS P/ DIA"));
    QLineEdit* g3 = m_f.decimal(QStringLiteral("G3"), QStringLiteral("VALOR JUROS"));
    g1->setFixedWidth(70);
    g2->setFixedWidth(90);
    g3->setFixedWidth(120);
    interest->addWidget(new QLabel(QStringLiteral("DIAS ATRASO"), this));
    interest->addWidget(g1);
    interest->addSpacing(16);
    interest->addWidget(new QLabel(QStringLiteral("JUROS P/ DIA"), this));
    interest->addWidget(g2);
    interest->addWidget(new QLabel(QStringLiteral("%"), this));
    interest->addSpacing(16);
    interest->addWidget(new QLabel(QStringLiteral("VALOR JUROS"), this));
    interest->addWidget(g3);
    interest->addStretch();
    root->addLayout(interest);
    m_extra = new QGridLayout;
    root->addLayout(m_extra);
    root->addStretch();

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("TT"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFixedHeight(24);
    root->addWidget(m_status);

    // loadFields does not write VP, PG, G2 or G3, so these starting values stay until the derived
    // screen sets them or the user types.
    for (const char* n : {"G3", "G2", "VP", "D5"}) m_f.setText(n, QStringLiteral("0,00"));
    m_f.setText(QStringLiteral("PG"), dates::today());
}

QPushButton* AccountForm::addButton(const QString& name, const QString& caption, std::function<void()> run)
{
    return m_commands->button(name, caption, std::move(run));
}

void AccountForm::fillList(QComboBox* c, const QStringList& items)
{
    // clear() also empties the edit text, so it is taken first and put back, even when the new
    // list lacks it.
    const QString shown = c->currentText();
    c->clear();
    c->addItems(items);
    c->setEditText(shown);
}

// Before the first show this only stores the code for the queued load; afterwards it reloads, even
// for the same code.
void AccountForm::setCode(const QString& code)
{
    m_code->setText(code);
    if (m_loaded) load();
}

QString AccountForm::code() const { return m_code->text(); }

// False for an empty code, a missing row or a failed read, and only the failed read shows a
// message. In all three cases the fields and *loaded keep what they held.
bool AccountForm::loadFields(StoredAccount* loaded)
{
    if (code().isEmpty()) return false;
    QString error;
    const auto a = accountByCode(code(), &error);
    if (!a) {
        if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical, windowTitle());
        return false;
    }
    m_f.setText(QStringLiteral("D1"), a->operation);
    m_f.setText(QStringLiteral("D2"), dates::toDisplay(a->issued));
    m_f.setText(QStringLiteral("D3"), dates::toDisplay(a->due));
    m_f.setText(QStringLiteral("D4"), a->document);
    m_f.setMoney(QStringLiteral("D5"), a->amount);
    m_f.setText(QStringLiteral("D6"), a->history);
    m_f.setText(QStringLiteral("D7"), a->type);
    m_f.setText(QStringLiteral("D8"), a->subAccount);
    m_f.setText(QStringLiteral("D9"), a->name);
    // Takes the code as stored, which form() then passes on. Set on the box directly: setCode
    // would call load() again from within a load.
    m_code->setText(a->code);
    *loaded = *a;
    return true;
}

SettlementForm AccountForm::form(ui::Reading& r) const
{
    SettlementForm f;
    f.code = code();
    f.operation = m_f.text(QStringLiteral("D1"));
    f.issued = dates::fromDisplay(m_f.text(QStringLiteral("D2")));
    f.due = dates::fromDisplay(m_f.text(QStringLiteral("D3")));
    f.document = m_f.text(QStringLiteral("D4"));
    f.type = m_f.text(QStringLiteral("D7"));
    // A form is returned even when an amount does not read, so the caller must consult r before
    // using it.
    f.amount = m_f.money(r, QStringLiteral("D5"));
    f.history = m_f.text(QStringLiteral("D6"));
    f.paid = m_f.money(r, QStringLiteral("VP"));
    f.subAccount = m_f.text(QStringLiteral("D8"));
    f.paymentDocument = m_f.text(QStringLiteral("DVP"));
    f.name = m_f.text(QStringLiteral("D9"));
    f.paidOn = dates::fromDisplay(m_f.text(QStringLiteral("PG")));
    // Blank or non-numeric text leaves lateDays unset, which differs from zero: " 12 " gives 12,
    // "0" gives 0, "" gives nothing.
    bool ok = false;
    const int days = m_f.text(QStringLiteral("G1")).trimmed().toInt(&ok);
    if (ok) f.lateDays = days;
    f.rate = m_f.money(r, QStringLiteral("G2"));
    f.interest = m_f.money(r, QStringLiteral("G3"));
    // BA is not made by this class; without it bankAccount stays empty, which means no bank
    // posting.
    if (m_f.has(QStringLiteral("BA"))) f.bankAccount = m_f.text(QStringLiteral("BA"));
    return f;
}

void AccountForm::showEvent(QShowEvent* ev)
{
    QWidget::showEvent(ev);
    // A window can be shown again after being hidden; loading then would overwrite what the user
    // has typed.
    if (m_loaded) return;
    m_loaded = true;
    // The opener has written the code by now; the account loads once the screen is up.
    QTimer::singleShot(0, this, [this] { load(); });
}

} // namespace accounts
