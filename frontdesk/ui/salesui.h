#pragma once
// What the two sales screens share: their buttons, grids, totals and period bounds.

#include "common/dates.h"
#include "common/db.h"
#include "common/ui/fields.h"
#include "common/ui/fieldset.h"
#include "common/ui/forms.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "shell/core/company.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>

namespace frontdesk::salesui {

inline const QString kZero = QStringLiteral("0,00");

// A grid over a paged model; the columns listed share the spare width.
inline QTableView* gridView(QWidget* parent, const char* name, ui::PagedModel* model, const QList<int>& stretch = {})
{
    QTableView* g = ui::pagedView(parent, QString::fromLatin1(name), model);
    auto* h = g->horizontalHeader();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int c : stretch) h->setSectionResizeMode(c, QHeaderView::Stretch);
    return g;
}

inline QLabel* total(QWidget* parent, const char* name) { return ui::totalLabel(parent, QString::fromLatin1(name), 120, kZero); }

// Captions and their totals side by side, to the right.
inline QHBoxLayout* totalRow(QWidget* parent, const QList<std::pair<QString, QLabel*>>& items)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (const auto& [text, label] : items) {
        row->addWidget(new QLabel(text, parent));
        row->addWidget(label);
        row->addSpacing(12);
    }
    return row;
}

inline QList<QStringList> rowsOf(const ui::PagedModel* m)
{
    QList<QStringList> out;
    out.reserve(m->rowCount());
    for (int r = 0; r < m->rowCount(); ++r) out << m->row(r);
    return out;
}

// A period bound as the field shows it; a field without a valid date takes `fallback`.
inline QDate boundOf(ui::FieldSet& f, const QString& name, const QDate& fallback)
{
    QDate d = std::as_const(f).date(name);
    if (!d.isValid()) f.setDate(name, d = fallback);
    return d;
}

inline QString companyName() { return shell::company().nome; }

inline void showFailure(const db::Result& r, const QString& caption)
{
    if (!r.ok) ui::prompter().message(r.message, ui::Icon::Critical, caption);
}

// The column headings of the items print (R22V), which both screens fill differently.
inline void setHeadings(QMap<QString, QString>& formulas, const QStringList& headings)
{
    for (int i = 0; i < headings.size(); ++i) formulas[QStringLiteral("H%1").arg(i + 1)] = headings[i];
}

} // namespace frontdesk::salesui
