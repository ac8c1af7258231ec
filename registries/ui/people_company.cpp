/*
 * The shared form of a company registry: it reads one record into its boxes, saves or deletes it
 * and steps to its neighbours. The table's field names also name the boxes, so loading, clearing
 * and collecting a record walk the same list. m_doc remembers the record as it was read; every
 * path that fills or empties the form must keep it in step, because save and remove consult it
 * before they act. A derived class calls build() once it is constructed, and its hooks add boxes
 * and commands along the way.
 */
#include "registries/ui/people_company.h"
#include "common/fold.h"
#include "common/ui/screens.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/forms.h"
#include "common/ui/leaving.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace registries {

NameBox makeNameBox(QWidget* owner, const QString& name, std::function<void()> lookUp)
{
    auto* box = new QComboBox(owner);
    box->setObjectName(name);
    box->setEditable(true);
    // Without this, Enter in the editable list would add the typed text as a new item.
    box->setInsertPolicy(QComboBox::NoInsert);
    auto* search = new QToolButton(owner);
    search->setObjectName(QStringLiteral("Command17"));
    search->setText(QStringLiteral("..."));
    // A click on the button leaves the focus where it is, so it does not by itself take the user
    // out of the name box.
    search->setFocusPolicy(Qt::NoFocus);
    ui::commandsOf(owner).wire(search, lookUp);
    ui::onEnter(box, [] { ui::defaultCursor(); });
    ui::onLeave(box, lookUp);
    return {box, search};
}

// Only a reference to the table is kept, so the table must outlive the screen. The layout waits
// for build(), because virtual calls made from this constructor would not reach the derived
// class's hooks.
CompanyScreen::CompanyScreen(const CompanyTable& table, const QString& caption, const QStringList& gridHeaders,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), m_table(table), m_gridHeaders(gridHeaders)
{
    setWindowTitle(caption);
}

void CompanyScreen::phoneBox(QLineEdit* box)
{
    ui::onLeave(box, [box] { box->setText(formatPhone(box->text())); });
}

void CompanyScreen::documentBox(QLineEdit* box)
{
    // Eighteen characters hold a CNPJ with its punctuation, as in 00.000.000/0000-00.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z./-]{0,18}")), box));
    ui::onEnter(box, [box] { box->setText(documentChars(box->text())); });
    // The check works on m_document rather than on this box, so the member must already point to
    // it, as build() arranges.
    ui::onLeave(box, [this] { checkDocumentBox(); });
}

void CompanyScreen::checkDocumentBox()
{
    const DocumentCheck c = checkDocument(m_document->text());
    m_document->setText(c.shown);
    if (c.refocus) {
        // Wrong check digits stop a command that was leaving the box.
        ui::refuseLeaving();
        // The focus goes back on the next turn of the event loop, once the focus change now under
        // way has finished. With the box as context, the call is dropped if the box is destroyed
        // first.
        QTimer::singleShot(0, m_document, [box = m_document] { box->setFocus(); });
    }
}

void CompanyScreen::addRow(QGridLayout* form, int& row, const QString& caption, QWidget* w, QWidget* extra)
{
    // Only a widget with an object name is declared as a field; one without a name just takes its
    // row on the form.
    if (!w->objectName().isEmpty()) m_f.add(w, w->objectName(), caption);
    ui::addFormRow(form, row, this, caption, w, extra);
}

