/*
 * Shows the orders of a period with their totals and commissions, and records a payment for the
 * one that is double-clicked. Leaving the final date or a filled supplier field runs plani::list,
 * which reads the listing and fills the paged model and the four total labels. A double click
 * passes the row's order number and customer to a PLANIX dialog created by screen name. That
 * dialog turns its fields into a FollowUpPayment and closes itself once the payment is saved.
 */
#include "orders/ui/plani.h"
#include "common/ui/unsaved.h"
#include "common/dates.h"

#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "orders/core/opening.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace orders {

namespace {

const QString kSheetCaption = QStringLiteral("Planilha de Acompanhamento de Pedido");
const QString kPaymentCaption = QStringLiteral("Movimento");
const QString kDone = QStringLiteral("Operação realizada.");

} // namespace

plani::plani(QWidget* parent) : QDialog(parent)
{
    setObjectName(kFollowUpScreen);
    setWindowTitle(kSheetCaption);
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    auto* from = m_f.period(QStringLiteral("a2"), QStringLiteral("DATA INICIAL"), QStringLiteral("01/01/2000"));
    auto* to = m_f.period(QStringLiteral("A3"), QStringLiteral("DATA FINAL:"), QStringLiteral("01/01/2999"));
    // Both ends start at today, so the first listing covers a single day unless the user widens
    // it.
    m_f.setDate(QStringLiteral("a2"), dates::currentDate());
    m_f.setDate(QStringLiteral("A3"), dates::currentDate());
    auto* supplier = m_f.combo(QStringLiteral("XX"), QStringLiteral("FORNECEDOR / REPRESENTADA :"), true);
    QString error;
    supplier->addItems(supplierCustomers(&error));
    // A failed read of the suppliers is reported, but the screen is still built, and the listing
    // by period does not depend on them.
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    // Qt selects the first item when items are added to an empty combo box. Without this reset,
    // merely leaving the field would list the orders of the first supplier.
    supplier->setCurrentIndex(-1);
    supplier->clearEditText();
    ui::comboTypeAhead(supplier);
    form->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), this), 0, 0);
    form->addWidget(from, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("DATA FINAL:"), this), 0, 2);
    form->addWidget(to, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("FORNECEDOR / REPRESENTADA :"), this), 1, 0);
    form->addWidget(supplier, 1, 1, 1, 3);
    form->setColumnStretch(4, 1);
    root->addLayout(form);
    root->addWidget(new QLabel(QStringLiteral("Para movimentar a planilha de um duplo clique sobre o pedido."), this));
    // The column order is a contract: chosen takes the order number from column 1 and the customer
    // from column 2, and the alignment below names the money columns by index, counted from 0.
    m_model = new ui::PagedModel({QStringLiteral("DATA"), QStringLiteral("NR. PED."), QStringLiteral("CLIENTE"),
                                  QStringLiteral("VL. TOTAL"), QStringLiteral("VL. COMIS."), QStringLiteral("DT. PGTO"),
                                  QStringLiteral("VL. PGTO"), QStringLiteral("VL.SALDO")},
                                 this);
    m_model->setRightAligned({3, 4, 6, 7});
    auto* grid = ui::pagedView(this, QStringLiteral("Grid1"), m_model);
    connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { chosen(i.row()); });
    root->addWidget(grid, 1);
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    // The first text of each pair is the field name under which list writes the figure, so its
    // spelling, including the lower-case tl, must match there.
    for (const auto& [name, text] : {std::pair{"tl", "VL. TOTAL"}, std::pair{"TL1", "VL. COMIS."},
                                     std::pair{"TL2", "VL. PGTO"}, std::pair{"TL3", "VL.SALDO"}}) {
        totals->addWidget(new QLabel(QString::fromUtf8(text), this));
        totals->addWidget(m_f.add(ui::totalLabel(this, QString::fromLatin1(name), 110, QStringLiteral("0")),
                                  QString::fromLatin1(name)));
    }
    root->addLayout(totals);
    // Leaving the final date lists the period without a supplier, even when one is filled in;
    // leaving the supplier field narrows it to that supplier.
    ui::onLeave(to, [this] { list(false); });
    ui::onLeave(supplier, [this] {
        if (!m_f.text(QStringLiteral("XX")).isEmpty()) list(true);
    });
    ui::installFieldBehaviour(this);
    resize(1000, 560);
    ui::centreOnShow(this);
}

void plani::list(bool bySupplier)
{
    // Rows and totals are reset before the read, so a failure leaves an empty sheet with zeros and
    // not the figures of another period.
    m_model->clear();
    for (const char* t : {"tl", "TL1", "TL2", "TL3"}) m_f.setText(QString::fromLatin1(t), QStringLiteral("0"));
    const QString supplier = m_f.text(QStringLiteral("XX"));
    QDate to = std::as_const(m_f).date(QStringLiteral("A3"));
    // The assignment inside the argument sets the field and the local date together, so the screen
    // shows the range really read. With both dates empty, the range is 01/01/2000 to 01/01/2999.
    if (!to.isValid()) m_f.setDate(QStringLiteral("A3"), to = QDate(2999, 1, 1));
    QDate from = std::as_const(m_f).date(QStringLiteral("a2"));
    if (!from.isValid()) m_f.setDate(QStringLiteral("a2"), from = QDate(2000, 1, 1));
    db::Read<FollowUpListing> r;
    {
        // The inner block ends the busy cursor's lifetime before said gets the result and can
        // report a failure.
        ui::BusyCursor busy;
        // A null pointer stands for no supplier; otherwise the pointer leads to the local text,
        // which outlives the call.
        r = followUpListing(from, to, bySupplier ? &supplier : nullptr);
    }
    if (!ui::said(r, windowTitle())) return;
    m_model->setRows(r->rows);
    m_f.setText(QStringLiteral("tl"), r->total);
    m_f.setText(QStringLiteral("TL1"), r->commission);
    m_f.setText(QStringLiteral("TL2"), r->paid);
    m_f.setText(QStringLiteral("TL3"), r->balance);
}

