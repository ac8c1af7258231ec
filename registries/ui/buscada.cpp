/*
 * Lists customers by a kind and one of its values, or by return date, and hands the double-clicked
 * one to whoever listens to customerChosen. Leaving the kind box loads the values that go with it;
 * leaving the value box, or pressing the date button, asks for confirmation and runs the query.
 * Both routes meet in fill, which counts first and then lets the paged model read the rows.
 * chooseRow reads the full customer by its code, emits it and only then closes the dialog.
 */
#include "registries/ui/buscada.h"
#include "common/ui/commands.h"
#include "common/ui/leaving.h"
#include "registries/core/customer.h"
#include "registries/core/customer_search.h"

#include "common/dates.h"
#include "common/ui/fields.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace registries {

namespace {
// A few screenfuls: the rest is read as the grid scrolls.
constexpr int kPageSize = 100;
}

BUSCADA::BUSCADA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BUSCADA"));
    setWindowTitle(QStringLiteral("Busca - Cadastro"));
    auto* g = new QGridLayout(this);

    g->addWidget(new QLabel(QStringLiteral("SELECIONE O TIPO:")), 0, 0);
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("A26"));
    g->addWidget(m_kind, 1, 0);
    auto* c17 = new QPushButton(QStringLiteral(">"));
    c17->setObjectName(QStringLiteral("Command17"));
    c17->setMaximumWidth(28);
    g->addWidget(c17, 1, 1);

    g->addWidget(new QLabel(QStringLiteral("SELECIONE A OPÇÃO E TECLE [ENTER]:")), 0, 2);
    m_value = new QComboBox;
    m_value->setObjectName(QStringLiteral("A18"));
    m_value->setMinimumContentsLength(20);
    g->addWidget(m_value, 1, 2);
    auto* c1 = new QPushButton(QStringLiteral(">"));
    c1->setObjectName(QStringLiteral("Command1"));
    c1->setMaximumWidth(28);
    g->addWidget(c1, 1, 3);

    g->addWidget(new QLabel(QStringLiteral("POR DT.RETORNO:")), 0, 4);
    m_date = new QLineEdit;
    m_date->setObjectName(QStringLiteral("A3"));
    m_date->setMaximumWidth(100);
    g->addWidget(m_date, 1, 4);
    auto* c2 = new QPushButton(QStringLiteral(">"));
    c2->setObjectName(QStringLiteral("Command2"));
    c2->setMaximumWidth(28);
    g->addWidget(c2, 1, 5);

    g->addWidget(new QLabel(QStringLiteral("TOTAL:")), 0, 6);
    m_total = new QLineEdit(QStringLiteral("0000"));
    m_total->setObjectName(QStringLiteral("NN"));
    m_total->setReadOnly(true);
    m_total->setFocusPolicy(Qt::NoFocus);
    m_total->setMaximumWidth(70);
    g->addWidget(m_total, 1, 6);

    // Rows are read as they are shown: "TODOS" may list a whole registry.
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_rows = new ui::PagedModel({"Nome/Razão Social", "Apelido/Nome Fantasia", "Telefone", "Cidade", "Código"}, m_grid);
    m_grid->setModel(m_rows);
    // Twips of the old grid at 15 per pixel.
    const int widths[] = {4500, 3500, 1300, 2500, 800};
    // Integer division drops the fraction: 4500 gives 300 pixels, 3500 gives 233.
    for (int i = 0; i < 5; ++i) m_grid->setColumnWidth(i, widths[i] / 15);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    g->addWidget(m_grid, 2, 0, 1, 8);
    g->addWidget(new QLabel(QStringLiteral("Para consultar mais informações, de um duplo clique sobre o nome desejado.")), 3, 0, 1, 6);

    m_ws = new QLineEdit;
    m_ws->setObjectName(QStringLiteral("ws"));
    m_ws->hide();
    auto* back = new QPushButton(QStringLiteral("&Volta"));
    back->setObjectName(QStringLiteral("SSCommand8"));
    g->addWidget(back, 3, 7);
    g->setColumnStretch(2, 1);

    m_kind->addItems(customerQueryKinds());
    // No kind is selected at the start, so the combo does not open on its first entry as if the
    // user had chosen it.
    m_kind->setCurrentIndex(-1);
    ui::commandsOf(this).wire(c17, [this] { kindLeft(); });
    ui::commandsOf(this).wire(c1, [this] { valueLeft(); });
    ui::commandsOf(this).wire(c2, [this] { queryByDate(); });
    ui::commandsOf(this).wire(back, [this] { reject(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { chooseRow(i.row()); });
    // The header row holds no customer: a double-click there just closes.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int) { chooseRow(-1); });

    m_kind->installEventFilter(this);
    m_value->installEventFilter(this);
    m_date->installEventFilter(this);
    ui::installFieldBehaviour(this);
    ui::periodBox(m_date);
    resize(1000, 560);
    ui::defaultCursor();
}

// Drives the query from focus changes. The event is passed on to QDialog in each case, so the
// boxes still handle their own focus. The ">" buttons call the same kindLeft and valueLeft, so a
// query can be repeated without leaving the box.
bool BUSCADA::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::FocusIn) {
        // Coming back from another window or a list is not entering the field anew.
        if (ui::isLeaving(static_cast<QFocusEvent*>(ev)->reason())) {
            if (obj == m_kind) {
                kindEntered();
                // The popup waits for the next turn of the event loop, when the focus change is
                // complete. The focus is tested again because it may have moved on by then.
                QTimer::singleShot(0, m_kind, [this] { if (m_kind->hasFocus()) m_kind->showPopup(); });
            } else if (obj == m_value) {
                QTimer::singleShot(0, m_value, [this] { if (m_value->hasFocus() && m_value->count()) m_value->showPopup(); });
            } else if (obj == m_date) {
                m_date->setText(dates::today());
            }
        }
    } else if (ui::isLeaving(ev)) {
        if (obj == m_kind) kindLeft();
        else if (obj == m_value) valueLeft();
    }
    return QDialog::eventFilter(obj, ev);
}

