/*
 * Copies a budget, a kit budget or a consignment onto the order screen. conversionRow() pairs a
 * number box and a button with a conversion function for each source; a click converts the typed
 * number and passes the result to showConverted(), which fills fields, lines and totals. Budgets
 * then get their own commission and customer checks, while other documents go through nameLeft().
 */
#include "orders/ui/conversions.h"
#include "orders/ui/documentscreen.h"

#include "orders/core/conversions.h"
#include "orders/core/opening.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace orders {

// The boxes and buttons belong to the screen, but the layout is returned without a parent, so the
// caller has to place it.
QLayout* conversionRow(DocumentScreen* screen)
{
    auto* row = new QHBoxLayout;
    using Convert = db::Read<ConvertedDocument> (*)(const QString&);
    struct Source {
        const char* caption;
        const char* box;
        const char* button;
        bool digits;
        Convert convert;
    };
    // Command12 is the order screen's " Lança": the kit budget's button takes its own name.
    const Source sources[] = {{"BUSCA/ORÇAM.", "nro", "Command11", true, &budgetIntoOrder},
                              {"BUSCA/ORÇAM.2", "Text1", "Command12K", true, &kitBudgetIntoOrder},
                              {"BUSCA/CONSIG.", "Text2", "Command13", false, &consignmentIntoOrder}};
    for (const Source& s : sources) {
        row->addWidget(new QLabel(QString::fromUtf8(s.caption), screen));
        auto* box = new QLineEdit(screen);
        box->setObjectName(QString::fromLatin1(s.box));
        box->setMaximumWidth(70);
        // The pattern also accepts an empty box, so the conversion can be called with no number.
        if (s.digits) box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), box));
        row->addWidget(box);
        auto* b = new QPushButton(QStringLiteral("<<"), screen);
        b->setObjectName(QString::fromLatin1(s.button));
        b->setMaximumWidth(36);
        row->addWidget(b);
        // Copied out because the table is local and is gone by the time the button is clicked.
        const Convert convert = s.convert;
        ui::commandsOf(screen).wire(b, [screen, box, convert] {
            const auto r = convert(box->text());
            if (!ui::said(r, screen->windowTitle())) return;
            box->setText(r->number);
            screen->showConverted(*r);
        });
    }
    row->addStretch();
    return row;
}

void DocumentScreen::showConverted(const ConvertedDocument& c)
{
    limpa1();
    m_tabs->setCurrentIndex(0);
    if (c.found) {
        for (auto it = c.fields.begin(); it != c.fields.end(); ++it) {
            // A converted document may carry fields that this screen lacks; they are passed over.
            if (!m_f.has(it.key())) continue;
            // On a box that can't be edited, setCurrentText() selects a matching item, and a value
            // outside its list changes nothing.
            if (auto* combo = qobject_cast<QComboBox*>(m_f.widget(it.key())); combo && !combo->isEditable())
                combo->setCurrentText(it.value());
            else
                m_f.setText(it.key(), it.value());
        }
        m_body.lines = c.lines;
        // Read after the fields are written, so the totals start from the converted document's
        // values before the items are recounted.
        m_body.totals = totalsOnScreen();
        recountItems(m_body);
        m_f.setText(QStringLiteral("PC"), m_body.totals.pieces);
        m_f.setText(QStringLiteral("TL"), m_body.totals.items);
        showLines();
    }
    if (!c.budgetChecks) {
        nameLeft();
        return;
    }
    if (!c.found) return;
    const QString seller = m_f.text(QStringLiteral("A18"));
    if (!seller.trimmed().isEmpty()) {
        // A seller no longer registered leaves the budget's own percentage.
        const auto pct = sellerCommission(seller);
        if (!ui::said(pct, windowTitle())) return;
        if (pct.value) m_f.setText(QStringLiteral("A46"), *pct.value);
        // A blank percentage becomes 0 before the totals are read again for the commission.
        if (m_f.text(QStringLiteral("A46")).trimmed().isEmpty()) m_f.setText(QStringLiteral("A46"), QStringLiteral("0"));
        Totals t = totalsOnScreen();
        leaveCommissionPct(t);
        showTotals(t);
    }
    // The budget keeps its own customer block; only the refusal of a blocked customer and the
    // credit warning of the name look-up run.
    const QString name = m_f.text(QStringLiteral("A1"));
    if (name.trimmed().isEmpty()) return;
    const BlockLookUp r = lookUpCustomer(BlockKey::Name, name, m_kind.block);
    if (!r.error.isEmpty()) {
        ui::readFailed(r.error, windowTitle());
        return;
    }
    if (r.blocked) {
        ui::prompter().message(kBlockedCustomer, ui::Icon::Warning, windowTitle());
        // Just the name is cleared; the converted lines and the other fields stay for another
        // customer to be entered.
        m_f.setText(QStringLiteral("A1"), QString());
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    // Without a customer or a stored value the field shows 0,00, and it is written before the
    // credit check runs.
    m_f.setText(QStringLiteral("A32"), r.found ? r.fill.value(QStringLiteral("A32"), QStringLiteral("0,00")) : QStringLiteral("0,00"));
    creditCheckOf(name);
}

} // namespace orders
