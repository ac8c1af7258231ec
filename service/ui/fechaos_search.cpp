// The closing screen's search and history tabs: the order list with its searches, the machine
// history of a serial number and the export of the closed orders to the shop's site.
#include "service/ui/fechaos.h"

#include "common/ui/document.h"
#include "common/ui/helpers.h"
#include "common/ui/pagedmodel.h"
#include "products/core/webshop.h"
#include "service/core/ordersearch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace service {

namespace {

const QString kCaption = QStringLiteral("Fechamento de Ordem de Serviço");

// A page of rows with its position after the shown columns, so the next page starts after it.
std::optional<QList<QStringList>> pageAfter(const db::Read<QList<QStringList>>& rows, int offset, QString* error)
{
    // A failed read turns into nullopt with its message in error, which ui::showingFailure wraps
    // in the callers. An empty page is a success and comes back as an empty list, so the two must
    // not be merged.
    if (!rows) {
        if (error) *error = rows.error;
        return std::nullopt;
    }
    QList<QStringList> out = rows.value;
    // Positions count from one across pages. With offset 50 the first row of the page gets 51 and
    // a third row 53, and the last row's number is the offset of the page after it.
    for (int i = 0; i < out.size(); ++i) out[i] << QString::number(offset + i + 1);
    return out;
}

// The shown columns take indexes 0 to columns - 1, so the position appended by pageAfter sits at
// index columns. A null last means the first page, offset 0. A row without that extra column would
// also read as 0 and start the list over.
int offsetAfter(const QStringList* last, int columns) { return last ? last->value(columns).toInt() : 0; }

} // namespace

// Copies the search boxes as they stand, whatever the kind; the kind tells the core which of them
// count. Text is filled just for the phone and address searches, each from its own box, and stays
// empty otherwise.
OrderSearch Fechaos::searchOf(OrderSearchKind kind) const
{
    OrderSearch s;
    s.kind = kind;
    s.from = m_f.text(QStringLiteral("I"));
    s.to = m_f.text(QStringLiteral("F"));
    s.dateField = m_f.text(QStringLiteral("Combo3"));
    s.customer = m_f.text(QStringLiteral("Combo1"));
    s.position = m_f.text(QStringLiteral("X1"));
    s.technician = m_f.text(QStringLiteral("Combo2"));
    if (kind == OrderSearchKind::Phone) s.text = m_f.text(QStringLiteral("Text4"));
    if (kind == OrderSearchKind::Address) s.text = m_f.text(QStringLiteral("Text5"));
    return s;
}

void Fechaos::showSearch(const OrderSearch& s)
{
    // Kept before the rows are read, so a search whose read fails is still the one remembered.
    m_lastSearch = s;
    // The cast is unchecked: the view must already hold a ui::PagedModel.
    auto* model = static_cast<ui::PagedModel*>(m_search->model());
    const int columns = orderSearchHeaders().size();
    {
        ui::BusyCursor busy;
        // The search is captured by value because the model can ask for further pages after this
        // method has returned, when the reference s may no longer be valid. Later pages thus
        // follow the search as it was started, even if the boxes have changed since.
        model->reset(ui::showingFailure([s, columns](const QStringList* last, int n, QString* e) {
            const int offset = offsetAfter(last, columns);
            return pageAfter(orderSearchRows(s, offset, n), offset, e);
        }));
    }
    // The typing searches leave the count as it was.
    if (s.kind == OrderSearchKind::Phone || s.kind == OrderSearchKind::Address) return;
    // The count is a query of its own because the model holds pages, not the whole result. If it
    // fails, the failure is said and the label keeps its earlier number.
    const db::Read<int> count = orderSearchCount(s);
    if (!ui::said(count, kCaption)) return;
    m_searchCount->setText(QString::number(count.value));
}

// Turns the kind asked for into the one that runs, depending on which boxes are filled. A
// customer, position or technician search with its box empty ends silently, and each of them asks
// before running. The period, full, phone and address searches ask nothing.
void Fechaos::searchBy(OrderSearchKind kind)
{
    using K = OrderSearchKind;
    const bool customer = !m_f.text(QStringLiteral("Combo1")).isEmpty();
    const bool position = !m_f.text(QStringLiteral("X1")).isEmpty();
    const bool technician = !m_f.text(QStringLiteral("Combo2")).isEmpty();
    switch (kind) {
    case K::Period:
    case K::All:
        break;
    case K::Customer:
        if (!customer || !ui::confirm(QStringLiteral("Buscar por cliente?"))) return;
        break;
    case K::Position:
        if (!position) return;
        if (customer) {
            if (!ui::confirm(QStringLiteral("Buscar por cliente x posição?"))) return;
            // The position search narrows to both boxes when a customer is also chosen. Changing
            // kind here is enough, since searchOf runs after the switch. Answering No ends the
            // search; it does not fall back to position alone.
            kind = K::CustomerPosition;
        } else if (!ui::confirm(QStringLiteral("Buscar por posição?"))) {
            return;
        }
        break;
    case K::Technician:
        if (!technician) return;
        // Two independent questions. With technician and position filled, Yes to both runs both
        // searches and the list ends on the second; No then Yes runs just the combined one.
        if (ui::confirm(QStringLiteral("Buscar por técnico?"))) showSearch(searchOf(K::Technician));
        if (position && ui::confirm(QStringLiteral("Buscar por técnico x posição?")))
            showSearch(searchOf(K::TechnicianPosition));
        // This branch has already shown its results, so it leaves before the common path below,
        // which would search once more.
        return;
    default:
        break;
    }
    const OrderSearch s = searchOf(kind);
    // A period search on neither date does nothing.
    if (kind != K::All && !periodApplies(s)) return;
    showSearch(s);
}

