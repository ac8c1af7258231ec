#include "registries/ui/people_company.h"
#include "common/ui/screens.h"
#include "common/ui/commands.h"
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
    box->setInsertPolicy(QComboBox::NoInsert);
    auto* search = new QToolButton(owner);
    search->setObjectName(QStringLiteral("Command17"));
    search->setText(QStringLiteral("..."));
    search->setFocusPolicy(Qt::NoFocus);
    QObject::connect(search, &QToolButton::clicked, owner, lookUp);
    ui::onEnter(box, [] { ui::defaultCursor(); });
    ui::onLeave(box, lookUp);
    return {box, search};
}

CompanyScreen::CompanyScreen(const CompanyTable& table, const QString& caption, const QStringList& gridHeaders,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), m_table(table), m_gridHeaders(gridHeaders)
{
    setWindowTitle(caption);
}

QLineEdit* CompanyScreen::lineBox(const QString& name, int maxLength)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    if (maxLength > 0) box->setMaxLength(maxLength);
    return box;
}

QWidget* CompanyScreen::field(const QString& name) const { return findChild<QWidget*>(name); }

QString CompanyScreen::fieldText(const QString& name) const
{
    QWidget* w = field(name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->text();
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    if (auto* te = qobject_cast<QPlainTextEdit*>(w)) return te->toPlainText();
    return {};
}

void CompanyScreen::setFieldText(const QString& name, const QString& text)
{
    QWidget* w = field(name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) le->setText(text);
    else if (auto* cb = qobject_cast<QComboBox*>(w)) cb->setEditText(text);
    else if (auto* te = qobject_cast<QPlainTextEdit*>(w)) te->setPlainText(text);
}

void CompanyScreen::phoneBox(QLineEdit* box)
{
    ui::onLeave(box, [box] { box->setText(formatPhone(box->text())); });
}

void CompanyScreen::documentBox(QLineEdit* box)
{
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z./-]{0,18}")), box));
    ui::onEnter(box, [box] { box->setText(documentChars(box->text())); });
    ui::onLeave(box, [this] { checkDocumentBox(); });
}

void CompanyScreen::checkDocumentBox()
{
    const DocumentCheck c = checkDocument(m_document->text());
    m_document->setText(c.shown);
    m_documentRejected = c.refocus;
    if (c.refocus) QTimer::singleShot(0, m_document, [box = m_document] { box->setFocus(); });
}

bool CompanyScreen::leaveField()
{
    m_documentRejected = false;
    ui::leaveFocusedField(this);
    return !m_documentRejected;
}

void CompanyScreen::addRow(QGridLayout* form, int& row, const QString& caption, QWidget* w, QWidget* extra)
{
    ui::addFormRow(form, row, this, caption, w, extra);
}

void CompanyScreen::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* actions = menu->addMenu(QStringLiteral("&Opções"));
    outer->setMenuBar(menu);

    auto* bar = new QHBoxLayout;
    const auto command = [&](const QString& name, const QString& text, std::function<void()> f) {
        return ui::addCommand(this, bar, actions, name, text, std::move(f));
    };
    command(QStringLiteral("Command16"), QStringLiteral("Grava"), [this] { save(); });
    command(QStringLiteral("Command3"), QStringLiteral("Novo"), [this] { novo(); });
    command(QStringLiteral("Command2"), QStringLiteral("Apaga"), [this] { remove(); });
    addExtraCommands(bar, menu);
    command(QStringLiteral("Command7"), QStringLiteral("Volta"), [this] { close(); });
    bar->addStretch(1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("nr"));
    bar->addWidget(m_count);
    const auto mover = [&](const QString& name, const QString& text, Move m) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, m] { move(m); });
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
        m_code->setText(fmt::pad(m_code->text().toLongLong(), 6));
        BUSCA();
    });
    addRow(form, row, QStringLiteral("CÓDIGO"), m_code);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("A34"));
    m_notes->setProperty("oticaEnterKeepsLine", true);
    m_notes->setTabChangesFocus(true);
    addRow(form, row, QStringLiteral("OBSERVAÇÕES"), m_notes);
    addExtraFields(form, row, 3);

    m_list = ui::listGrid(this, QStringLiteral("Grid2"), m_gridHeaders);
    m_tabs->addTab(m_list, QStringLiteral("Pesquisa"));
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        QTableWidgetItem* it = m_list->item(r, 1);
        if (!it) return;
        m_tabs->setCurrentIndex(0);
        m_name->setEditText(it->text());
        lookUpByName();
        if (QWidget* next = field(QStringLiteral("A3"))) next->setFocus();
    });

    ui::installFieldBehaviour(this);
    m_date->setText(dates::today());
    fillLists();
    showCount();
    ui::centreOnShow(this);
}