// Boxes appear in the order of the calls here, so moving an addExtraFields call moves the derived
// class's boxes too. Members such as m_name, m_date and m_code are set on the way, and must all be
// set before fillLists and the commands use them.
void CompanyScreen::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* actions = menu->addMenu(QStringLiteral("&Opções"));
    outer->setMenuBar(menu);

    auto* bar = new QHBoxLayout;
    m_cmd = new ui::Commands(this);
    m_cmd->setBar(bar);
    m_cmd->setMenu(actions);
    m_cmd->add(QStringLiteral("Command16"), QStringLiteral("Grava"), [this] { save(); });
    m_cmd->add(QStringLiteral("Command3"), QStringLiteral("Novo"), [this] { novo(); });
    m_cmd->add(QStringLiteral("Command2"), QStringLiteral("Apaga"), [this] { remove(); });
    addExtraCommands(*m_cmd);
    m_cmd->add(QStringLiteral("Command7"), QStringLiteral("Volta"), [this] { close(); });
    bar->addStretch(1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("nr"));
    bar->addWidget(m_count);
    const auto mover = [&](const QString& name, const QString& text, Move m) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setFocusPolicy(Qt::NoFocus);
        // The move is captured by value, since the parameter m is gone once this helper returns.
        m_cmd->wire(b, [this, m] { move(m); });
        bar->addWidget(b);
    };
    mover(QStringLiteral("Command9"), QStringLiteral("|<"), Move::First);
    mover(QStringLiteral("Command10"), QStringLiteral("<"), Move::Previous);
    mover(QStringLiteral("Command11"), QStringLiteral(">"), Move::Next);
    mover(QStringLiteral("Command12"), QStringLiteral(">|"), Move::Last);
    outer->addLayout(bar);

    m_tabs = new QTabWidget(this);
    outer->addWidget(m_tabs);
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    m_tabs->addTab(ui::scrollingPage(page), QStringLiteral("Cadastro"));
    int row = 0;

    const NameBox name = makeNameBox(this, QStringLiteral("a2"), [this] { lookUpByName(); });
    m_name = name.box;
    addRow(form, row, QStringLiteral("RAZÃO SOCIAL"), m_name, name.search);

    addRow(form, row, QStringLiteral("NOME FANTASIA"), lineBox(QStringLiteral("A3")));
    m_date = lineBox(QStringLiteral("A4"));
    ui::periodBox(m_date);  // never left empty: an invalid date becomes today
    addRow(form, row, QStringLiteral("DT.CADASTRO"), m_date);
    const QStringList phones{QStringLiteral("TELEFONE 1"), QStringLiteral("TELEFONE 2"), QStringLiteral("FAX")};
    for (int i = 0; i < 3; ++i) {
        // The loop makes A5, A6 and A7; for example i = 2 gives A7 under the caption FAX.
        QLineEdit* p = lineBox(QStringLiteral("A%1").arg(5 + i));
        phoneBox(p);
        addRow(form, row, phones[i], p);
    }
    m_document = lineBox(QStringLiteral("A8"));
    documentBox(m_document);
    addRow(form, row, m_documentCaption, m_document);
    addRow(form, row, QStringLiteral("INSC.ESTADUAL"), lineBox(QStringLiteral("A9")));
    addRow(form, row, QStringLiteral("ENDEREÇO"), lineBox(QStringLiteral("A10")));
    addRow(form, row, QStringLiteral("BAIRRO"), lineBox(QStringLiteral("A11")));
    addExtraFields(form, row, 1);
    addRow(form, row, QStringLiteral("CIDADE"), lineBox(QStringLiteral("A14")));
    addRow(form, row, QStringLiteral("UF"), lineBox(QStringLiteral("A15"), 2));
    {
        QLineEdit* cep = lineBox(QStringLiteral("A16"));
        ui::cepBox(cep);
        addRow(form, row, QStringLiteral("CEP"), cep);
    }
    addExtraFields(form, row, 2);
    m_code = lineBox(QStringLiteral("A1"), 6);
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), m_code));
    ui::onEnter(m_code, [] { ui::defaultCursor(); });
    ui::onLeave(m_code, [this] {
        if (m_code->text().isEmpty()) return;
        // Padded before the comparison and the read: a typed 42 becomes 000042, the form in which
        // it is compared with the loaded key.
        m_code->setText(fmt::pad(m_code->text().toLongLong(), 6));
        // The company shown is already this one: nothing to read again.
        if (m_doc.has() && m_doc.key() == m_code->text()) return;
        BUSCA();
    });
    addRow(form, row, QStringLiteral("CÓDIGO"), m_code);
    m_doc.showOn(this, m_code);
    m_notes = m_f.memo(QStringLiteral("A34"));
    addRow(form, row, QStringLiteral("OBSERVAÇÕES"), m_notes);
    addExtraFields(form, row, 3);

    m_list = ui::listGrid(this, QStringLiteral("Grid2"), m_gridHeaders, ui::Stripes::No);
    m_tabs->addTab(m_list, QStringLiteral("Pesquisa"));
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        // Column 1 holds the name, by the order of the cells in fillLists. The name then goes
        // through the same look-up as a typed one.
        QTableWidgetItem* it = m_list->item(r, 1);
        if (!it) return;
        m_tabs->setCurrentIndex(0);
        m_name->setEditText(it->text());
        lookUpByName();
        m_f.widget(QStringLiteral("A3"))->setFocus();
    });

    ui::installFieldBehaviour(this);
    m_date->setText(dates::today());
    fillLists();
    showCount();
    ui::centreOnShow(this);
}