void BUSCADA::clearGrid()
{
    m_rows->clear();
    m_total->setText(QStringLiteral("0000"));
}

void BUSCADA::kindEntered()
{
    ui::BusyCursor busy;
    m_value->clear();
    clearGrid();
}

// Fills the value list for the chosen kind. The last entry of customerQueryKinds needs no value,
// so it runs at once and without a question. It is recognised by its position: adding a kind at
// the end of that list changes which one runs directly.
void BUSCADA::kindLeft()
{
    const QString kind = m_kind->currentText();
    m_value->clear();
    if (kind == customerQueryKinds().last()) {
        fill(kind, QString(), false);
        return;
    }
    m_value->addItems(customerQueryValues(kind));
    m_value->setCurrentIndex(-1);
}

void BUSCADA::valueLeft()
{
    if (ui::prompter().yesNo(QStringLiteral("Confirma consulta?")) != ui::Answer::Yes) return;
    fill(m_kind->currentText(), m_value->currentText(), false);
}

void BUSCADA::queryByDate()
{
    if (ui::prompter().yesNo(QStringLiteral("Confirma consulta por data?")) != ui::Answer::Yes) return;
    // A date that does not read is replaced by today's in the box itself, so the date queried is
    // the one shown.
    if (!dates::fromDisplay(m_date->text()).isValid()) m_date->setText(dates::today());
    fill(QString(), m_date->text(), true);
}

// Runs either query. A missing count means the read failed and its error is shown, while a count
// of zero is a good answer and gives an empty grid. The grid is cleared first, so a failure leaves
// no rows of the previous query behind.
void BUSCADA::fill(const QString& kind, const QString& value, bool byDate)
{
    ui::BusyCursor busy;
    clearGrid();
    QString error;
    const QDate day = dates::fromDisplay(value);
    const auto count = byDate ? customerQueryByReturnDateCount(day, &error) : customerQueryCount(kind, value, &error);
    if (!count) {
        ui::prompter().message(error, ui::Icon::Critical);
        return;
    }
    // The reader holds copies of the query's values, because the model goes on calling it for
    // further pages after fill has returned.
    m_rows->reset(ui::showingFailure([byDate, day, kind, value](const QStringList* after, int n, QString* e) {
        return byDate ? customerQueryByReturnDatePage(day, after, n, e) : customerQueryPage(kind, value, after, n, e);
    }), kPageSize);
    // The total shows every digit past 9999.
    m_total->setText(QString::number(*count).rightJustified(4, QLatin1Char('0')));
    ui::stripeGrid(m_grid);
}

// Row -1, or a row past the end, closes the dialog without choosing anybody. A customer no longer
// found closes it silently, and a failed read shows its error first.
void BUSCADA::chooseRow(int row)
{
    if (row >= 0 && row < m_rows->rowCount()) {
        // Column 4 is "Código", the key for reading the whole customer; the grid holds just five
        // columns of it.
        m_ws->setText(m_rows->cell(row, 4));
        QString error;
        std::optional<QVariantMap> found;
        {
            // The inner block ends the busy cursor before a message can open.
            ui::BusyCursor busy;
            found = customerByCode(m_ws->text(), &error);
        }
        if (found) emit customerChosen(*found);
        else if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical);
    }
    accept();
}

} // namespace registries
