/*
 * Edits the payment forms: one tab holds the fields of a form, the other the list of those stored.
 * A form is identified by its name in K1. lookUp copies a stored form into the fields; save and
 * remove act on what the fields hold and, when they succeed, finish through clearForm, which
 * empties the fields and reloads the list. K8 depends on K7 through toCashShown, so the code that
 * fills the two sets K7 first.
 */
#include "frontdesk/ui/vendapg.h"
#include "common/ui/unsaved.h"
#include "common/ui/leaving.h"

#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/fieldset.h"
#include "common/ui/forms.h"
#include "common/ui/prompter.h"
#include "frontdesk/core/paymentforms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>


namespace frontdesk {

namespace {
const QString kCaption = QStringLiteral("Cadastro -> Formas de recebimentos");
const QString kYes = QStringLiteral("SIM");
const QString kNo = QStringLiteral("NÃO");
} // namespace

VENDAPG::VENDAPG(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(kCaption);
    auto* outer = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(QStringLiteral("&Menu"));
    outer->setMenuBar(menuBar);

    m_tabs = new QTabWidget(this);
    auto* page = new QWidget(m_tabs);
    auto* g = new QGridLayout(page);
    // Declared in the order Enter walks them.
    m_name = m_f.combo(QStringLiteral("K1"), QStringLiteral("Nome"));
    ui::comboTypeAhead(m_name);
    m_surcharge = m_f.decimal(QStringLiteral("K2"), QStringLiteral("Acréscimo ao total da venda"), ui::Decimal::Quantity);
    ui::setEmptyText(m_surcharge, QString());
    m_operatorCut =
        m_f.decimal(QStringLiteral("K3"), QStringLiteral("Desconto por parcela da operadora"), ui::Decimal::Quantity);
    ui::setEmptyText(m_operatorCut, QString());
    m_instalments = m_f.line(QStringLiteral("K4"), QStringLiteral("Número de parcelas"), 3);
    m_days = m_f.line(QStringLiteral("K5"), QStringLiteral("Número de dias para a 1º parcela"), 3);
    for (QLineEdit* e : {m_instalments, m_days}) e->setMaximumWidth(60);
    m_surcharge->setMaximumWidth(100);
    m_operatorCut->setMaximumWidth(100);
    m_costCentre = m_f.combo(QStringLiteral("K6"), QStringLiteral("Lançar no centro de custo"));
    ui::comboTypeAhead(m_costCentre);
    m_toReceivables = m_f.combo(QStringLiteral("K7"), QStringLiteral("Lançar parcelas no contas a receber?"), false,
                                {kYes, kNo});
    m_toCash = m_f.combo(QStringLiteral("K8"), QStringLiteral("Lançar o total no caixa?"), false, {kYes, kNo});
    // toCashShown decides what K8 shows for a given K7. Asked with SIM, it tells whether SIM is
    // allowed: if SIM comes back the box is open to the user, and if anything else comes back it
    // is locked on the value just set.
    connect(m_toReceivables, &QComboBox::currentTextChanged, this, [this](const QString& k7) {
        m_toCash->setCurrentText(toCashShown(k7, m_toCash->currentText()));
        m_toCash->setEnabled(toCashShown(k7, kYes) == kYes);
    });
    // The handler above runs only on a change, so the starting state is set once by hand.
    m_toCash->setEnabled(toCashShown(m_toReceivables->currentText(), kYes) == kYes);
    auto* find = new QPushButton(QStringLiteral("?"), page);
    find->setObjectName(QStringLiteral("Command5"));
    find->setToolTip(QStringLiteral("Busca a forma de pagamento"));
    // A click leaves the cursor where it is, so the search is not started a second time by the
    // cursor leaving K1.
    find->setFocusPolicy(Qt::NoFocus);
    m_cmd.wire(find, [this] { lookUp(); });

    // One row counter for the whole grid: addFormRow and pctRow both move it on, so the rows
    // follow the order of the calls.
    int r = 0;
    ui::addFormRow(g, r, page, QStringLiteral("Nome......"), m_name, find);
    auto pctRow = [&](const QString& caption, QLineEdit* e) {
        auto* h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(new QLabel(QStringLiteral("(%)"), page));
        h->addStretch(1);
        g->addWidget(new QLabel(caption, page), r, 0);
        g->addLayout(h, r++, 1);
    };
    pctRow(QStringLiteral("Acréscimo ao total da venda..............."), m_surcharge);
    pctRow(QStringLiteral("Desconto por parcela da operadora......"), m_operatorCut);
    ui::addFormRow(g, r, page, QStringLiteral("Número de parcelas............................"), m_instalments);
    ui::addFormRow(g, r, page, QStringLiteral("Número de dias para a 1º parcela........"), m_days);
    ui::addFormRow(g, r, page, QStringLiteral("Lançar no centro de custo.................."), m_costCentre);
    ui::addFormRow(g, r, page, QStringLiteral("Lançar parcelas no contas a receber?.."), m_toReceivables);
    ui::addFormRow(g, r, page, QStringLiteral("Lançar o total no caixa?....................."), m_toCash);
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    m_tabs->addTab(page, QStringLiteral("Cadastro"));
    m_grid = ui::listGrid(m_tabs, QStringLiteral("Grid1"), {QStringLiteral("Nome"), QStringLiteral("Parcelas")});
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { chooseRow(row); });
    m_tabs->addTab(m_grid, QStringLiteral("Lista"));
    outer->addWidget(m_tabs, 1);

