#include "accounts/ui/accountform.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/ui/fields.h"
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
    const auto lineEdit = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        m_fields[name] = e;
        return e;
    };
    const auto comboBox = [this](const QString& name, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setEditable(editable);
        if (editable) c->setInsertPolicy(QComboBox::NoInsert);
        m_fields[name] = c;
        return c;
    };
    QComboBox* d1 = comboBox(QStringLiteral("D1"), false);
    d1->addItems({kPayable, kReceivable});
    QLineEdit* d2 = lineEdit(QStringLiteral("D2"));
    QLineEdit* d4 = lineEdit(QStringLiteral("D4"));
    QLineEdit* d3 = lineEdit(QStringLiteral("D3"));
    QLineEdit* pg = lineEdit(QStringLiteral("PG"));
    QComboBox* d7 = comboBox(QStringLiteral("D7"), true);
    QLineEdit* d5 = lineEdit(QStringLiteral("D5"));
    QComboBox* d6 = comboBox(QStringLiteral("D6"), true);
    QLineEdit* vp = lineEdit(QStringLiteral("VP"));
    QComboBox* d8 = comboBox(QStringLiteral("D8"), true);
    QLineEdit* dvp = lineEdit(QStringLiteral("DVP"));
    QWidget* d9 = view ? static_cast<QWidget*>(comboBox(QStringLiteral("D9"), true)) : lineEdit(QStringLiteral("D9"));
    for (QLineEdit* d : {d2, d3, pg}) {
        ui::periodBox(d);  // left without a valid date: today
        d->setFixedWidth(100);
    }
    for (QLineEdit* m : {d5, vp}) {
        ui::moneyBox(m);
        m->setFixedWidth(120);
    }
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
    QLineEdit* g1 = lineEdit(QStringLiteral("G1"));
    QLineEdit* g2 = lineEdit(QStringLiteral("G2"));
    QLineEdit* g3 = lineEdit(QStringLiteral("G3"));
    ui::moneyBox(g2);
    ui::moneyBox(g3);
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

    d7->addItems(QStringList());
    for (const char* n : {"G3", "G2", "VP", "D5"}) setText(n, QStringLiteral("0,00"));
    setText(QStringLiteral("PG"), dates::today());
}

QLineEdit* AccountForm::edit(const QString& name) const { return qobject_cast<QLineEdit*>(m_fields.value(name)); }
QComboBox* AccountForm::combo(const QString& name) const { return qobject_cast<QComboBox*>(m_fields.value(name)); }

QString AccountForm::text(const QString& name) const
{
    QWidget* w = m_fields.value(name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->text();
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    return {};
}

void AccountForm::setText(const QString& name, const QString& value)
{
    QWidget* w = m_fields.value(name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->setText(value);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        if (cb->isEditable()) {
            cb->setEditText(value);
        } else {
            int i = cb->findText(value);
            if (i < 0 && !value.isEmpty()) {
                cb->addItem(value);
                i = cb->count() - 1;
            }
            cb->setCurrentIndex(i);
        }
    }
}

Money AccountForm::money(const QString& name) const { return Money::parse(text(name)).value_or(Money()); }

void AccountForm::setMoney(const QString& name, Money m) { setText(name, fmt::money(m)); }

QPushButton* AccountForm::addButton(const QString& name, const QString& caption, std::function<void()> run)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, std::move(run));
    m_bar->addWidget(b);
    return b;
}

void AccountForm::fillList(QComboBox* c, const QStringList& items)
{
    const QString shown = c->currentText();
    c->clear();
    c->addItems(items);
    c->setEditText(shown);
}

void AccountForm::setCode(const QString& code)
{
    m_code->setText(code);
    if (m_loaded) load();
}

QString AccountForm::code() const { return m_code->text(); }

bool AccountForm::loadFields(StoredAccount* loaded)
{
    if (code().isEmpty()) return false;
    QString error;
    const auto a = accountByCode(code(), &error);
    if (!a) {
        if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical, windowTitle());
        return false;
    }
    setText(QStringLiteral("D1"), a->operation);
    setText(QStringLiteral("D2"), dates::toDisplay(a->issued));
    setText(QStringLiteral("D3"), dates::toDisplay(a->due));
    setText(QStringLiteral("D4"), a->document);
    setMoney(QStringLiteral("D5"), a->amount);
    setText(QStringLiteral("D6"), a->history);
    setText(QStringLiteral("D7"), a->type);
    setText(QStringLiteral("D8"), a->subAccount);
    setText(QStringLiteral("D9"), a->name);
    m_code->setText(a->code);
    *loaded = *a;
    return true;
}

SettlementForm AccountForm::form() const
{
    SettlementForm f;
    f.code = code();
    f.operation = text(QStringLiteral("D1"));
    f.issued = dates::fromDisplay(text(QStringLiteral("D2")));
    f.due = dates::fromDisplay(text(QStringLiteral("D3")));
    f.document = text(QStringLiteral("D4"));
    f.type = text(QStringLiteral("D7"));
    f.amount = money(QStringLiteral("D5"));
    f.history = text(QStringLiteral("D6"));
    f.paid = money(QStringLiteral("VP"));
    f.subAccount = text(QStringLiteral("D8"));
    f.paymentDocument = text(QStringLiteral("DVP"));
    f.name = text(QStringLiteral("D9"));
    f.paidOn = dates::fromDisplay(text(QStringLiteral("PG")));
    bool ok = false;
    const int days = text(QStringLiteral("G1")).trimmed().toInt(&ok);
    if (ok) f.lateDays = days;
    f.rate = money(QStringLiteral("G2"));
    f.interest = money(QStringLiteral("G3"));
    f.bankAccount = text(QStringLiteral("BA"));
    return f;
}

void AccountForm::showEvent(QShowEvent* ev)
{
    QWidget::showEvent(ev);
    if (m_loaded) return;
    m_loaded = true;
    // The opener has written the code by now; the account loads once the screen is up.
    QTimer::singleShot(0, this, [this] { load(); });
}

} // namespace accounts
