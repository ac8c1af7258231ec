/*
 * Collects price labels in a stored table and prints them on label sheets. Leaving the code box
 * makes lookUp() fill description and price, then addLabels() checks the fields, stores the labels
 * and shows them as a grid row. The grid and the running total are only a display: printSheet()
 * names a layout and takes nothing from them, and load() fills the grid again from the labels
 * still pending. ETI() stands apart from the table and prints from the code and price on the
 * screen.
 */
#include "products/ui/etique.h"
#include "common/ui/commands.h"

#include "products/core/documentitem.h"
#include "products/core/labels.h"
#include "products/core/product.h"
#include "products/screens.h"

#include "shell/core/company.h"

#include "common/report/report.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/money.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace products {

namespace {
// The object name is more than a tag for the margin boxes: storeMargin() hands it on to say which
// margin is being saved.
QLineEdit* box(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* b = new QLineEdit(text, parent);
    b->setObjectName(name);
    return b;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));
    return b;
}

void selectOnEntry(QLineEdit* b)
{
    // The selection waits for the event loop, because a mouse click that brings the focus goes on
    // to place the cursor and would undo a selection made at once. With the box as context, the
    // timer does nothing if the box is gone by then.
    ui::onEnter(b, [b] { QTimer::singleShot(0, b, [b] { b->selectAll(); }); });
}
} // namespace

