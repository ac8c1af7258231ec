/*
 * Builds the tag screen and ties its fields and list to the tag functions of the order core. A
 * document number and customer name reach the fields from openFor, from typing or from a search by
 * tag. The typed tag can then be registered for them, and a double click on a listed tag removes
 * it. The list changes only after the underlying call has succeeded, so a failure leaves the rows
 * as they were.
 */
#include "orders/ui/pedi.h"
#include "common/ui/unsaved.h"

#include "common/ui/screens.h"
#include "orders/core/tags.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders {

PEDI::PEDI(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PEDI"));
    setWindowTitle(QStringLiteral("Controle de Etiquetas"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    int row = 0;
    const QString tip = QStringLiteral("Digite aqui o número do pedido que deseja consultar e tecle ENTER.");
    auto* number = m_f.line(QStringLiteral("NP"), QStringLiteral("Nº DOC."), 8);
    number->setToolTip(tip);
    ui::addFormRow(form, row, this, QStringLiteral("Nº DOC.:"), number);
    ui::addFormRow(form, row, this, QStringLiteral("NOME / RAZÃO SOCIAL:"), m_f.line(QStringLiteral("A1"), QStringLiteral("NOME / RAZÃO SOCIAL")));
    auto* tag = m_f.line(QStringLiteral("A3"), QStringLiteral("Nº ETIQUETA"));
    tag->setToolTip(tip);
    ui::addFormRow(form, row, this, QStringLiteral("Nº ETIQUETA:"), tag);
    outer->addLayout(form);
    auto* bar = new QHBoxLayout;
    m_cmd.setBar(bar);
    m_cmd.add(QStringLiteral("Command1"), QStringLiteral("< GRAVA"), [this] { grava(); });
    m_cmd.add(QStringLiteral("Command2"), QStringLiteral("BUSCA >"), [this] { busca(); });
    m_cmd.add(QStringLiteral("SSCommand5"), QStringLiteral("Fecha"), [this] { close(); });
    m_cmd.key(Qt::Key_Escape, [this] { close(); });
    bar->addStretch();
    outer->addLayout(bar);
    m_list = ui::listGrid(this, QStringLiteral("Grid1"), {QStringLiteral("Nº ETIQUETA")});
    m_list->horizontalHeader()->setStretchLastSection(true);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { m_cmd.run([this, r] { remove(r); }); });
    outer->addWidget(m_list, 1);
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    ui::centreOnShow(this);
    resize(460, 380);
}

void PEDI::openFor(const QString& number, const QString& name)
{
    m_f.setText(QStringLiteral("NP"), number);
    m_f.setText(QStringLiteral("A1"), name);
    // Rows of the earlier document must not stay under the new number. The new document's tags are
    // not read here; busca with an empty tag field lists them by name.
    m_list->setRowCount(0);
}

void PEDI::grava()
{
    const QString tag = m_f.text(QStringLiteral("A3"));
    const db::Result r = registerTag(m_f.text(QStringLiteral("NP")), m_f.text(QStringLiteral("A1")), tag);
    if (!r) {
        // The refusal is recognised by its text: kIdentifySale shows as a warning, and another
        // message shows as a critical error.
        ui::prompter().message(r.message, r.message == kIdentifySale ? ui::Icon::Warning : ui::Icon::Critical, windowTitle());
        return;
    }
    const int n = m_list->rowCount();
    m_list->insertRow(n);
    m_list->setItem(n, 0, new QTableWidgetItem(tag));
    // Only the tag field is emptied and takes the focus again, so several tags can be registered
    // in a row for the same number and name.
    m_f.setText(QStringLiteral("A3"), QString());
    m_f.widget(QStringLiteral("A3"))->setFocus();
    ui::settle(this);
}

void PEDI::busca()
{
    const QString tag = m_f.text(QStringLiteral("A3"));
    // A filled tag field decides the direction: the search goes from the tag to its document and
    // leaves the list alone. Only an empty one leads to the listing by name below.
    if (!tag.isEmpty()) {
        const auto r = tagOwner(tag);
        // A read can succeed without finding an owner; the number and name then keep their text.
        if (!ui::said(r, windowTitle()) || !r.value) return;
        m_f.setText(QStringLiteral("NP"), r.value->number);
        m_f.setText(QStringLiteral("A1"), r.value->name);
        ui::settle(this);
        return;
    }
    const auto r = tagsOf(m_f.text(QStringLiteral("A1")));
    if (!ui::said(r, windowTitle())) return;
    m_list->setRowCount(0);
    for (const QString& t : r.value) {
        const int n = m_list->rowCount();
        m_list->insertRow(n);
        m_list->setItem(n, 0, new QTableWidgetItem(t));
    }
}

void PEDI::remove(int row)
{
    // The text is taken before the call because the row, and its item with it, goes once the
    // removal has succeeded.
    const QString tag = m_list->item(row, 0) ? m_list->item(row, 0)->text() : QString();
    const db::Result r = removeTag(tag);
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
        return;
    }
    m_list->removeRow(row);
}

} // namespace orders
