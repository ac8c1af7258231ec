// The order and budget screens after the save: reversal, deletion and position change of the
// stored document, the customer's purchase history and the tag registry.
#include "orders/ui/documentscreen.h"

#include "common/report/report.h"
#include "common/ui/screens.h"
#include "orders/core/history.h"
#include "orders/core/reversal.h"
#include "orders/screens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace orders {

namespace {
// Failed, like an outcome other than Done and NotFound, gets the critical icon.
ui::Icon iconOf(Acted a)
{
    return a == Acted::Done ? ui::Icon::Information : a == Acted::NotFound ? ui::Icon::Warning : ui::Icon::Critical;
}
} // namespace

void DocumentScreen::addAfterSaveCommands()
{
    if (m_kind.copy == Copy::Orders) m_cmd.add(QStringLiteral("Command27"), QStringLiteral("Estorno"), [this] { reverse(); });
    // The budget's own deletion button name is its position editor's here.
    m_cmd.add(QStringLiteral("Command19"), QStringLiteral("Apaga"), [this] { remove(); });
    m_cmd.key(Qt::Key_F1, [this] { openTags(); });
}

// The editor moves into the new box along with its button, so the caller places the returned
// widget and not the editor.
QWidget* DocumentScreen::positionButtons(QWidget* page, QWidget* editor)
{
    auto* box = new QWidget(page);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(editor);
    auto* change = new QPushButton(m_kind.copy == Copy::Orders ? QStringLiteral("Al&tera") : QStringLiteral("Al&tera "), box);
    change->setObjectName(QStringLiteral("SSCommand9"));
    m_cmd.wire(change, [this] { changeStoredPosition(); });
    row->addWidget(change);
    return box;
}

void DocumentScreen::addHistory(QWidget* page, QGridLayout* form, int row, int rowSpan)
{
    const bool order = m_kind.copy == Copy::Orders;
    auto* buttons = new QHBoxLayout;
    auto* fill = new QPushButton(order ? QStringLiteral("BUSCA HISTÓRICO DE VENDAS POR CLIENTE")
                                       : QStringLiteral("BUSCA HISTÓRICO DE ORÇAMENTOS POR CLIENTE"),
                                 page);
    fill->setObjectName(QStringLiteral("HistoryFill"));
    m_cmd.wire(fill, [this] { fillHistory(); });
    buttons->addWidget(fill);
    if (order) {
        auto* print = new QPushButton(QStringLiteral("IMPRIME HISTÓRICO"), page);
        print->setObjectName(QStringLiteral("Command3"));
        m_cmd.wire(print, [this] { printHistory(); });
        buttons->addWidget(print);
    }
    buttons->addStretch();
    form->addLayout(buttons, row, 2, 1, 3);
    m_history = ui::listGrid(page, QStringLiteral("Grid2"), historyHeadings(m_kind.copy));
    const int widths[] = {1100, 600, 800, 3900, 1200, 2300, 1200};
    // Integer division turns 1100 into 73 and 3900 into 260 pixels. There are seven widths, so the
    // headings must not exceed seven columns.
    for (int c = 0; c < m_history->columnCount(); ++c) m_history->setColumnWidth(c, widths[c] / 15);
    connect(m_history, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { takeFromHistory(r); });
    // The buttons take the first row of the span and the grid the rest: a span of 5 leaves it 4
    // rows, and a span of 1 still gives it one.
    form->addWidget(m_history, row + 1, 2, std::max(rowSpan - 1, 1), 3);
}

// Returns the number that a command may act on, or an empty text once the user has been told why
// not; callers must stop on the empty one.
QString DocumentScreen::actingNumber(const QString& notFound)
{
    // A number only proposed may be another station's document: only one loaded or saved here.
    if (m_storedNumber.isEmpty()) {
        ui::prompter().message(notFound, ui::Icon::Warning, windowTitle());
        return {};
    }
    // The number was edited after the document was loaded, so acting now would touch a document
    // other than the one shown.
    if (documentNumberText(m_f.text(QStringLiteral("NP"))) != m_storedNumber) {
        ui::prompter().message(ui::kNotLoaded, ui::Icon::Warning, windowTitle());
        return {};
    }
    return m_storedNumber;
}

// Runs act with the snapshot the screen holds, so that a document changed elsewhere is reported as
// stale. An empty result means the action didn't go through; a returned one may still be NotFound,
// so callers test for Done before changing the screen's state.
std::optional<ActResult> DocumentScreen::actOnStored(const std::function<ActResult(const db::Snapshot* held)>& act)
{
    ActResult r;
    ui::hourglassCursor();
    const bool acted = ui::actChecked(
        [&] {
            r = act(m_doc.snapshot());
            db::WriteOutcome o;
            o.stale = r.stale;
            // Only Failed counts as a write failure. NotFound passes through and is told below
            // with its own message and icon.
            if (r.outcome == Acted::Failed) o.result = db::Result::failure(r.message);
            return o;
        },
        windowTitle());
    ui::defaultCursor();
    if (!acted) return std::nullopt;
    ui::prompter().message(r.message, iconOf(r.outcome), windowTitle());
    return r;
}