    auto* bar = new QHBoxLayout;
    m_cmd.setBar(bar);
    m_cmd.setMenu(menu);
    m_cmd.add(QStringLiteral("Command1"), QStringLiteral("Grava"), [this] { save(); });
    m_cmd.add(QStringLiteral("Command2"), QStringLiteral("Novo"), [this] { clearForm(); });
    m_cmd.add(QStringLiteral("Command3"), QStringLiteral("Apaga"), [this] { remove(); });
    m_cmd.add(QStringLiteral("Command4"), QStringLiteral("Volta"), [this] { close(); });
    outer->addLayout(bar);

    // Leaving K1 with a stored name loads that form over whatever the other fields hold; a new
    // name leaves them alone.
    ui::onLeave(m_name, [this] { lookUp(); });
    ui::onLeave(m_instalments, [this] { m_instalments->setText(threeDigits(m_instalments->text())); });
    ui::onLeave(m_days, [this] { m_days->setText(threeDigits(m_days->text())); });
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);

    m_surcharge->setText(QStringLiteral("0"));
    m_operatorCut->setText(QStringLiteral("0"));
    m_toReceivables->setCurrentText(kYes);
    m_toCash->setCurrentText(toCashShown(m_toReceivables->currentText(), kYes));
    reloadLists();
    m_name->setEditText(QString());
    QString error;
    const QStringList centres = costCentres(&error);
    if (!error.isEmpty()) ui::readFailed(error, kCaption);  // said, not shown as a plan with none
    m_costCentre->addItems(centres);
    // addItems has selected the first centre; the text is emptied so that none is proposed.
    m_costCentre->setEditText(QString());
    resize(620, 400);
    ui::centerForm(this);
}

// Fills the K1 choices and the list tab from the same read, so both show the same forms in the
// same order.
void VENDAPG::reloadLists()
{
    QString error;
    const QList<PaymentForm> forms = paymentForms(&error);
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical, kCaption);
    // clear() and the first addItem both change the text of K1, so it is kept here and put back
    // after the loop.
    const QString typed = m_name->currentText();
    m_name->clear();
    m_grid->setRowCount(int(forms.size()));
    for (int i = 0; i < forms.size(); ++i) {
        m_name->addItem(forms[i].name);
        m_grid->setItem(i, 0, new QTableWidgetItem(forms[i].name));
        m_grid->setItem(i, 1, new QTableWidgetItem(forms[i].instalments));
    }
    m_name->setEditText(typed);
    ui::stripeGrid(m_grid);
}