void Fechaos::pickSearched(const QModelIndex& index)
{
    if (!index.isValid()) return;
    const auto* model = static_cast<ui::PagedModel*>(m_search->model());
    // Column 2 of the list carries the order number, so a change in the column order of the search
    // must be followed here. The number is only put in its box on the first tab; this method does
    // not call consult() itself.
    m_f.setText(QStringLiteral("CODIGO"), model->cell(index.row(), 2));
    m_tabs->setCurrentIndex(0);
    m_f.widget(QStringLiteral("CODIGO"))->setFocus();
}

void Fechaos::fillSearchCustomers()
{
    ui::pagedCombo(
        m_f.comboBox(QStringLiteral("Combo1")),
        ui::showingFailure([](const QStringList* last, int n, QString* e) -> std::optional<QList<QStringList>> {
            // Each row has one shown column, the name, so its position is at index 1. If the last
            // row loaded is the 20th name, the next page starts at offset 20 and its first row is
            // numbered 21.
            const int offset = offsetAfter(last, 1);
            const db::Read<QStringList> names = orderCustomers(offset, n);
            if (!names) {
                if (e) *e = names.error;
                return std::nullopt;
            }
            QList<QStringList> rows;
            for (int i = 0; i < names->size(); ++i) rows << QStringList{names->at(i), QString::number(offset + i + 1)};
            return rows;
        }),
        [](const QString& prefix) { return firstOrderCustomer(prefix); });
}

void Fechaos::showHistory()
{
    ui::BusyCursor busy;
    // Everything is emptied before the read. With no serial typed or a failed read,
    // m_historySerial stays empty, and storing or erasing is then refused for any serial typed.
    m_f.setText(QStringLiteral("T20"), QString());
    m_historySerial.clear();
    m_historyLoaded.clear();
    const QString serial = m_f.text(QStringLiteral("Text2"));
    if (serial.isEmpty()) return;
    const db::Read<QString> history = machineHistory(serial);
    if (!ui::said(history, kCaption)) return;
    m_f.setText(QStringLiteral("T20"), history.value);
    // Serial and text are set together after a good read: the serial tells which machine the box
    // belongs to, and the text is what a later save or deletion is checked against.
    m_historySerial = serial;
    m_historyLoaded = history.value;
}

void Fechaos::storeHistory()
{
    const QString serial = m_f.text(QStringLiteral("Text2"));
    if (serial.isEmpty()) {
        ui::prompter().message(QStringLiteral("Digite o Número de Série que deseja alterar o histórico."),
                               ui::Icon::None, kCaption);
        m_f.widget(QStringLiteral("Text2"))->setFocus();
        return;
    }
    // The history written over is the one shown, never one another station stored meanwhile.
    if (serial != m_historySerial) {
        ui::prompter().message(ui::kNotLoaded, ui::Icon::Warning, kCaption);
        return;
    }
    const QString typed = m_f.text(QStringLiteral("T20"));
    // The text last read goes along with the typed one, so the store can tell whether the history
    // changed in between. The busy cursor lives inside the callback and is gone before
    // ui::saveChecked shows anything.
    const bool written = ui::saveChecked(
        [&](bool overwrite) {
            ui::BusyCursor busy;
            return storeMachineHistory(serial, typed, m_historyLoaded, overwrite);
        },
        kCaption);
    if (!written) return;
    // The stored text becomes the new base; without this a second save in a row would be compared
    // with the text from before the first.
    m_historyLoaded = typed;
    ui::prompter().message(QStringLiteral("Alteração registrada com sucesso."), ui::Icon::None, kCaption);
}

void Fechaos::eraseHistory()
{
    const QString serial = m_f.text(QStringLiteral("Text2"));
    if (serial.isEmpty()) {
        ui::prompter().message(QStringLiteral("Digite o Número de Série que deseja apagar."), ui::Icon::None, kCaption);
        m_f.widget(QStringLiteral("Text2"))->setFocus();
        return;
    }
    if (serial != m_historySerial) {
        ui::prompter().message(ui::kNotLoaded, ui::Icon::Warning, kCaption);
        return;
    }
    // The question comes after both checks, so it is not put for a deletion that would be refused
    // anyway.
    if (!ui::confirm(QStringLiteral("Deseja realmente apagar o histórico destá máquina?"))) return;
    HistoryDeleted deleted;
    const bool done = ui::actChecked(
        [&] {
            ui::BusyCursor busy;
            // The whole result is kept outside the callback because ui::actChecked receives just
            // the outcome, while the lines below also need to know whether a history existed.
            deleted = deleteMachineHistory(serial, m_historyLoaded);
            return deleted.outcome;
        },
        kCaption);
    // When there was no history to delete, the method ends without the success message and leaves
    // the boxes and the loaded state as they are.
    if (!done || !deleted.existed) return;
    m_historySerial.clear();
    m_historyLoaded.clear();
    ui::prompter().message(QStringLiteral("Exlusão de histórico realizado com sucesso."), ui::Icon::None, kCaption);
    m_f.setText(QStringLiteral("T20"), QString());
    m_f.setText(QStringLiteral("Text2"), QString());
    m_f.widget(QStringLiteral("Text2"))->setFocus();
}

void Fechaos::exportToSite()
{
    const QString address = m_f.text(QStringLiteral("SITE"));
    // The same address serves for the export and for building the page to open. The export itself
    // runs inside the callback, so ui::exportThenOpen decides when it starts.
    ui::exportThenOpen(address, products::sitePage(address, products::kSiteProductPage),
                       [] { return db::Result(exportOrdersToSite()); }, kCaption);
}

} // namespace service
