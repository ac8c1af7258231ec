/*
 * Builds the page that closes a sale: the customer and payment boxes on the left, the instalment
 * plan on the right. The widgets are public members, and no button or box is connected to an
 * action here, so the code holding the page reads, fills and wires them. The page itself works out
 * no amounts; it formats the instalments it is given and can empty that table again.
 */
#include "frontdesk/ui/sale_closing.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/ui/fields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace frontdesk {

// Works in two passes: first the widgets are created as children of the page, in the order of the
// form, then they are placed in the layouts. The lambdas give each one its object name and common
// settings.
ClosingValues::ClosingValues(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QHBoxLayout(this);
    auto* g = new QGridLayout;
    outer->addLayout(g, 2);
    auto box = [this](const char* name, bool readOnly = false) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        // A read-only box also refuses focus, so Tab and clicks pass it by and its content changes
        // only from code.
        if (readOnly) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        return e;
    };
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        ui::comboTypeAhead(c);
        return c;
    };
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Without focus of its own, a clicked button leaves the cursor in the box being typed in,
        // and Tab goes from input to input.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    customer = combo("R1");
    loadCustomers = button("Command5", QStringLiteral("< Carrega"));
    document = box("R2");
    phone = box("R3");
    form = combo("K1");
    subtotal = box("K2", true);
    discount = box("K3");
    surcharge = box("K4");
    // The two radio buttons exclude each other because they share this page as parent. Another
    // radio button with the same parent would join the pair unless it is put in a group of its
    // own.
    percent = new QRadioButton(QStringLiteral("%"), this);
    percent->setObjectName(QStringLiteral("Option1"));
    percent->setChecked(true);
    reais = new QRadioButton(QStringLiteral("R$"), this);
    reais->setObjectName(QStringLiteral("Option2"));
    // Enter passes the choice between percent and reais by (a click or Tab sets it): from the
    // surcharge it goes on to the amounts, so digits typed ahead land in a box.
    for (QRadioButton* kind : {percent, reais}) ui::setEnterStop(kind, false);
    total = box("K5", true);
    paid = box("K6");
    paidIn = combo("K7");
    editPaidIn = button("Command7", QStringLiteral("..."));
    editPaidIn->setToolTip(QStringLiteral("Inclui ou exclui uma opção de \"Pago em\""));
    balance = box("K8", true);
    change = box("K9", true);
    instalmentCount = box("K10");
    firstDue = box("K11");
    ui::dateBox(firstDue);
    buildInstalments = button("Command6", QStringLiteral("< Carrega >"));
    for (QLineEdit* e : {discount, surcharge, paid}) {
        ui::decimalBox(e, ui::Decimal::Quantity);
        ui::setEmptyText(e, QString());
    }
    // These are the four boxes created read-only above; they show results, so they are aligned as
    // figures.
    for (QLineEdit* e : {subtotal, total, balance, change}) e->setAlignment(Qt::AlignRight);
    // The size is raised from the box's own font, so the total stays larger than its neighbours
    // whatever the base size: 9 points become 13.
    QFont big = total->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    total->setFont(big);

    int r = 0;
    // Puts caption, widget and optional extra on grid row r and moves r on by one. The extra lands
    // just after the span: for the customer, span 3 fills columns 1 to 3 and the button goes to
    // column 4.
    auto row = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr, int span = 1) {
        g->addWidget(new QLabel(caption, this), r, 0);
        g->addWidget(w, r, 1, 1, span);
        if (extra) g->addWidget(extra, r, 1 + span);
        ++r;
    };
    row(QStringLiteral("Venda nominal:"), customer, loadCustomers, 3);
    row(QStringLiteral("Documento:"), document);
    row(QStringLiteral("Telefone:"), phone);
    row(QStringLiteral("Forma de pagamento:"), form, nullptr, 3);
    row(QStringLiteral("Sub Total:"), subtotal);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(percent);
    kinds->addWidget(reais);
    kinds->addStretch(1);
    g->addWidget(new QLabel(QStringLiteral("Desconto:"), this), r, 0);
    g->addWidget(discount, r, 1);
    // The percent and reais choice covers two rows, discount and surcharge, since it stands beside
    // both. r moves on by only one afterwards, so the surcharge takes columns 0 and 1 of the
    // second row and does not collide with it.
    g->addLayout(kinds, r, 2, 2, 2);
    ++r;
    row(QStringLiteral("Acréscimo:"), surcharge);
    row(QStringLiteral("Total compra:"), total);
    row(QStringLiteral("Valor pago:"), paid);
    g->addWidget(new QLabel(QStringLiteral("Pago em:"), this), r, 0);
    g->addWidget(paidIn, r, 1, 1, 3);
    g->addWidget(editPaidIn, r, 4);
    ++r;
    row(QStringLiteral("Valor Saldo:"), balance);
    row(QStringLiteral("Valor Troco:"), change);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // r is now the row after the last one used; giving it the stretch collects the spare height at
    // the bottom and keeps the fields together at the top.
    g->setRowStretch(r, 1);

    auto* right = new QVBoxLayout;
    outer->addLayout(right, 3);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Nr.Parc."), this));
    instalmentCount->setMaximumWidth(60);
    top->addWidget(instalmentCount);
    top->addWidget(new QLabel(QStringLiteral("Primeiro venc.:"), this));
    firstDue->setMaximumWidth(100);
    top->addWidget(firstDue);
    top->addWidget(buildInstalments);
    top->addStretch(1);
    right->addLayout(top);
    instalments = new QTableWidget(0, 5, this);
    instalments->setObjectName(QStringLiteral("Grid3"));
    instalments->setHorizontalHeaderLabels({QStringLiteral("Parcela"), QStringLiteral("Vencimento"),
                                            QStringLiteral("Documento"), QStringLiteral("Valor"),
                                            QStringLiteral("Forma Pgto.")});
    // The table opens no cell editor by itself, on a key or a double click, so a cell's text
    // changes only when code sets it.
    instalments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    instalments->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table instead of stepping from cell to cell.
    instalments->setTabKeyNavigation(false);
    instalments->verticalHeader()->hide();
    instalments->horizontalHeader()->setStretchLastSection(true);
    right->addWidget(instalments, 1);
    right->addWidget(new QLabel(QStringLiteral("Para alterações basta digitar direto na tabela acima."), this));
}

// Replaces the whole table with the given rows. Shrinking the row count drops surplus rows, and
// setItem deletes the item it replaces, so repeated calls leave nothing behind. An empty list
// leaves an empty table with no current cell set.
void ClosingValues::showInstalments(const QList<Instalment>& rows)
{
    instalments->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const Instalment& i = rows[r];
        // The order must follow the five header labels, and the loop bound of 5 must match this
        // array. The number shown is the instalment's own, not its row: row 0 shows whatever
        // number it carries.
        const QString cells[] = {QString::number(i.number), dates::toDisplay(i.due), i.document, fmt::money(i.value),
                                 i.form};
        for (int c = 0; c < 5; ++c) {
            auto* it = new QTableWidgetItem(cells[c]);
            // Column 3 is the value, the one money column.
            if (c == 3) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            instalments->setItem(r, c, it);
        }
    }
    if (!rows.isEmpty()) instalments->setCurrentCell(0, 0);
    ui::stripeGrid(instalments);
}

// Setting the row count to zero removes the rows with their items but keeps the five columns and
// their headers.
void ClosingValues::clearInstalments() { instalments->setRowCount(0); }

} // namespace frontdesk