ETIQUE::ETIQUE(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Buttons, menu words and keys run as commands: the focused field is left first.
    auto* cmd = new ui::Commands(this);
    setObjectName(QStringLiteral("ETIQUE"));
    setWindowTitle(QStringLiteral("Impressão Etiqueta"));
    auto* top = new QVBoxLayout(this);

    auto* title = new QLabel(QStringLiteral("Etiqueta"), this);
    QFont tf = title->font();
    tf.setPointSize(tf.pointSize() + 6);
    tf.setBold(true);
    title->setFont(tf);
    top->addWidget(title);

    auto* form = new QGridLayout;
    m_code = new QComboBox(this);
    m_code->setObjectName(QStringLiteral("E1"));
    m_code->setEditable(true);
    m_code->setInsertPolicy(QComboBox::NoInsert);
    m_code->setMinimumWidth(160);
    m_description = box(this, QStringLiteral("E3"));
    m_price = box(this, QStringLiteral("E22"), QStringLiteral("0,00"));
    ui::moneyBox(m_price);
    m_count = box(this, QStringLiteral("NN"), QStringLiteral("00"));
    // Digits and one decimal comma: the number of labels is the whole part.
    m_count->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*,?[0-9]*")), m_count));
    m_count->setMaximumWidth(70);
    m_price->setMaximumWidth(110);
    // The running total lives in this text alone: addLabels() reads the number back from it, adds
    // to it and writes it again. Being read-only keeps typed text out of that sum.
    m_total = box(this, QStringLiteral("tt"), QStringLiteral("000"));
    m_total->setReadOnly(true);
    m_total->setMaximumWidth(60);
    m_total->setFocusPolicy(Qt::NoFocus);
    // Hidden carrier of the company's name: load() fills it and addLabels() sends it along with
    // the labels.
    m_shop = box(this, QStringLiteral("nome"));
    m_shop->hide();
    auto* add = new QPushButton(QStringLiteral("< LANÇA"), this);
    add->setObjectName(QStringLiteral("Command6"));

    form->addWidget(new QLabel(QStringLiteral("CÓDIGO DO PRODUTO:(+)"), this), 0, 0);
    form->addWidget(m_code, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO DO PRODUTO:"), this), 0, 2);
    form->addWidget(m_description, 0, 3, 1, 4);
    form->addWidget(new QLabel(QStringLiteral("VLR. DE VENDA:"), this), 1, 0);
    form->addWidget(m_price, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("NR.ETIQ.:"), this), 1, 2);
    form->addWidget(m_count, 1, 3);
    form->addWidget(add, 1, 4);
    form->addWidget(m_total, 1, 5);
    form->setColumnStretch(3, 1);
    top->addLayout(form);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_grid = ui::listGrid(this, QStringLiteral("Grid1"),
                          {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor"), QStringLiteral("Quant.")});
    m_grid->setColumnWidth(0, 120);
    m_grid->setColumnWidth(1, 200);
    m_grid->setColumnWidth(2, 70);
    m_grid->setColumnWidth(3, 55);
    m_grid->setMinimumWidth(480);
    m_grid->setWordWrap(false);
    // The list only shows what was launched: Enter goes from the count on to the margins.
    ui::setEnterStop(m_grid, false);
    left->addWidget(m_grid, 1);

    auto* margins = new QGroupBox(QStringLiteral("MARGENS:"), this);
    auto* ml = new QHBoxLayout(margins);
    // The order fixes the meaning of m_margins: 0 is top, 1 is left and 2 is right. load() and
    // printSheet() use these indexes, so names, captions and both methods must change together.
    const QString names[3] = {QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3")};
    const QString captions[3] = {QStringLiteral("TOPO:"), QStringLiteral("ESQUERDA:"), QStringLiteral("DIREITA:")};
    for (int i = 0; i < 3; ++i) {
        m_margins[i] = box(margins, names[i]);
        // Digits only, but an empty box is accepted too; printSheet() then reads it as 0.
        m_margins[i]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_margins[i]));
        m_margins[i]->setMaximumWidth(50);
        ml->addWidget(new QLabel(captions[i], margins));
        ml->addWidget(m_margins[i]);
    }
    ml->addStretch();
    left->addWidget(margins);
    left->addWidget(new QLabel(QStringLiteral("UTILIZE IMPRESSORA JATO DE TINTA OU LASER."), this));
    middle->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* sheet60 = button(this, QStringLiteral("SSCommand7"),
                           QStringLiteral("Imprime > 60 Etiquetas por folha ( 6089 - 16,93 x 44,45 mm) sem cód. barra"));
    auto* bars60 = button(this, QStringLiteral("Command4"),
                          QStringLiteral("Imprime > 60 Etiquetas por folha ( 6089 - 16,93 x 44,45 mm) com cód. barra"));
    auto* sheet30 = button(this, QStringLiteral("Command3"),
                           QStringLiteral("Imprime > 30 Etiquetas por folha ( 6080 - 25,4 x 66,7 mm) sem cód. barra"));
    auto* bars30 = button(this, QStringLiteral("Command5"),
                          QStringLiteral("Imprime > 30 Etiquetas por folha ( 6080 - 25,4 x 66,7 mm) com cód. barra"));
    auto* port = button(this, QStringLiteral("Command2"), QStringLiteral("2 Etiquetas por linha"));
    auto* shipping = button(this, QStringLiteral("Command7"), QStringLiteral("Imprime > Etiqueta para remessa de mercadoria"));
    auto* browse = button(this, QStringLiteral("CommandVer"), QStringLiteral("Ver todas etiquetas"));
    for (QPushButton* b : {sheet60, bars60, sheet30, bars30, port, shipping, browse}) right->addWidget(b);
    right->addStretch();
    auto* bar = new QHBoxLayout;
    auto* clear = new QPushButton(QStringLiteral("&Limpar"), this);
    clear->setObjectName(QStringLiteral("Command1"));
    auto* choose = new QPushButton(QStringLiteral("&Seleciona"), this);
    choose->setObjectName(QStringLiteral("SSCommand1"));
    auto* back = new QPushButton(QStringLiteral("&Volta"), this);
    back->setObjectName(QStringLiteral("SSCommand5"));
    bar->addWidget(clear);
    bar->addWidget(choose);
    bar->addWidget(back);
    right->addLayout(bar);
    middle->addLayout(right);
    top->addLayout(middle, 1);

    // The buttons that F1 brings up. Only the 60-label sheet with bar codes is hidden below, so
    // showing the others again changes nothing.
    m_prints = {port, sheet30, bars60, bars30};
    bars60->hide();  // F1 shows it

    cmd->wire(add, [this] { addLabels(); });
    cmd->wire(clear, [this] { clearLabels(); });
    // The sheet travels as an int because printSheet() is declared that way; it casts the number
    // back to LabelSheet.
    cmd->wire(sheet60, [this] { printSheet(int(LabelSheet::Plain60)); });
    cmd->wire(bars60, [this] { printSheet(int(LabelSheet::Bars60)); });
    cmd->wire(sheet30, [this] { printSheet(int(LabelSheet::Plain30)); });
    cmd->wire(bars30, [this] { printSheet(int(LabelSheet::Bars30)); });
    cmd->wire(port, [this] { ETI(); });
    cmd->wire(shipping, [this] { ui::openScreen(screens::eti2, true, this); });
    cmd->wire(browse, [this] { ui::openScreen(screens::VERETI, true, this); });
    cmd->wire(choose, [] { report::choosePagePrinter(); });
    cmd->wire(back, [this] { close(); });
    cmd->key(Qt::Key_F1, [this] { showAllPrints(); });

    ui::onLeave(m_code, [this] { lookUp(); });
    // Leaving the price blank puts the zero price back. addLabels() applies the same rule itself,
    // so it does not depend on this handler having run.
    ui::onLeave(m_price, [this] {
        if (m_price->text().trimmed().isEmpty()) m_price->setText(QStringLiteral("0,00"));
    });
    selectOnEntry(m_price);
    selectOnEntry(m_count);
    // Each handler keeps its own copy of the pointer, so it saves the box that was left. Margins
    // have no save button: leaving the box is what stores them.
    for (QLineEdit* m : m_margins) ui::onLeave(m, [this, m] { storeMargin(m); });

    ui::installFieldBehaviour(this);
    resize(1100, 560);
    // Comes last, since it writes into the boxes, the grid and the code list created above.
    load();
}

// The company, margin and pending label reads share one error string that is tested only at the
// end. A failed read therefore does not stop the rest of the window from being filled, and the
// user gets one message rather than several.
void ETIQUE::load()
{
    ui::BusyCursor busy;
    QString error;
    m_shop->setText(shell::company(&error).nome);
    const LabelMargins margins = labelMargins(&error);
    m_margins[0]->setText(margins.top);
    m_margins[1]->setText(margins.left);
    m_margins[2]->setText(margins.right);
    m_grid->setRowCount(0);
    // The total starts at zero even when pending labels are listed below, so it counts what was
    // launched since the window opened or was last cleared.
    m_total->setText(QStringLiteral("000"));
    m_count->setText(QStringLiteral("00"));
    m_price->setText(QStringLiteral("0,00"));
    // The code list reads the registry as it is shown.
    m_code->setEditText(QString());
    ui::pagedCombo(m_code, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return codesPage(after, n, e);
                   }),
                   [](const QString& prefix) { return codeStartingWith(prefix); });
    const auto pending = pendingLabels(&error);
    if (pending) {
        // Painting is held back while the rows go in, so a long list is drawn once and not cell by
        // cell. It must be switched on again after the loop, or the grid would stay frozen.
        m_grid->setUpdatesEnabled(false);
        m_grid->setRowCount(int(pending->size()));
        for (int r = 0; r < pending->size(); ++r) {
            const PendingLabel& l = pending->at(r);
            // The quantity stays blank for rows read back from the table; only rows launched in
            // this window show a count.
            const QStringList cells{l.code, l.description, labelPrice(l.price), QString()};
            for (int c = 0; c < 4; ++c) m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
        m_grid->setUpdatesEnabled(true);
    }
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Warning, windowTitle());
}

