/*
 * Keeps the supplier quotations of a product: shows the stored ones, posts a new one from the
 * boxes and deletes one on a double click. Unlike details that wait in a grid, a posting or
 * deletion goes to storage first, and the grid changes only after it has succeeded. The number in
 * the last grid column ties a line to its stored quotation. The entry boxes live in the shared
 * FieldSet, and fieldLeft must be called when one of them is left for the phone lookup and the
 * zero amount to work.
 */
#include "products/ui/estoque_fields.h"
#include "products/ui/estoque_tabs.h"
#include "common/ui/commands.h"

#include "products/core/pricechain.h"
#include "products/core/quotations.h"

#include "common/dates.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace products {

namespace {
// Position of "Controle" in the header list, counted from 0. Both appendRow calls must put the
// quotation number there, since remove deletes by what it reads from this column.
constexpr int kNumberColumn = 7;
}

// The FieldSet is held by reference and read on later clicks, so it must outlive this tab.
QuotationTab::QuotationTab(FieldSet& fields, QWidget* parent) : QWidget(parent), m_fields(fields)
{
    // Its buttons run as commands: the focused field is left first.
    auto* cmd = new ui::Commands(this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("FORNECEDORES PARA COTAÇÃO DO PRODUTO"), this));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("CÓDIGO DO PRODUTO:"), this), 0, 0);
    g->addWidget(fields.box(this, box::quoteProductCode), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO DO PRODUTO:"), this), 0, 2);
    g->addWidget(fields.box(this, box::quoteProduct), 0, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("FORNECEDOR:"), this), 1, 0);
    g->addWidget(fields.combo(this, box::quoteSupplier, true), 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("TELEFONE:"), this), 1, 4);
    QLineEdit* phone = fields.box(this, box::quotePhone);
    phone->setMinimumWidth(phone->fontMetrics().horizontalAdvance(QStringLiteral("(00) 00000-00000")) + 16);
    g->addWidget(phone, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("CONTATO:"), this), 2, 0);
    g->addWidget(fields.box(this, box::quoteContact), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("VLR.COMPRA:"), this), 2, 2);
    g->addWidget(fields.amountBox(this, box::quoteValue), 2, 3);
    g->addWidget(new QLabel(QStringLiteral("PRAZO ENTR."), this), 2, 4);
    g->addWidget(fields.box(this, box::quoteDelivery), 2, 5);
    g->addWidget(new QLabel(QStringLiteral("COND.PGTO:"), this), 3, 0);
    g->addWidget(fields.box(this, box::quoteCondition), 3, 1, 1, 3);
    auto* post = commandButton(this, QStringLiteral("Command14"), QStringLiteral("< Lança"));
    cmd->wire(post, [this] { this->post(); });
    g->addWidget(post, 3, 5);
    v->addLayout(g);
    m_quotes = productGrid(this, QStringLiteral("Grid1"),
                           {"Data", "Fornecedor", "Telefone", "Contato", "Vlr.Compra", "P.E.", "Cond.Pagto.", "Controle"});
    // The old widths in twips, widened where the text is longer than they allowed (a date, a phone).
    const QFontMetrics fm = m_quotes->fontMetrics();
    // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make one pixel: 3500 / 15 gives 233
    // and 1000 / 15 gives 66, fractions dropped. The entries follow the order of the headers, and
    // a new column needs an entry here and a higher limit in the loop.
    const int widths[] = {fm.horizontalAdvance(QStringLiteral("00/00/00000")) + 12, 3500 / 15,
                          fm.horizontalAdvance(QStringLiteral("(00) 00000-00000")) + 12, 1500 / 15, 1000 / 15, 1500 / 15,
                          2500 / 15, 1000 / 15};
    for (int i = 0; i < 8; ++i) m_quotes->setColumnWidth(i, widths[i]);
    // A double click deletes the stored quotation, not just its line on screen.
    connect(m_quotes, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { remove(r); });
    v->addWidget(m_quotes, 1);
}