void CompanyScreen::fillLists()
{
    const QList<CompanyRow> rows = listCompanies(m_table);
    const QString typed = m_name->currentText();
    m_name->clear();
    m_list->setRowCount(0);
    m_list->setRowCount(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const CompanyRow& r = rows[i];
        m_name->addItem(r.name);
        const QStringList cells{r.code, r.name, r.phone, r.line};
        for (int c = 0; c < m_list->columnCount(); ++c) m_list->setItem(i, c, new QTableWidgetItem(cells.value(c)));
    }
    m_name->setEditText(typed);
}

void CompanyScreen::showCount() { m_count->setText(fmt::pad(countCompanies(m_table), 6)); }

void CompanyScreen::load(const CompanyRecord& r)
{
    for (const QString& f : m_table.fields) setFieldText(f == QLatin1String("A2") ? QStringLiteral("a2") : f, r.value(f));
    m_document->setText(presentDocument(r.value(QStringLiteral("A8"))));
    m_loaded = r;
    reloadContacts();
}

void CompanyScreen::clearRecord()
{
    for (const QString& f : m_table.fields) setFieldText(f == QLatin1String("A2") ? QStringLiteral("a2") : f, {});
    m_loaded.reset();
}

CompanyRecord CompanyScreen::record() const
{
    CompanyRecord r;
    for (const QString& f : m_table.fields) r[f] = fieldText(f == QLatin1String("A2") ? QStringLiteral("a2") : f);
    r[QStringLiteral("A4")] = ui::dateText(m_date);
    r[QStringLiteral("A8")] = documentChars(m_document->text());
    return r;
}

void CompanyScreen::BUSCA()
{
    ui::BusyCursor busy;
    if (auto r = companyByCode(m_table, m_code->text())) load(*r);
    else reloadContacts();
}

void CompanyScreen::lookUpByName()
{
    if (auto r = companyByName(m_table, m_name->currentText())) load(*r);
    else reloadContacts();
}

void CompanyScreen::move(Move m)
{
    const MoveOutcome o = moveFrom(m_table, m_code->text(), m);
    if (o.action == MoveOutcome::Nothing) return;
    if (o.action == MoveOutcome::ReloadContacts) {
        reloadContacts();
        return;
    }
    auto r = companyByCode(m_table, o.code);
    if (!r) {
        reloadContacts();
        return;
    }
    clearRecord();
    load(*r);
}

void CompanyScreen::save()
{
    // Wrong check digits in the document box stop the save, as leaving the box refuses them.
    if (!leaveField()) return;
    if (m_name->currentText().isEmpty()) {
        ui::prompter().message(kNameRequired);
        m_name->setFocus();
        return;
    }
    SaveOutcome o;
    {
        ui::BusyCursor busy;
        o = saveCompany(m_table, record(), contacts(), m_loaded ? &*m_loaded : nullptr);
    }
    if (o.changedMeanwhile) {
        // No keeps the screen as typed and writes nothing.
        if (ui::prompter().yesNoDefaultNo(db::kChangedMeanwhile, windowTitle()) != ui::Answer::Yes) return;
        ui::BusyCursor busy;
        o = saveCompany(m_table, record(), contacts(), nullptr, true);
    }
    if (!o.result) {
        ui::prompter().message(o.result.message, ui::Icon::Critical, windowTitle());
        return;
    }
    m_code->setText(o.code);
    m_loaded = companyByCode(m_table, o.code);
    showCount();
    ui::prompter().message(QStringLiteral(" Operação realizada com  sucesso."), ui::Icon::Information, windowTitle());
}

void CompanyScreen::remove()
{
    leaveField();
    if (m_name->currentText().isEmpty()) {
        ui::prompter().message(kSearchFirst);
        m_name->setFocus();
        return;
    }
    if (ui::prompter().yesNo(kConfirmDelete) != ui::Answer::Yes) return;
    db::Result r;
    {
        ui::BusyCursor busy;
        r = deleteCompany(m_table, m_code->text());
    }
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
        return;
    }
    novo();
}

void CompanyScreen::novo()
{
    m_name->setEditText(QString());
    fillLists();
    m_date->setText(dates::today());
    showCount();
    clearRecord();
    clearContactEntry();
    reloadContacts();
    m_date->setText(dates::today());
    ui::defaultCursor();
    m_name->setFocus();
}

} // namespace registries