// Refills the name list and the search grid from one listing. When the listing fails, both keep
// their earlier rows, because nothing is cleared before the check.
void CompanyScreen::fillLists()
{
    const auto rows = listCompanies(m_table);
    if (!ui::said(rows, windowTitle())) return;
    // Clearing the list and adding items changes the edit text too, so what was typed is kept here
    // and put back at the end.
    const QString typed = m_name->currentText();
    m_name->clear();
    m_list->setRowCount(0);
    m_list->setRowCount(rows->size());
    for (int i = 0; i < rows->size(); ++i) {
        const CompanyRow& r = rows->at(i);
        m_name->addItem(r.name);
        const QStringList cells{r.code, r.name, r.phone, r.line};
        // The grid's column count decides how many cells are used: with three columns the line is
        // left out, and a fifth column would stay blank.
        for (int c = 0; c < m_list->columnCount(); ++c) m_list->setItem(i, c, new QTableWidgetItem(cells.value(c)));
    }
    m_name->setEditText(typed);
}

void CompanyScreen::showCount() { m_count->setText(fmt::pad(countCompanies(m_table), 6)); }

void CompanyScreen::load(const CompanyDocument& d)
{
    // A field absent from the record gives empty text, so nothing of the company shown before
    // remains in its box.
    for (const QString& f : m_table.fields) m_f.setText(boxName(f), d.record.value(f));
    // Replaces the plain text that the loop may have put in the document box with its presented
    // form.
    m_document->setText(presentDocument(d.record.value(QStringLiteral("A8"))));
    // The caption kept with the snapshot reads like "000042 - NAME"; remove() shows it when asking
    // for confirmation.
    m_doc.loaded(d.snapshot, d.snapshot.key + QStringLiteral(" - ") + d.record.value(QStringLiteral("A2")));
    showContacts(d.contacts);
}

void CompanyScreen::clearRecord(bool keepCode)
{
    for (const QString& f : m_table.fields)
        if (!(keepCode && f == QLatin1String("A1"))) m_f.setText(boxName(f), {});
    showContacts({});
    // The loaded document goes together with the boxes; otherwise a command could act on a company
    // no longer shown.
    m_doc.clear();
}

// Collects the boxes into a record. The date and the document are set again after the loop,
// because their boxes hold display text; both keys are therefore present whatever fields the table
// lists.
CompanyRecord CompanyScreen::record() const
{
    CompanyRecord r;
    for (const QString& f : m_table.fields) r[f] = m_f.text(boxName(f));
    r[QStringLiteral("A4")] = ui::dateText(m_date);
    r[QStringLiteral("A8")] = documentChars(m_document->text());
    return r;
}

// Ends in one of three states: a failed read clears everything but the code, a code not stored
// keeps the boxes, and a stored one fills them. The first two must stay apart, or a failed read
// would pass for a free code.
void CompanyScreen::BUSCA()
{
    const QString code = m_code->text();
    db::Read<std::optional<CompanyDocument>> r;
    {
        ui::BusyCursor busy;
        r = readCompany(m_table, code);
    }
    if (!ui::said(r, windowTitle())) {
        // Nothing of another company stays under a code that could not be read.
        clearRecord(true);
        return;
    }
    if (!r.value) {
        // Not stored: the boxes stay for a new company under this code.
        showContacts({});
        // Records that this code was read and found free, which is what lets save() take it for a
        // new company.
        m_doc.absent(code);
        return;
    }
    load(*r.value);
}

