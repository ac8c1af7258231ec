/*
 * Builds the tab where a product's parts are entered, listed and totalled, and where the mode of
 * giving product codes is chosen. A stored composition comes in through load(), and the entry
 * fields become a new part through add(); a double-click on a grid row takes that part out. The
 * part list, the grid rows and the running sum describe the same parts in the same order, so
 * whatever changes one must change the others. Adding and removing work on that list in memory.
 */
#include "products/ui/estoque_fields.h"
#include "products/ui/estoque_tabs.h"
#include "common/ui/commands.h"

#include "products/core/pricechain.h"

#include "common/core/keyfilters.h"
#include "common/format.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace products {

namespace {
// Keeps three decimals even for whole quantities, so 2 is shown with three zeros after the
// separator.
QString quantity3(double q) { return fmt::number(q, QStringLiteral("#,##0.000")); }

// The order of the cells must match the headings given to Grid3 in the constructor, because
// appendRow() fills columns by position.
QStringList gridLine(const Component& c)
{
    return {c.supplier, c.code, c.description, quantity3(c.quantity), c.unit, c.value.toString(), c.lineValue.toString()};
}
} // namespace

// The entry fields are registered in the given field set under their box:: names, so other code
// holding that set reaches them by name. The total and the code mode combo are not registered
// there; the mode is reached through codeMode(), setCodeMode() and codeModeUnread().
CompositionTab::CompositionTab(FieldSet& fields, QWidget* parent) : QWidget(parent), m_fields(fields)
{
    // Its buttons run as commands: the focused field is left first.
    auto* cmd = new ui::Commands(this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("COMPOSIÇÃO DO PRODUTO"), this));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("FORNECEDOR:"), this), 0, 0);
    g->addWidget(fields.combo(this, box::partSupplier, true), 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("CÓDIGO:"), this), 1, 0);
    g->addWidget(fields.combo(this, box::partCode, true), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO:"), this), 1, 2);
    QComboBox* description = fields.combo(this, box::partDescription, true);
    // Measured in the widget's own font, so the room for 24 wide letters follows the font size.
    description->setMinimumWidth(description->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    g->addWidget(description, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("QUANT."), this), 2, 0);
    // Digits and one comma, but left empty when left empty: Lança reads an empty quantity as 1.
    QLineEdit* quantity = fields.box(this, box::partQuantity);
    quantity->setAlignment(Qt::AlignRight);
    // Sends the box's key presses through this tab's eventFilter(), which picks them out by the
    // box's object name.
    quantity->installEventFilter(this);
    g->addWidget(quantity, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("UNIDADE:"), this), 2, 2);
    g->addWidget(fields.combo(this, box::partUnit, true), 2, 3);
    g->addWidget(new QLabel(QStringLiteral("VALOR:"), this), 3, 0);
    g->addWidget(fields.amountBox(this, box::partValue), 3, 1);
    auto* add = commandButton(this, QStringLiteral("Command29"), QStringLiteral("< Lança"));
    cmd->wire(add, [this] { this->add(); });
    g->addWidget(add, 3, 3);
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    m_parts = productGrid(this, QStringLiteral("Grid3"),
                          {"Fornecedor", "Código", "Descrição", "Quant.", "Unidade", "Vlr.Unit.", "Vlr.Total"});
    // Turns back on the last-column stretch that productGrid() switches off.
    m_parts->horizontalHeader()->setStretchLastSection(true);
    // The description takes the room; the unit's column fits its heading and a unit name.
    m_parts->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_parts->setColumnWidth(0, 200);
    m_parts->setColumnWidth(4, m_parts->fontMetrics().horizontalAdvance(QStringLiteral("Unidade")) + 24);
    connect(m_parts, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { remove(r); });
    v->addWidget(m_parts, 1);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    m_total = new QLabel(kZeroAmount, this);
    m_total->setObjectName(QStringLiteral("TG"));
    h->addWidget(m_total);
    h->addStretch();
    h->addWidget(new QLabel(QStringLiteral("CÓDIGO DO PRODUTO:"), this));
    m_codeMode = new QComboBox(this);
    m_codeMode->setObjectName(QStringLiteral("tr"));
    m_codeMode->setEditable(true);
    m_codeMode->setInsertPolicy(QComboBox::NoInsert);
    m_codeMode->addItems({kNoCode, kAutomaticCode});
    h->addWidget(m_codeMode);
    // Both signals come only from the user's own choice or typing, not from setEditText(). Filling
    // the combo in setCodeMode() or codeModeUnread() therefore never counts as a mode given anew.
    connect(m_codeMode, &QComboBox::textActivated, this, [this] { m_storedMode.givenAnew(); });
    connect(m_codeMode->lineEdit(), &QLineEdit::textEdited, this, [this] { m_storedMode.givenAnew(); });
    auto* saveMode = commandButton(this, QStringLiteral("Command1"), QStringLiteral("<"));
    cmd->wire(saveMode, [this] {
        // Leaves without a message when the mode may not be stored; the state behind this comes
        // from wasRead() and givenAnew().
        if (!m_storedMode.mayStore()) return;
        // The namespace is needed: inside this class the plain name finds the member
        // setCodeMode(), which only fills the combo and returns nothing.
        const db::Result r = products::setCodeMode(m_codeMode->currentText());
        if (!r.ok) ui::prompter().message(r.message, ui::Icon::Warning);
    });
    h->addWidget(saveMode);
    v->addLayout(h);
    // Must come after the value box is made, since setText() silently ignores a name that is not
    // registered yet.
    m_fields.setText(box::partValue, kZeroAmount);
}

