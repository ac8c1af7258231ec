/*
 * Fills one grid with customers and one with priced products, lets the user remove rows, and
 * writes what is left to a document that the desktop's own program then opens. The grids are the
 * working state: load() fills them once, at the end of the constructor, and send() reads them back
 * instead of the database. A removed row therefore stays out of later sends until the screen is
 * built anew.
 */
#include "products/ui/tabemal.h"
#include "common/ui/commands.h"

#include "products/core/email.h"

#include "shell/core/company.h"

#include "common/format.h"
#include "common/ui/fields.h"
#include "common/ui/helpers.h"
#include "common/ui/leaving.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace products {

// Creates the widgets, then the connections, and calls load() last, because load() writes into the
// combo box and grids made here.
TABEMAL::TABEMAL(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Buttons, menu words and keys run as commands: the focused field is left first.
    auto* cmd = new ui::Commands(this);
    setObjectName(QStringLiteral("TABEMAL"));
    setWindowTitle(QStringLiteral("Tabela de Preços - Email"));
    auto* g = new QGridLayout(this);
    auto* caption = new QLabel(QStringLiteral("E-mail"), this);
    QFont f = caption->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    caption->setFont(f);
    g->addWidget(caption, 0, 0);
    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("NOME"));
    g->addWidget(m_name, 0, 1, 1, 2);

    m_customers = ui::listGrid(this, QStringLiteral("Grid1"), {QStringLiteral("Nome"), QStringLiteral("E-mail")});
    m_customers->setColumnWidth(0, 260);
    m_products = ui::listGrid(this, QStringLiteral("Grid2"),
                              {QStringLiteral("Descrição"), QStringLiteral("Preço"), QStringLiteral("Marca")});
    m_products->setColumnWidth(0, 260);
    m_products->setColumnWidth(1, 90);
    g->addWidget(new QLabel(QStringLiteral("CLIENTES COM E-MAIL:"), this), 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("PRODUTOS DA TABELA:"), this), 1, 2, 1, 2);
    g->addWidget(m_customers, 2, 0, 1, 2);
    g->addWidget(m_products, 2, 2, 1, 2);

    m_subject = new QComboBox(this);
    m_subject->setObjectName(QStringLiteral("A1"));
    m_subject->setEditable(true);
    // Without this, Enter in the editable box would add the typed subject to its list.
    m_subject->setInsertPolicy(QComboBox::NoInsert);
    g->addWidget(new QLabel(QStringLiteral("ASSUNTO:"), this), 3, 0);
    g->addWidget(m_subject, 3, 1, 1, 2);
    auto* sendButton = new QPushButton(QStringLiteral("&Enviar"), this);
    sendButton->setObjectName(QStringLiteral("Command20"));
    auto* back = new QPushButton(QStringLiteral("&Volta"), this);
    back->setObjectName(QStringLiteral("SSCommand4"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(sendButton);
    bar->addWidget(back);
    g->addLayout(bar, 3, 3);
    g->setRowStretch(2, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);

    // A double click strikes a row out of the document (nothing is stored); Enter goes from the
    // name straight on to the subject.
    for (QTableWidget* grid : {m_customers, m_products}) {
        // removeRow() takes the whole row and moves the later ones up, so send() can go from 0 to
        // rowCount() without meeting gaps.
        connect(grid, &QTableWidget::cellDoubleClicked, grid, [grid](int row, int) { grid->removeRow(row); });
        ui::setEnterStop(grid, false);
    }
    cmd->wire(sendButton, [this] { send(); });
    cmd->wire(back, [this] { close(); });
    ui::onEnter(m_subject, [] { ui::defaultCursor(); });

    ui::installFieldBehaviour(this);
    resize(1000, 600);
    load();
}

// The two lists are read independently: when one read fails its grid stays empty and the other is
// still filled. The message waits until both have been tried.
void TABEMAL::load()
{
    QString error;
    const shell::Company c = shell::company(&error);
    m_name->clear();
    m_name->addItem(c.nome);
    m_senderAddress = c.email;
    m_customers->setRowCount(0);
    m_products->setRowCount(0);
    // The row count is set before the cells because a table widget ignores items placed outside
    // its rows. Painting is held back meanwhile, so a long list is drawn once.
    auto fill = [](QTableWidget* grid, const QList<QStringList>& rows) {
        grid->setUpdatesEnabled(false);
        grid->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int col = 0; col < rows[r].size(); ++col) grid->setItem(r, col, new QTableWidgetItem(rows[r][col]));
        grid->setUpdatesEnabled(true);
    };
    if (const auto customers = emailCustomers(&error)) {
        QList<QStringList> rows;
        for (const EmailCustomer& e : *customers) rows.append({e.name, e.email});
        fill(m_customers, rows);
    }
    if (const auto products = priceTableProducts(&error)) {
        QList<QStringList> rows;
        for (const PriceTableProduct& p : *products)
            rows.append({p.description, fmt::number(p.price, QStringLiteral("###,###.00")), p.brand});
        fill(m_products, rows);
        // The stored prices go into the document as they are: keep them beside the shown text.
        for (int r = 0; r < products->size(); ++r)
            m_products->item(r, 1)->setData(Qt::UserRole, QVariant::fromValue(products->at(r).price));
    }
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Warning, windowTitle());
}

// Collects the rows left, writes the document, then looks at the outcome in order: a refusal
// first, then a failed write, then a failed opening. Each of the first two ends the send, so only
// a document that was written is opened.
void TABEMAL::send()
{
    QList<EmailCustomer> customers;
    // The items are used without a null test because load() puts one in each cell and rows are
    // only removed whole. Code that adds a row must fill all its cells too.
    for (int r = 0; r < m_customers->rowCount(); ++r)
        customers.append({m_customers->item(r, 0)->text(), m_customers->item(r, 1)->text()});
    QList<PriceTableProduct> products;
    // The price comes from the Money kept under Qt::UserRole, not from the text, which shows two
    // decimals: a price of 1,2345 would lose its last two digits if it were read back from the
    // cell.
    for (int r = 0; r < m_products->rowCount(); ++r)
        products.append({m_products->item(r, 0)->text(), m_products->item(r, 1)->data(Qt::UserRole).value<Money>(),
                         m_products->item(r, 2)->text()});
    PriceTableSend s;
    {
        // The inner block ends the busy cursor before a message can be shown.
        ui::BusyCursor busy;
        s = writePriceTable(customers, products, m_subject->currentText(), m_name->currentText());
    }
    using R = PriceTableSend::Refusal;
    switch (s.refusal) {
    case R::NoCustomers: ui::prompter().message(kNoCustomers, ui::Icon::Information, windowTitle()); return;
    case R::NoProducts: ui::prompter().message(kNoProducts, ui::Icon::Information, windowTitle()); return;
    // A missing subject can be cured on the spot, so the focus goes to its box.
    case R::NoSubject:
        ui::prompter().message(kNoSubject, ui::Icon::Information, windowTitle());
        m_subject->setFocus();
        return;
    case R::None: break;
    }
    if (!s.written.result.ok) {
        ui::prompter().message(s.written.result.message, ui::Icon::Warning, windowTitle());
        return;
    }
    // By now the file exists, so a failed opening loses nothing: the message gives its path for
    // opening it by hand.
    if (!ui::openWithDesktop(s.written.path))
        ui::prompter().message(QStringLiteral("O documento foi gravado em %1, mas nenhum programa de e-mail o abriu.")
                                   .arg(QDir::toNativeSeparators(s.written.path)),
                               ui::Icon::Warning, windowTitle());
}

} // namespace products