// Looks up the name now in the box. An empty name does nothing, and a name not found leaves the
// boxes and the loaded document untouched.
void CompanyScreen::lookUpByName()
{
    const QString name = m_name->currentText();
    if (name.isEmpty()) return;
    // The company shown already has this name: nothing to read again.
    if (m_doc.has() && fold::same(m_doc.value(QStringLiteral("A2")), name)) return;
    const auto r = readCompanyByName(m_table, name);
    if (!ui::said(r, windowTitle())) {
        clearRecord();
        // clearRecord empties the name box as well, so the typed name is put back for another try.
        m_name->setEditText(name);
        return;
    }
    if (r.value) load(*r.value);
}

// Steps from the code now in the box. The target is read before the form is cleared, so a failed
// read, or a record that is no longer there, leaves the present company on screen.
void CompanyScreen::move(Move m)
{
    const MoveOutcome o = moveFrom(m_table, m_code->text(), m);
    if (o.action != MoveOutcome::Load) return;
    const auto r = readCompany(m_table, o.code);
    if (!ui::said(r, windowTitle())) return;
    if (!r.value) return;
    clearRecord();
    load(*r.value);
}

// Checks the name, then the code, writes, and finally brings the code box, the loaded document and
// the count up to date. An early return leaves the boxes as typed.
void CompanyScreen::save()
{
    if (m_name->currentText().isEmpty()) {
        ui::prompter().message(kNameRequired);
        m_name->setFocus();
        return;
    }
    // A typed code is the loaded company's, or one read as free: never a record that could not be read.
    if (!m_doc.readyForSave(m_code->text(), {}, windowTitle())) return;
    db::WriteOutcome out;
    bool written = false;
    {
        ui::BusyCursor busy;
        // The record and contacts are collected inside the call, so each attempt takes the boxes
        // as they are at that moment.
        written = ui::saveChecked(
            [this](bool overwrite) { return saveCompany(m_table, record(), contacts(), m_doc.snapshot(), overwrite); },
            windowTitle(), &out);
    }
    if (!written) return;
    // The key comes from the outcome of the write, whatever the box held before.
    m_code->setText(out.key);
    // Read back so that the next save or deletion compares with what was just written, not with
    // the earlier snapshot. If that fails, no document counts as loaded.
    const auto stored = readCompany(m_table, out.key);
    if (stored.ok() && stored.value) m_doc.loaded(stored.value->snapshot, out.key + QStringLiteral(" - ") + m_name->currentText());
    else m_doc.clear();
    showCount();
    ui::prompter().message(QStringLiteral(" Operação realizada com  sucesso."), ui::Icon::Information, windowTitle());
}

void CompanyScreen::remove()
{
    if (m_name->currentText().isEmpty() && !m_doc.has()) {
        ui::prompter().message(kSearchFirst);
        m_name->setFocus();
        return;
    }
    if (!m_doc.ready(m_code->text(), {}, kSearchFirst, windowTitle())) return;
    if (!ui::confirmDeletion(m_doc.caption(), windowTitle())) return;
    bool done = false;
    {
        ui::BusyCursor busy;
        // The snapshot is dereferenced here, so the ready() check above has to stay ahead of this
        // call.
        done = ui::actChecked([this] { return deleteCompany(m_table, *m_doc.snapshot()); }, windowTitle());
    }
    if (!done) return;
    novo();
}

void CompanyScreen::novo()
{
    // Emptied before fillLists, which puts back whatever text it finds in the name box.
    m_name->setEditText(QString());
    fillLists();
    showCount();
    clearRecord();
    clearContactEntry();
    // Set after clearRecord, which empties the boxes of the table's fields.
    m_date->setText(dates::today());
    ui::defaultCursor();
    m_name->setFocus();
}

} // namespace registries
