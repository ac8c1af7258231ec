/*
 * Keeps the registry of natures of operation: a code, a name and a rate, edited through three
 * fields and stored by the functions of the documents core. Leaving the code looks the nature up
 * and fills the other two fields. Each successful change is sent through one shared notifier,
 * which lets other open windows refill their own lists. fillNatureLists() is shared as well, so
 * codes and names are loaded from one read and stand in the same order in both lists.
 */
#include "documents/ui/natu.h"
#include "common/ui/unsaved.h"

#include "common/ui/screens.h"
#include "documents/core/invoice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

namespace documents {

// The static object is created on the first call and lives until the program ends, so emitters and
// listeners share one instance, and nobody may delete the pointer returned.
NatureNotifier* natureNotifier()
{
    static NatureNotifier n;
    return &n;
}

natu::natu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("natu"));
    setWindowTitle(QStringLiteral("Cadastro de Natureza da Operação"));
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_cmd.addMenuBar(outer, bar);
    m_cmd.add(QStringLiteral("SSCommand1"), QStringLiteral("&Inclui"), [this] { inclui(); });
    m_cmd.add(QStringLiteral("SSCommand4"), QStringLiteral("&Altera"), [this] { altera(); });
    m_cmd.add(QStringLiteral("SSCommand5"), QStringLiteral("&Exclui"), [this] { exclui(); });
    m_cmd.add(QStringLiteral("SSCommand8"), QStringLiteral("&Volta"), [this] { close(); });
    bar->addStretch();
    outer->addLayout(bar);

    auto* form = new QGridLayout;
    const auto column = [&](int c, const QString& caption, QWidget* w) {
        form->addWidget(new QLabel(caption, this), 0, c);
        form->addWidget(w, 1, c);
    };
    auto* code = m_f.combo(QStringLiteral("A1"), QStringLiteral("CFOP"));
    code->setMinimumWidth(110);
    column(0, QStringLiteral("CFOP"), code);
    auto* name = m_f.combo(QStringLiteral("NOME"), QStringLiteral("NATUREZA DA OPERAÇÃO"));
    name->setMinimumWidth(380);
    ui::comboTypeAhead(name);
    column(1, QStringLiteral("NATUREZA DA OPERAÇÃO"), name);
    auto* rate = m_f.line(QStringLiteral("IC"), QStringLiteral("ICMS"));
    rate->setMaximumWidth(80);
    column(2, QStringLiteral("ICMS"), rate);
    outer->addLayout(form);
    outer->addStretch();
    ui::onLeave(code, [this] { lookUp(); });
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    ui::centreOnShow(this);
    // The lists are filled first and the fields cleared second: adding items to an empty combo
    // makes the first one current, and clearFields() takes that selection away again.
    refill();
    clearFields();
}

bool fillNatureLists(QComboBox* codes, QComboBox* names, const QString& title)
{
    // The read comes before either list is emptied, so a failure leaves both as they were.
    const auto all = natures();
    if (!ui::said(all, title)) return false;
    // The texts are saved because clear() and the first addItem() would replace them; they are put
    // back after the lists have been filled.
    const QString code = codes->currentText(), name = names->currentText();
    codes->clear();
    names->clear();
    for (const Nature& n : *all) {
        codes->addItem(n.code);
        names->addItem(n.name);
    }
    codes->setCurrentText(code);
    names->setCurrentText(name);
    return true;
}

void natu::refill()
{
    fillNatureLists(m_f.comboBox(QStringLiteral("A1")), m_f.comboBox(QStringLiteral("NOME")), windowTitle());
}

// Leaves the three fields blank with no list entry selected. Settling comes last, after all the
// writes.
void natu::clearFields()
{
    m_f.clear({QStringLiteral("A1"), QStringLiteral("NOME"), QStringLiteral("IC")});
    m_f.comboBox(QStringLiteral("A1"))->setCurrentIndex(-1);
    m_f.comboBox(QStringLiteral("NOME"))->setCurrentIndex(-1);
    m_f.comboBox(QStringLiteral("A1"))->setEditText({});
    m_f.comboBox(QStringLiteral("NOME"))->setEditText({});
    ui::settle(this);
}

// Shows the nature stored under the typed code. An unknown code leaves the name and the rate as
// typed, so a new nature can be entered and then included.
void natu::lookUp()
{
    const QString code = m_f.text(QStringLiteral("A1")).trimmed();
    if (code.isEmpty()) return;
    ui::BusyCursor busy;
    const auto n = natureByCode(code);
    if (!ui::said(n, windowTitle()) || !n.value) return;
    // The stored spelling of the code replaces the typed one.
    m_f.setText(QStringLiteral("A1"), n.value->code);
    m_f.setText(QStringLiteral("NOME"), n.value->name);
    m_f.setText(QStringLiteral("IC"), n.value->rate);
    ui::settle(this);
}

// A blank code does nothing. The result and the added flag are separate: a failed result shows its
// message and keeps the fields for another try, while success is reported and announced only if a
// nature was really added.
void natu::inclui()
{
    if (m_f.text(QStringLiteral("A1")).trimmed().isEmpty()) return;
    bool added = false;
    const db::Result r = includeNature({m_f.text(QStringLiteral("A1")), m_f.text(QStringLiteral("NOME")), m_f.text(QStringLiteral("IC"))},
                                       &added);
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
        return;
    }
    if (added) {
        ui::info(QStringLiteral("Inclusão realizada com sucesso."));
        emit natureNotifier()->changed();
    }
    clearFields();
    refill();
    m_f.widget(QStringLiteral("A1"))->setFocus();
}

// Works like inclui(), but when nothing was altered it returns without a message, and in both
// cases the fields stay on the screen.
void natu::altera()
{
    if (m_f.text(QStringLiteral("A1")).trimmed().isEmpty()) return;
    bool altered = false;
    const db::Result r = alterNature({m_f.text(QStringLiteral("A1")), m_f.text(QStringLiteral("NOME")), m_f.text(QStringLiteral("IC"))},
                                     &altered);
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
        return;
    }
    if (!altered) return;
    ui::settle(this);
    ui::info(QStringLiteral("Alteração realizada com sucesso."));
    emit natureNotifier()->changed();
}

// Deletes by code alone; the name and the rate on the screen play no part. After a result without
// error the fields are emptied and the lists read again, which drops the deleted entry from both.
void natu::exclui()
{
    if (m_f.text(QStringLiteral("A1")).trimmed().isEmpty()) return;
    bool deleted = false;
    const db::Result r = deleteNature(m_f.text(QStringLiteral("A1")), &deleted);
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
        return;
    }
    if (deleted) {
        ui::info(QStringLiteral("Exclusão realizada com sucesso."));
        emit natureNotifier()->changed();
    }
    clearFields();
    refill();
    m_f.widget(QStringLiteral("A1"))->setFocus();
}

} // namespace documents
