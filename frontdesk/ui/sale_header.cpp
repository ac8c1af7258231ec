/*
 * Lays out the header of the sale in one grid row of captions and widgets. Apart from the entries
 * of the price table box it fills in no data: number, date, clock, sellers and rate are left to
 * the owner, through the public pointers. The grid and the number's own small layout are public
 * too, so more widgets can be added after construction.
 */
#include "frontdesk/ui/sale_header.h"
#include "frontdesk/core/sale.h"

#include "common/ui/fields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace frontdesk {

SaleHeader::SaleHeader(QWidget* parent) : QWidget(parent)
{
    grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto named = [this](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    number = new QLineEdit(this);
    named(number, "NN");
    number->setReadOnly(true);
    number->setFocusPolicy(Qt::NoFocus);
    number->setMinimumWidth(72);
    number->setMaximumWidth(90);
    date = new QLineEdit(this);
    named(date, "D1");
    ui::dateBox(date);
    date->setMinimumWidth(92);
    date->setMaximumWidth(100);
    clock = new QLabel(this);
    named(clock, "HH");
    clock->setMinimumWidth(70);
    seller = new QComboBox(this);
    named(seller, "K12");
    ui::comboTypeAhead(seller);
    seller->setMinimumWidth(220);
    table = new QComboBox(this);
    named(table, "Combo3");
    // The first entry becomes the current one, since Qt selects the first item added to an empty
    // combo.
    table->addItems({kTable1, kTable2, kTable3});
    rate = new QLabel(this);
    named(rate, "DR");
    rate->setMinimumWidth(60);

    int c = 0;
    auto add = [this, &c](const QString& caption, QWidget* w) {
        grid->addWidget(new QLabel(caption, this), 0, c++);
        grid->addWidget(w, 0, c++);
    };
    grid->addWidget(new QLabel(QStringLiteral("Venda número:"), this), 0, c++);
    numberBox = new QHBoxLayout;
    numberBox->setSpacing(2);
    numberBox->addWidget(number);
    grid->addLayout(numberBox, 0, c++);
    add(QStringLiteral("Data:"), date);
    add(QStringLiteral("Hora:"), clock);
    add(QStringLiteral("Vendedor:"), seller);
    add(QStringLiteral("Tabela:"), table);
    add(QStringLiteral("Dólar:"), rate);
    // c is now one past the last widget: two cells for the number and two for each of the five add
    // calls make 12, so the empty column 12 takes the spare width.
    grid->setColumnStretch(c, 1);
}

} // namespace frontdesk