void QuotationTab::load(const QString& code)
{
    // Emptied before the read, so a failure cannot leave another product's quotations under this
    // code.
    m_quotes->setRowCount(0);
    QString error;
    const QList<Quotation> quotes = loadQuotations(code, &error);
    // An unreadable history is said: an empty grid would claim the product has no quotations.
    if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Warning);
        return;
    }
    for (const Quotation& q : quotes)
        appendRow(m_quotes, {dates::toDisplay(q.date), q.supplier, q.phone, q.contact, q.value.format("###,###.00"),
                             q.delivery, q.condition, q.number});
}

void QuotationTab::clear() { m_quotes->setRowCount(0); }

// True means the box has a rule here, even when the rule changed nothing; false lets the caller
// look for the rule elsewhere.
bool QuotationTab::fieldLeft(const QString& name)
{
    if (name == box::quoteSupplier) {
        // A name not in the registry leaves a phone typed by hand.
        if (const auto phone = supplierPhone(m_fields.text(name))) m_fields.setText(box::quotePhone, *phone);
        return true;
    }
    if (name == box::quoteValue) {
        // A blank amount becomes 0,00 on leaving; text that is no amount is left as it is and is
        // caught in post.
        if (m_fields.text(name).trimmed().isEmpty()) m_fields.setText(name, kZeroAmount);
        return true;
    }
    return false;
}

// Checks the supplier, then the amount, and asks for confirmation only when both will do. Until
// the quotation is stored, each early return leaves the boxes filled, so the user can correct them
// and post again.
void QuotationTab::post()
{
    if (m_fields.text(box::quoteSupplier).isEmpty()) {
        m_fields.focus(box::quoteSupplier);
        return;
    }
    const auto value = readAmount(m_fields.text(box::quoteValue));
    if (!value) {
        ui::prompter().message(QStringLiteral("Valor inválido: VLR.COMPRA."), ui::Icon::Warning);
        m_fields.focus(box::quoteValue);
        return;
    }
    if (!ui::confirm(QStringLiteral("Confirma lançamento?"))) return;
    Quotation q;
    q.productCode = m_fields.text(box::quoteProductCode);
    q.product = m_fields.text(box::quoteProduct);
    q.supplier = m_fields.text(box::quoteSupplier);
    q.phone = m_fields.text(box::quotePhone);
    q.contact = m_fields.text(box::quoteContact);
    q.value = *value;
    q.delivery = m_fields.text(box::quoteDelivery);
    q.condition = m_fields.text(box::quoteCondition);
    // The quotation number is not set above; it is read from q after this call, for both the
    // number box and the new line.
    const PostResult r = postQuotation(q);
    // There are two ways to fail: an error, which brings its own message, and a call that went
    // well but stored nothing, tested next.
    if (!r.result.ok) {
        ui::prompter().message(r.result.message, ui::Icon::Warning);
        return;
    }
    // A number taken by another station meanwhile stored nothing: no line may pretend otherwise.
    if (!r.stored) {
        ui::notDone();
        return;
    }
    m_fields.setText(box::quoteNumber, q.number);
    // The line is added by hand instead of reloading the list. It carries the number, so it can be
    // deleted at once like a loaded one.
    appendRow(m_quotes, {dates::today(), q.supplier, q.phone, q.contact, q.value.toString(), q.delivery,
                         q.condition, q.number});
    // The product's code and description stay, so quotations from several suppliers can be posted
    // in a row for the same product.
    for (const QString& n : {box::quoteSupplier, box::quotePhone, box::quoteContact, box::quoteDelivery,
                             box::quoteCondition})
        m_fields.setText(n, QString());
    m_fields.setText(box::quoteValue, kZeroAmount);
    m_fields.focus(box::quoteSupplier);
}

void QuotationTab::remove(int row)
{
    if (row < 0) return;
    // Storage goes first: if the deletion fails, the line stays in the grid and still matches a
    // stored quotation.
    const db::Result r = deleteQuotation(cell(m_quotes, row, kNumberColumn));
    if (!r.ok) {
        ui::prompter().message(r.message, ui::Icon::Warning);
        return;
    }
    m_quotes->removeRow(row);
}

} // namespace products