// Description and price are replaced only when a product is found. A failed read or an unknown
// code leaves both as they stand, so they can also be typed by hand.
void ETIQUE::lookUp()
{
    QString error;
    const auto p = labelProduct(m_code->currentText().trimmed(), &error);
    if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Warning, windowTitle());
        return;
    }
    if (p) {
        m_description->setText(p->description);
        m_price->setText(p->price);
    }
}

// Settles the count and the price first, then checks, then stores, and touches the total and the
// grid last. That order keeps the display from showing labels that were refused or that failed to
// be stored.
void ETIQUE::addLabels()
{
    // The settled count goes back into the box, so the table and the grid row below both take the
    // same text.
    m_count->setText(settledLabelCount(m_count->text()));
    if (m_price->text().trimmed().isEmpty()) m_price->setText(QStringLiteral("0,00"));
    const QString code = m_code->currentText().trimmed();
    // A missing code or description ends the launch without a message; the fields keep what was
    // typed.
    if (code.isEmpty() || m_description->text().isEmpty()) return;
    // The price goes on the label as shown: text that is no number is refused, not printed.
    if (!Money::parse(m_price->text())) {
        ui::prompter().message(QStringLiteral("Valor inválido: VLR. DE VENDA."), ui::Icon::Warning, windowTitle());
        m_price->setFocus();
        return;
    }
    LabelsAdded added;
    {
        // The inner block ends the busy cursor before a failure message can open.
        ui::BusyCursor busy;
        added = addPriceLabels({code, m_description->text(), m_price->text(), m_count->text(), m_shop->text()});
    }
    if (!added.result.ok) {
        ui::prompter().message(added.result.message, ui::Icon::Warning, windowTitle());
        return;
    }
    // With 007 shown and 5 labels added the text becomes 012. Padding never cuts digits, so 998
    // and 5 give 1003.
    m_total->setText(QString::number(m_total->text().toInt() + added.added).rightJustified(3, QLatin1Char('0')));
    // The new row goes below the current one (the first row while none was chosen) and ends the
    // display; the label table keeps every row.
    int current = m_grid->currentRow();
    // With five rows and the second one current, current is 1, the new row is 2 and the grid
    // shrinks to three rows. In an empty grid current stays -1, so the new row is 0.
    if (current < 0 && m_grid->rowCount() > 0) current = 0;
    const int row = current + 1;
    m_grid->setRowCount(row + 1);
    const QStringList cells{code, m_description->text(), labelPrice(m_price->text()), m_count->text()};
    for (int c = 0; c < 4; ++c) m_grid->setItem(row, c, new QTableWidgetItem(cells[c]));
    // Making the new row current lets the next launch go right below it, so launches in sequence
    // build up the list.
    m_grid->setCurrentCell(row, 0);
    // Only the count is reset for the next product. Description and price stay until a lookup or
    // the user changes them.
    m_count->setText(QStringLiteral("00"));
    m_code->setFocus();
}