namespace {
// Whether the order as the screen holds it took stock at its save.
bool tookStock(const db::Snapshot& held)
{
    // One line with a nonzero BAIXA and a filled P2 is enough. Text that is no number reads as 0,
    // and a snapshot without lines gives false.
    for (const db::SnapshotRow& l : held.lines.value(QStringLiteral("linhas")))
        if (l.value(QStringLiteral("BAIXA")).toDouble() != 0 && !l.value(QStringLiteral("P2")).trimmed().isEmpty())
            return true;
    return false;
}
} // namespace

void DocumentScreen::reverse()
{
    const QString number = actingNumber(kOrderNotFound);
    if (number.isEmpty()) return;
    // Reversed here already: the number holds no order of this screen.
    if (!m_doc.has()) {
        ui::prompter().message(kOrderNotFound, ui::Icon::Warning, windowTitle());
        return;
    }
    // The stock question appears only when the held order took stock; otherwise the reversal runs
    // with back false.
    const bool back = tookStock(*m_doc.snapshot()) && ui::prompter().yesNo(kAskStockBack, windowTitle()) == ui::Answer::Yes;
    const auto r = actOnStored([&](const db::Snapshot* held) { return reverseOrder(number, back, held); });
    // The screen keeps the document, to be corrected and saved again under its number.
    if (r && r->outcome == Acted::Done) {
        // Copied before clear(), which drops the held snapshot. With that gone, a second reversal
        // stops at the check above.
        m_reversed = *m_doc.snapshot();
        m_doc.clear();
    }
}

void DocumentScreen::remove()
{
    const bool order = m_kind.copy == Copy::Orders;
    const QString number = actingNumber(order ? kOrderNotFound : kBudgetNotFound);
    if (number.isEmpty()) return;
    if (ui::prompter().yesNo(order ? kAskDeleteOrder : kAskDeleteBudget, windowTitle()) != ui::Answer::Yes) return;
    // Unlike reverse(), this goes on without a held snapshot: an order already reversed here can
    // still be deleted, with no stock question and back false.
    const bool back = order && m_doc.has() && tookStock(*m_doc.snapshot()) &&
                      ui::prompter().yesNo(kAskStockBack, windowTitle()) == ui::Answer::Yes;
    const auto r = actOnStored([&](const db::Snapshot* held) {
        return order ? deleteOrder(number, back, held) : deleteBudget(number, held);
    });
    // The screen is cleared only after a deletion that succeeded, so a refused one leaves the
    // document in view.
    if (r && r->outcome == Acted::Done) limpa();
}

void DocumentScreen::changeStoredPosition()
{
    const QString number = actingNumber(kOrderNotFound);
    if (number.isEmpty()) return;
    const QString position = m_f.text(QStringLiteral("A22"));
    const auto r = actOnStored([&](const db::Snapshot* held) { return changePosition(m_kind.copy, number, position, held); });
    // The state after the change becomes the held snapshot. Without this the next command would
    // compare against the old position and find the document stale because of this screen's own
    // change.
    if (r && r->outcome == Acted::Done) m_doc.saved(r->after);
}

void DocumentScreen::fillHistory()
{
    const QString name = m_f.text(QStringLiteral("A1"));
    if (name.trimmed().isEmpty()) {
        ui::prompter().message(kCustomerRequired, ui::Icon::Warning, windowTitle());
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    // Read before the grid is emptied, so a failure keeps the history already shown.
    const auto r = purchaseHistory(m_kind.copy, name);
    if (!ui::said(r, windowTitle())) return;
    m_history->setRowCount(0);
    const auto addRow = [this](const QStringList& cells) {
        const int n = m_history->rowCount();
        m_history->insertRow(n);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (c == 2 || c == 4 || c == 6) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_history->setItem(n, c, item);
        }
    };
    for (const QStringList& cells : r.value.rows) addRow(cells);
    // Orders close with a row that is blank but for the total in column 6, so their headings need
    // at least seven columns. An empty history gets no such row.
    if (m_kind.copy == Copy::Orders && !r.value.rows.isEmpty()) {
        QStringList total(m_history->columnCount());
        total[6] = r.value.total;
        addRow(total);
    }
}

void DocumentScreen::takeFromHistory(int row)
{
    // Column 1 holds the document number. The total row is blank there, so a double click on it
    // empties NP.
    const QTableWidgetItem* item = m_history->item(row, 1);
    m_f.setText(QStringLiteral("NP"), item ? item->text() : QString());
    // focusNextChild() moves on from the widget that has the focus, so NP must take it first.
    m_f.widget(QStringLiteral("NP"))->setFocus();
    // On to "< Busca", which loads it.
    focusNextChild();
}

void DocumentScreen::printHistory()
{
    report::Request r;
    r.layout = kHistoryLayout;
    r.file = kOrderLinesFile;
    r.table = kLinesTable;
    // Selects by the name now in A1, so the print doesn't depend on the history grid having been
    // filled.
    r.formula = report::equalityFormula(kLinesTable, QStringLiteral("A1"), m_f.text(QStringLiteral("A1")));
    r.title = QStringLiteral("Histórico de vendas");
    report::runReport(r, 1);
}

void DocumentScreen::openTags()
{
    QWidget* tags = ui::createScreen(kTagScreen, this);
    if (!tags) return;
    // Copies the number and the customer's name into boxes of the same names; a box the tag screen
    // lacks is skipped.
    for (const char* name : {"NP", "A1"})
        if (auto* box = tags->findChild<QLineEdit*>(QString::fromLatin1(name))) box->setText(m_f.text(QString::fromLatin1(name)));
    ui::showScreen(tags, true);
}

} // namespace orders