void plani::chosen(int row)
{
    if (row < 0 || row >= m_model->rowCount()) return;
    // The cast gives null when the registry returns nothing or a screen of another class, and the
    // double click then does nothing.
    auto* dialog = qobject_cast<PLANIX*>(ui::createScreen(kFollowUpPaymentScreen, this));
    if (!dialog) return;
    dialog->setOrder(m_model->cell(row, 1), m_model->cell(row, 2));
    ui::showScreen(dialog, true);
}

// ---- PLANIX

PLANIX::PLANIX(QWidget* parent) : QDialog(parent)
{
    setObjectName(kFollowUpPaymentScreen);
    setWindowTitle(kPaymentCaption);
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    auto* number = m_f.line(QStringLiteral("codigo"), QStringLiteral("NR.PED."));
    auto* name = m_f.line(QStringLiteral("NOME"), QStringLiteral("CLIENTE"));
    // The number chosen in the sheet is the key under which confirm saves, so the user can neither
    // edit it nor tab into it. The customer name is for display; confirm does not read it.
    for (QLineEdit* e : {number, name}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    // A typed date that does not read becomes 01/01/2000 on leaving; an untouched one stays empty,
    // so that the confirmation stores today.
    auto* date = m_f.line(QStringLiteral("A1"), QStringLiteral("DATA PGTO.:"));
    date->setInputMask(QStringLiteral("99/99/9999"));
    date->setMaximumWidth(110);
    ui::onLeave(date, [date] {
        // The input mask leaves its slashes in an empty field, so they are taken out before the
        // test for emptiness. A text such as 31/02/2024 has digits but names no real day, and
        // becomes 01/01/2000.
        const QString digits = date->text().remove(QLatin1Char('/')).trimmed();
        if (digits.isEmpty()) date->clear();
        else if (!QDate::fromString(date->text(), QStringLiteral("dd/MM/yyyy")).isValid())
            date->setText(QStringLiteral("01/01/2000"));
    });
    auto* paid = m_f.decimal(QStringLiteral("a2"), QStringLiteral("VL.PGTO:"));
    auto* balance = m_f.decimal(QStringLiteral("A3"), QStringLiteral("VL.SALDO:"));
    int row = 0;
    for (const auto& [caption, w] : {std::pair<QString, QWidget*>{QStringLiteral("NR.PED."), number},
                                     {QStringLiteral("CLIENTE"), name},
                                     {QStringLiteral("DATA PGTO.:"), date},
                                     {QStringLiteral("VL.PGTO:"), paid},
                                     {QStringLiteral("VL.SALDO:"), balance}})
        ui::addFormRow(form, row, this, caption, w);
    root->addLayout(form);
    // Both amounts start at 0,00 and return to it when left blank, so the confirmation finds a
    // figure in them.
    for (QLineEdit* e : {paid, balance}) {
        e->setText(QStringLiteral("0,00"));
        ui::onLeave(e, [e] {
            if (e->text().trimmed().isEmpty()) e->setText(QStringLiteral("0,00"));
        });
    }
    auto* buttons = new QHBoxLayout;
    m_cmd.setBar(buttons);
    buttons->addStretch(1);
    m_cmd.button(QStringLiteral("Command1"), QStringLiteral("&CONFIRMA"), [this] { confirm(); });
    m_cmd.button(QStringLiteral("Command2"), QStringLiteral("&VOLTA"), [this] { close(); });
    root->addLayout(buttons);
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    ui::centreOnShow(this);
}

void PLANIX::setOrder(const QString& number, const QString& customer)
{
    m_f.setText(QStringLiteral("codigo"), number);
    m_f.setText(QStringLiteral("NOME"), customer);
}

void PLANIX::confirm()
{
    ui::Reading reading;
    FollowUpPayment p;
    p.order = m_f.text(QStringLiteral("codigo"));
    p.paid = m_f.money(reading, QStringLiteral("a2"));
    p.balance = m_f.money(reading, QStringLiteral("A3"));
    // One reading gathers the outcome of both amounts. If either cannot be read, nothing is saved
    // and the dialog stays open.
    if (!reading) return;
    p.date = QDate::fromString(m_f.text(QStringLiteral("A1")), QStringLiteral("dd/MM/yyyy"));
    // This mainly serves the empty date, because a wrong one has already been replaced when the
    // field was left.
    if (!p.date.isValid()) p.date = dates::currentDate();
    const db::Result done = saveFollowUp(p);
    if (!done.ok) {
        // A failure without a text of its own gets the general one. The dialog stays open with its
        // values, so the user can confirm again.
        ui::prompter().message(done.message.isEmpty() ? QString::fromUtf8(db::kNotDone) : done.message, ui::Icon::Critical,
                               windowTitle());
        return;
    }
    ui::prompter().message(kDone, ui::Icon::Information, windowTitle());
    accept();
}

} // namespace orders
