/*
 * Lists the rows given by priceTableRows and stores a value and a print flag for one of them at a
 * time. A double click copies a row into the fields, store writes them through
 * storePriceTableItem, and print runs a report over the flagged rows. The grid is a copy taken by
 * the last refresh: store does not reload it, so a stored change shows there after Command1 is
 * used.
 */
#include "orders/ui/kitabe.h"
#include "common/ui/unsaved.h"

#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "orders/core/pricebase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace orders {

KITABE::KITABE(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Tabela de Preços"));
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    lay->addLayout(bar);
    ui::Commands& cmd = ui::commandsOf(this);
    cmd.setBar(bar);
    cmd.button(QStringLiteral("Command1"), QStringLiteral("<ATUALIZA"), [this] { refresh(); });
    cmd.button(QStringLiteral("Command2"), QStringLiteral("<GRAVA"), [this] { store(); });
    cmd.button(QStringLiteral("Command3"), QStringLiteral("IMPRIME"), [this] { print(); });
    cmd.button(QStringLiteral("Command4"), QStringLiteral("VOLTA"), [this] { close(); });
    bar->addStretch();
    // The column order is shared with refresh, which fills the cells in this order, and with pick,
    // which reads columns 0, 1 and 2 by number.
    m_model = new ui::PagedModel({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor"),
                                  QStringLiteral("Novo valor"), QStringLiteral("Imprimir")},
                                 this);
    m_model->setRightAligned({2, 3});
    m_grid = ui::pagedView(this, QStringLiteral("Grid1"), m_model);
    m_grid->setMinimumSize(760, 340);
    m_grid->horizontalHeader()->resizeSection(0, 70);
    m_grid->horizontalHeader()->resizeSection(1, 360);
    m_grid->horizontalHeader()->resizeSection(2, 90);
    m_grid->horizontalHeader()->resizeSection(3, 90);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { pick(i.row()); });
    lay->addWidget(m_grid, 1);
    lay->addWidget(new QLabel(QStringLiteral("Para alterar a tabela de um duplo clique sobre o item."), this));
    auto* form = new QGridLayout;
    int col = 0;
    // Puts the caption in row 0 and the widget under it in row 1. col advances in the last
    // statement, so both and the stretch use the same column; the four calls fill columns 0 to 3.
    auto above = [&](const QString& caption, QWidget* w, int stretch) {
        form->addWidget(new QLabel(caption, this), 0, col);
        form->addWidget(w, 1, col);
        form->setColumnStretch(col++, stretch);
    };
    QLineEdit* code = m_f.line(QStringLiteral("n1"), QStringLiteral("Código"));
    // pick is what fills n1 and n2, so the code that store writes to comes from a grid row and
    // cannot be typed.
    code->setReadOnly(true);
    code->setFocusPolicy(Qt::NoFocus);
    above(QStringLiteral("Código"), code, 1);
    QLineEdit* description = m_f.line(QStringLiteral("n2"), QStringLiteral("Descrição"));
    description->setReadOnly(true);
    description->setFocusPolicy(Qt::NoFocus);
    above(QStringLiteral("Descrição"), description, 4);
    QLineEdit* value = m_f.decimal(QStringLiteral("n3"), QStringLiteral("Valor"));
    ui::setEmptyText(value, QString());
    above(QStringLiteral("Valor"), value, 1);
    QComboBox* print = m_f.combo(QStringLiteral("n4"), QStringLiteral("Imprimir"), false,
                                 {QStringLiteral("SIM"), QStringLiteral("NÃO")});
    // The flag offers "SIM" each time it is reached.
    ui::onEnter(print, [print] { print->setCurrentText(QStringLiteral("SIM")); });
    above(QStringLiteral("Imprimir"), print, 1);
    lay->addLayout(form);
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    ui::centreOnShow(this);
    // Comes after the fields and the model are built, because refresh writes to n3 and to m_model.
    refresh();
}

// n3 is reset before the read, so that happens even when the read fails; the grid then keeps its
// earlier rows.
void KITABE::refresh()
{
    m_f.setText(QStringLiteral("n3"), QStringLiteral("0,00"));
    const auto rows = priceTableRows();
    if (!ui::said(rows, windowTitle())) return;
    QList<QStringList> shown;
    for (const PriceBaseItem& it : *rows)
        shown << QStringList{it.code, it.description, fmt::money(it.value), fmt::money(it.newValue), it.print};
    m_model->setRows(shown);
}

// Starts n3 from column 2, the current value, not from column 3, the new one. n4 is not copied
// from the row, since reaching it sets "SIM" anyway. The row needs no range check: Qt emits
// doubleClicked for valid indexes only.
void KITABE::pick(int row)
{
    m_f.setText(QStringLiteral("n1"), m_model->cell(row, 0));
    m_f.setText(QStringLiteral("n2"), m_model->cell(row, 1));
    m_f.setText(QStringLiteral("n3"), m_model->cell(row, 2));
    m_f.widget(QStringLiteral("n3"))->setFocus();
    ui::settle(this);
}

// Checks the value, then the flag, then the code. A missing value or flag just moves the focus to
// its field, while a missing code needs a message because n1 takes no focus.
void KITABE::store()
{
    if (m_f.text(QStringLiteral("n3")).trimmed().isEmpty()) {
        m_f.widget(QStringLiteral("n3"))->setFocus();
        return;
    }
    if (m_f.text(QStringLiteral("n4")).isEmpty()) {
        m_f.widget(QStringLiteral("n4"))->setFocus();
        return;
    }
    if (m_f.text(QStringLiteral("n1")).isEmpty()) {
        // Nothing chosen: storing would change no row and still say it was done.
        ui::prompter().message(QStringLiteral("Para alterar a tabela de um duplo clique sobre o item."),
                               ui::Icon::Information, windowTitle());
        return;
    }
    ui::Reading r;
    const Money value = m_f.money(r, QStringLiteral("n3"));
    // The test for an empty n3 does not prove that its text is an amount; a failed reading is
    // caught here, before anything is stored.
    if (!r) return;
    const db::Result done = storePriceTableItem(m_f.text(QStringLiteral("n1")), value, m_f.text(QStringLiteral("n4")));
    if (!done) {
        ui::prompter().message(done.message, ui::Icon::Critical, windowTitle());
        return;
    }
    // A failed write has returned above, so the form is settled only once the change is stored.
    ui::settle(this);
    ui::prompter().message(QStringLiteral("Operação realizada."), ui::Icon::Information, windowTitle());
}

void KITABE::print()
{
    report::Request req;
    req.layout = QStringLiteral("BS");
    req.file = kPriceBaseFile;
    req.table = QStringLiteral("bs");
    // The report selects on PS in the file, not on the grid or the fields, so a flag changed in n4
    // counts only after store.
    req.formula = report::equalityFormula(QStringLiteral("BS"), QStringLiteral("PS"), QStringLiteral("SIM"));
    req.output = report::Output::ChoosePrinter;
    req.title = windowTitle();
    const db::Result r = report::run(req);
    if (!r) ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
}

} // namespace orders
