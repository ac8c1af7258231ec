/*
 * Lists rows of the price base in a paged grid and turns the chosen one into a budget line for
 * whoever listens to lineChosen. The typed name and the picked group both feed showRows, so the
 * last one used replaces the other's filter instead of narrowing it. Enter in the group moves to
 * the grid, and Enter in the grid emits the line and closes. The margin is read at that last step,
 * so setMargin must be called before the user chooses.
 */
#include "orders/ui/kitpe.h"

#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orders {

kitpe::kitpe(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Pesquisa -> Base de dados"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    int row = 0;
    const QString nameCaption = QStringLiteral("DIGITE O NOME DESEJADO (O MAIS PRÓXIMO POSSÍVEL) E TECLE [ENTER]:");
    form->addWidget(new QLabel(nameCaption, this), row++, 0, 1, 2);
    QLineEdit* name = m_f.line(QStringLiteral("NOME"), nameCaption);
    form->addWidget(name, row++, 0, 1, 2);
    QComboBox* group = m_f.combo(QStringLiteral("E26"), QStringLiteral("GRUPO:"));
    group->setMinimumWidth(120);
    form->addWidget(new QLabel(QStringLiteral("GRUPO:"), this), row, 0);
    form->addWidget(group, row++, 1, Qt::AlignLeft);
    lay->addLayout(form);
    m_model = new ui::PagedModel({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Custo       ")}, this);
    m_model->setRightAligned({2});
    m_grid = ui::pagedView(this, QStringLiteral("DBGrid1"), m_model);
    m_grid->setMinimumSize(640, 360);
    m_grid->horizontalHeader()->resizeSection(0, 80);
    m_grid->horizontalHeader()->resizeSection(1, 420);
    ui::setEnterStop(m_grid);
    lay->addWidget(m_grid, 1);
    auto* bar = new QHBoxLayout;
    lay->addLayout(bar);
    ui::Commands& cmd = ui::commandsOf(this);
    cmd.setBar(bar);
    bar->addStretch();
    cmd.button(QStringLiteral("Command1"), QStringLiteral("&TABELA"), [this] { ui::openScreen(QStringLiteral("KITABE"), true, this); });
    cmd.button(QStringLiteral("Command2"), QStringLiteral("&VOLTA"), [this] { close(); });

    // Each keystroke searches again. Emptying the field is ignored, so the rows of the last search
    // stay.
    connect(name, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty()) showRows(t);
    });
    ui::onLeave(group, [this, group] {
        if (!group->currentText().isEmpty()) showRows(group->currentText());
    });
    group->installEventFilter(this);
    ui::installFieldBehaviour(this);
    m_grid->installEventFilter(this);
    ui::centreOnShow(this);

    const auto groups = priceBaseGroups();
    // Filling an empty combo selects its first item. The index goes back to -1 so that merely
    // leaving the group does not filter by a group nobody picked.
    if (ui::said(groups, windowTitle())) group->addItems(*groups);
    group->setCurrentIndex(-1);
    showRows(QString());
}

void kitpe::showRows(const QString& contains)
{
    // The filter text is captured by value because the model keeps this function to fetch further
    // pages after showRows has returned.
    m_model->reset(ui::showingFailure([contains](const QStringList* after, int n, QString* e) {
        return priceBasePage(contains, after, n, e);
    }));
    if (m_model->rowCount() > 0) m_grid->setCurrentIndex(m_model->index(0, 2));
}

bool kitpe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return QWidget::eventFilter(watched, event);
    if (watched == m_grid) {
        choose();
        return true;
    }
    if (watched == m_f.widget(QStringLiteral("E26"))) {
        // Enter in the group goes to the grid, on its cost column, after the group's rows show.
        ui::leaveFocusedField(this);
        m_grid->setFocus();
        if (m_model->rowCount() > 0) m_grid->setCurrentIndex(m_model->index(0, 2));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The cost is parsed back from the cell's text. With no current row, or a cost that does not
// parse, nothing is emitted and the search stays open.
void kitpe::choose()
{
    const QModelIndex at = m_grid->currentIndex();
    if (!at.isValid()) return;
    const int r = at.row();
    const auto cost = Money::parse(m_model->cell(r, 2));
    if (!cost) return;
    emit lineChosen(priceBaseBudgetLine(m_model->cell(r, 0), m_model->cell(r, 1), *cost, m_margin));
    close();
}

} // namespace orders