// Runs on leaving K1, on the ? button and from chooseRow. If no form has that name it returns
// without a message, which is what lets a new name be typed.
void VENDAPG::lookUp()
{
    const std::optional<PaymentForm> f = paymentForm(m_name->currentText());
    if (!f) return;
    m_name->setEditText(f->name);
    m_surcharge->setText(f->surcharge);
    m_operatorCut->setText(f->operatorCut);
    m_instalments->setText(f->instalments);
    m_days->setText(f->firstDueDays);
    m_costCentre->setEditText(f->costCentre);
    // Changing K7 makes its handler recompute K8 from the value K8 had before, so the stored K8
    // has to be set after it.
    m_toReceivables->setCurrentText(f->toReceivables);
    m_toCash->setCurrentText(toCashShown(f->toReceivables, f->toCash));
    ui::settle(this);
}

void VENDAPG::chooseRow(int row)
{
    if (row < 0 || row >= m_grid->rowCount() || !m_grid->item(row, 0)) return;
    // The tab comes to the front first, because a field on a hidden tab cannot take the focus
    // asked for at the end.
    m_tabs->setCurrentIndex(0);
    m_name->setEditText(m_grid->item(row, 0)->text());
    lookUp();
    m_surcharge->setFocus(Qt::OtherFocusReason);
}

void VENDAPG::save()
{
    // The percentages are stored as typed, so one that does not read is refused, not stored.
    ui::Reading reading;
    // Only the verdict gathered in reading is used, not the numbers. Both fields are read before
    // it is tested, so a bad K3 counts even when K2 is fine.
    m_f.number(reading, QStringLiteral("K2"));
    m_f.number(reading, QStringLiteral("K3"));
    if (!reading) return;
    PaymentForm f;
    f.name = m_name->currentText();
    f.surcharge = m_surcharge->text();
    f.operatorCut = m_operatorCut->text();
    // Applied again here, so the stored value does not depend on the field having been left first.
    f.instalments = threeDigits(m_instalments->text());
    f.firstDueDays = threeDigits(m_days->text());
    f.costCentre = m_costCentre->currentText();
    f.toReceivables = m_toReceivables->currentText();
    f.toCash = m_toCash->currentText();
    if (f.surcharge.isEmpty()) m_surcharge->setText(QStringLiteral("0"));
    if (f.operatorCut.isEmpty()) m_operatorCut->setText(QStringLiteral("0"));
    const PaymentFormSave s = savePaymentForm(f);
    if (!s.result) {
        ui::prompter().message(s.result.message, ui::Icon::Warning, kCaption);
        // focus names the field to correct; with any other name the cursor stays where it is. The
        // fields are kept, so the user can correct them and save again.
        if (s.focus == QLatin1String("K4")) m_instalments->setFocus(Qt::OtherFocusReason);
        else if (s.focus == QLatin1String("K1")) m_name->setFocus(Qt::OtherFocusReason);
        return;
    }
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."), ui::Icon::Information, kCaption);
    clearForm();
}

// Returns to the constructor's starting values. Novo uses it, and so do a successful save and
// removal, for which the reload also brings the list up to date.
void VENDAPG::clearForm()
{
    m_surcharge->setText(QStringLiteral("0"));
    m_operatorCut->setText(QStringLiteral("0"));
    m_toReceivables->setCurrentText(kYes);
    m_toCash->setCurrentText(toCashShown(m_toReceivables->currentText(), kYes));
    // Emptied before reloadLists, which puts back the text it finds in K1.
    m_name->setEditText(QString());
    m_instalments->clear();
    m_days->clear();
    m_costCentre->setEditText(QString());
    reloadLists();
    m_name->setEditText(QString());
    m_tabs->setCurrentIndex(0);
    m_name->setFocus(Qt::OtherFocusReason);
    ui::settle(this);
}

void VENDAPG::remove()
{
    // The name in K1 decides what is deleted, whether or not the form was looked up first.
    const QString name = m_name->currentText();
    if (name.isEmpty()) {
        ui::prompter().message(QStringLiteral("Faça a busca do cadastro para depois excluir."), ui::Icon::Warning,
                               kCaption);
        m_name->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (ui::prompter().yesNo(QStringLiteral("Confirma exclusão?"), kCaption) != ui::Answer::Yes) return;
    const db::Result r = deletePaymentForm(name);
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
        return;
    }
    clearForm();
}

} // namespace frontdesk