// The stored table is cleared first. If that fails, the total and the grid are left alone, so the
// screen does not look empty while labels may still be stored.
void ETIQUE::clearLabels()
{
    const db::Result r = clearPriceLabels();
    if (!r.ok) {
        ui::prompter().message(r.message, ui::Icon::Warning, windowTitle());
        return;
    }
    m_total->setText(QStringLiteral("000"));
    m_grid->setRowCount(0);
}

// Takes the number of a LabelSheet value and runs its layout as a preview; nothing is removed from
// the table afterwards, so the same labels can be printed again.
void ETIQUE::printSheet(int sheet)
{
    report::Request r;
    r.layout = sheetLayout(LabelSheet(sheet));
    r.output = report::Output::Preview;
    r.title = windowTitle();
    // Only the plain 30-label sheet takes the margins from the screen; the other sheets run with
    // the request's own values. toInt() gives 0 for an empty box and also for a number too large
    // for an int.
    if (LabelSheet(sheet) == LabelSheet::Plain30) {
        r.marginTop = m_margins[0]->text().toInt();
        r.marginLeft = m_margins[1]->text().toInt();
        r.marginRight = m_margins[2]->text().toInt();
    }
    ui::defaultCursor();
    const db::Result res = report::run(r);
    if (!res.ok) ui::prompter().message(res.message, ui::Icon::Warning, windowTitle());
}

// Uses the code and price boxes directly, so the product need not have been launched, and the
// count box plays no part.
void ETIQUE::ETI()
{
    // Nothing is shown when it cannot print: the document is kept silently.
    report::printDocument(portLabelLine(m_code->currentText().trimmed(), m_price->text()), {}, QStringLiteral("Etiquetas"), true);
}

// The parameter hides the box() helper of the same name inside this method. Its object name, M1,
// M2 or M3, tells the save which margin the text belongs to.
void ETIQUE::storeMargin(QLineEdit* box)
{
    const db::Result r = saveLabelMargin(box->objectName(), box->text());
    if (!r.ok) ui::prompter().message(r.message, ui::Icon::Warning, windowTitle());
}

void ETIQUE::showAllPrints()
{
    for (QPushButton* b : m_prints) b->show();
}

} // namespace products