// Reads into a local list first, so a failed read leaves the parts, rows and total on screen as
// they were. On success *error is not touched, so the caller should pass it in empty.
void CompositionTab::load(const QString& code, QString* error)
{
    // A local text is used because error may be null, and the failure must still stop the load.
    QString failure;
    QList<Component> lines = loadComposition(code, &failure);
    if (!failure.isEmpty()) {
        if (error) *error = failure;
        return;
    }
    m_components = lines;
    m_parts->setRowCount(0);
    // The sum is rebuilt from zero along with the rows; otherwise a second load would add to the
    // previous product's total.
    m_sum = Money();
    for (const Component& c : m_components) {
        appendRow(m_parts, gridLine(c));
        m_sum += c.lineValue;
    }
    m_total->setText(m_components.isEmpty() ? QStringLiteral("0") : m_sum.toString());
}

// Empties the parts but leaves the entry fields and the code mode alone.
void CompositionTab::clear()
{
    m_parts->setRowCount(0);
    m_components.clear();
    m_sum = Money();
    m_total->setText(kZeroAmount);
}

QString CompositionTab::codeMode() const { return m_codeMode->currentText(); }
// Shows a mode that was read from storage and records that the read succeeded. The combo is
// editable, so a text outside its two items can be shown too.
void CompositionTab::setCodeMode(const QString& mode)
{
    m_codeMode->setEditText(mode);
    m_storedMode.wasRead(true);
}

// Used when the mode could not be read: the blank text is then not a stored value, and
// wasRead(false) records that for the save button's check.
void CompositionTab::codeModeUnread()
{
    m_codeMode->setEditText(QString());
    m_storedMode.wasRead(false);
}

// Returns true when the name is one of the three fields handled here, whether or not a part was
// found, and false for any other name.
bool CompositionTab::fieldLeft(const QString& name)
{
    if (name == box::partCode) {
        // A code that finds nothing leaves description, unit and value as typed, so a part that is
        // not registered can still be entered by hand.
        if (const auto c = componentByCode(m_fields.text(name))) {
            m_fields.setText(box::partDescription, c->description);
            m_fields.setText(box::partUnit, c->unit);
            m_fields.setText(box::partValue, c->cost);
        }
        return true;
    }
    if (name == box::partDescription) {
        // The same look-up in the other direction: the description fills in the code, and the
        // supplier is left to the user in both cases.
        if (const auto c = componentByDescription(m_fields.text(name))) {
            m_fields.setText(box::partCode, c->code);
            m_fields.setText(box::partUnit, c->unit);
            m_fields.setText(box::partValue, c->cost);
        }
        return true;
    }
    if (name == box::partValue) {
        // Only a blank value is replaced; other text stays as typed and is judged in add().
        if (m_fields.text(name).trimmed().isEmpty()) m_fields.setText(name, kZeroAmount);
        return true;
    }
    return false;
}

void CompositionTab::add()
{
    const auto c = makeComponent(m_fields.text(box::partSupplier), m_fields.text(box::partCode),
                                 m_fields.text(box::partDescription), m_fields.text(box::partQuantity),
                                 m_fields.text(box::partUnit), m_fields.text(box::partValue));
    // On refusal the fields keep their contents, so the user can correct them and try again.
    if (!c) {
        ui::prompter().message(QStringLiteral("Quantidade ou valor inválido."), ui::Icon::Warning);
        return;
    }
    m_components << *c;
    appendRow(m_parts, gridLine(*c));
    m_sum += *readAmount(m_fields.text(box::partValue)) * c->quantity;
    showTotal();
    m_fields.setText(box::partValue, kZeroAmount);
    m_fields.setText(box::partQuantity, QStringLiteral("0"));
    // Emptied only after the part is in the list and the grid, since the steps above still read
    // the fields.
    for (const QString& n : {box::partSupplier, box::partUnit, box::partCode, box::partDescription})
        m_fields.setText(n, QString());
    m_fields.focus(box::partSupplier);
}

// The grid row number serves directly as the list index. With three parts, removing row 1 moves
// the old row 2 to position 1 in both, so the next double-click still finds its own part.
void CompositionTab::remove(int row)
{
    if (row < 0 || row >= m_components.size()) return;
    // Must come before removeAt(): afterwards the same index names the next part, or none at all.
    m_sum -= m_components[row].lineValue;
    showTotal();
    m_components.removeAt(row);
    m_parts->removeRow(row);
}

void CompositionTab::showTotal() { m_total->setText(m_sum.toString()); }

bool CompositionTab::eventFilter(QObject* obj, QEvent* ev)
{
    // The quantity takes digits and one comma without the amount boxes' leaving rules.
    if (ev->type() == QEvent::KeyPress && obj->objectName() == box::partQuantity) {
        auto* le = static_cast<QLineEdit*>(obj);
        const QString typed = static_cast<QKeyEvent*>(ev)->text();
        // Keys without text, such as the arrows, and control characters other than Backspace skip
        // the filter, so Tab and Enter keep working.
        if (!typed.isEmpty() && (typed[0].unicode() >= 32 || typed[0].unicode() == keys::kBackspace)) {
            // The filter sees the text already in the box, which lets it judge a second comma.
            // Characters beyond ASCII are handed over as 0.
            const int k = keys::decimalKeyFilter(le->text(), typed[0].unicode() < 128 ? typed[0].unicode() : 0);
            if (k == keys::kNone) return true;
            // When the filter answers with a comma for some other key, the comma is inserted by
            // hand and the key press swallowed, or the typed character would go in instead.
            if (k == keys::kComma && typed[0] != ',') {
                le->insert(QStringLiteral(","));
                return true;
            }
        }
    }
    return QWidget::eventFilter(obj, ev);
}

} // namespace products
