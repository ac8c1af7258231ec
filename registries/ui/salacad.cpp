#include "registries/ui/salacad.h"
#include "common/ui/screens.h"
#include "common/ui/leaving.h"
#include "common/ui/commands.h"
#include "common/ui/forms.h"

#include "common/ui/fields.h"
#include "common/ui/prompter.h"
#include "registries/core/suppliers.h"
#include "registries/ui/people_company.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace registries {

SALACAD::SALACAD(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Cadastro -> Funcionários"));
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* actions = menu->addMenu(QStringLiteral("&Opções"));
    outer->setMenuBar(menu);
    auto* bar = new QHBoxLayout;
    const auto command = [&](const QString& name, const QString& caption, std::function<void()> f) {
        ui::addCommand(this, bar, actions, name, caption, std::move(f));
    };
    command(QStringLiteral("Command16"), QStringLiteral("Grava"), [this] { save(); });
    command(QStringLiteral("Command8"), QStringLiteral("Novo"), [this] { limpa(); });
    command(QStringLiteral("Command11"), QStringLiteral("Apaga"), [this] { remove(); });
    command(QStringLiteral("Command7"), QStringLiteral("Volta"), [this] { close(); });
    bar->addStretch(1);
    outer->addLayout(bar);

    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel(QStringLiteral("STATUS:"), this));
    m_status = new QComboBox(this);
    m_status->setObjectName(QStringLiteral("X4"));
    m_status->setEditable(true);
    m_status->setInsertPolicy(QComboBox::NoInsert);
    m_status->addItems({QStringLiteral("ATIVO"), QStringLiteral("BLOQUEADO")});
    statusRow->addWidget(m_status, 1);
    outer->addLayout(statusRow);

    m_tabs = new QTabWidget(this);
    outer->addWidget(m_tabs);
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    m_tabs->addTab(page, QStringLiteral("Cadastro"));
    int row = 0;
    const auto add = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        ui::addFormRow(form, row, this, caption, w, extra);
    };
    const auto box = [&](const QString& name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(name);
        return b;
    };

    const NameBox name = makeNameBox(this, QStringLiteral("X2"), [this] { lookUpByName(); });
    m_name = name.box;
    add(QStringLiteral("NOME DO FUNCIONÁRIO:"), m_name, name.search);

    QLineEdit* commission = box(QStringLiteral("X9"));
    ui::moneyBox(commission, true);
    add(QStringLiteral("COMISSÃO:"), commission, new QLabel(QStringLiteral("(%)"), this));
    m_code = box(QStringLiteral("X1"));
    // Typing stops at four digits; no length cap, which would cut an offered code past 9999
    // into the code of a stored employee.
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), m_code));
    ui::onEnter(m_code, [] { ui::defaultCursor(); });
    ui::onLeave(m_code, [this] { lookUpByCode(); });
    add(QStringLiteral("CÓDIGO:"), m_code);
    add(QStringLiteral("FUNÇÃO:"), box(QStringLiteral("X3")));
    add(QStringLiteral("DEPTO.:"), box(QStringLiteral("X7")));
    add(QStringLiteral("SETOR:"), box(QStringLiteral("X8")));
    QLineEdit* admission = box(QStringLiteral("X10"));
    ui::dateBox(admission);
    add(QStringLiteral("DATA ADMISSÃO:"), admission);
    QLineEdit* salary = box(QStringLiteral("X11"));
    ui::moneyBox(salary);
    add(QStringLiteral("SALÁRIO:"), salary);
    add(QStringLiteral("CARTEIRA DE TRABALHO:"), box(QStringLiteral("X12")));
    add(QStringLiteral("CARTEIRA DE MOTORISTA:"), box(QStringLiteral("X13")));
    add(QStringLiteral("R.G.:"), box(QStringLiteral("X14")));
    add(QStringLiteral("CPF:"), box(QStringLiteral("X15")));
    add(QStringLiteral("ENDEREÇO:"), box(QStringLiteral("X16")));
    add(QStringLiteral("BAIRRO:"), box(QStringLiteral("X17")));
    add(QStringLiteral("CIDADE:"), box(QStringLiteral("X18")));
    auto* state = new QComboBox(this);
    state->setObjectName(QStringLiteral("X19"));
    state->setEditable(true);
    state->setInsertPolicy(QComboBox::NoInsert);
    add(QStringLiteral("UF:"), state);
    add(QStringLiteral("FONE 1:"), box(QStringLiteral("X20")));
    add(QStringLiteral("FONE 2:"), box(QStringLiteral("X21")));

    m_list = ui::listGrid(this, QStringLiteral("Grid1"), {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Status")});
    m_tabs->addTab(m_list, QStringLiteral("Pesquisa"));
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        QTableWidgetItem* it = m_list->item(r, 1);
        if (!it) return;
        m_tabs->setCurrentIndex(0);
        m_name->setEditText(it->text());
        lookUpByName();
        findChild<QWidget*>(QStringLiteral("X9"))->setFocus();
    });

    // Kept in the record but never shown.
    for (const QString& hidden : {QStringLiteral("X5"), QStringLiteral("X6")}) {
        QLineEdit* b = box(hidden);
        b->hide();
    }

    ui::installFieldBehaviour(this);
    setText(QStringLiteral("X9"), QStringLiteral("0,00"));
    setText(QStringLiteral("X11"), QStringLiteral("0,00"));
    m_status->setEditText(QStringLiteral("ATIVO"));
    offerNextCode();
    fillLists(EmployeeOrder::ByName);
    ui::centreOnShow(this);
}

QString SALACAD::text(const QString& name) const
{
    QWidget* w = findChild<QWidget*>(name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->text();
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    return {};
}

void SALACAD::setText(const QString& name, const QString& value)
{
    QWidget* w = findChild<QWidget*>(name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) le->setText(value);
    else if (auto* cb = qobject_cast<QComboBox*>(w)) cb->setEditText(value);
}

void SALACAD::offerNextCode()
{
    m_offeredCode = nextEmployeeCode();
    m_code->setText(m_offeredCode);
}

void SALACAD::fillLists(EmployeeOrder order)
{
    const QList<EmployeeRow> rows = listEmployees(order);
    const QString typed = m_name->currentText();
    m_name->clear();
    m_list->setRowCount(0);
    m_list->setRowCount(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        m_name->addItem(rows[i].name);
        m_list->setItem(i, 0, new QTableWidgetItem(rows[i].code));
        m_list->setItem(i, 1, new QTableWidgetItem(rows[i].name));
        m_list->setItem(i, 2, new QTableWidgetItem(rows[i].status));
    }
    m_name->setEditText(typed);
}

void SALACAD::load(const EmployeeRecord& r, bool withName)
{
    m_offeredCode.clear();  // a stored employee: a save edits it
    m_loaded = r;
    for (const QString& f : employeeFields()) {
        if (f == QLatin1String("X2") && !withName) continue;
        setText(f, r.value(f));
    }
}

void SALACAD::lookUpByName()
{
    if (auto r = employeeByName(m_name->currentText())) load(*r, false);
}

void SALACAD::lookUpByCode()
{
    m_code->setText(employeeCodeText(m_code->text()));
    if (auto r = employeeByCode(m_code->text())) load(*r, true);
}

void SALACAD::limpa()
{
    for (const QString& f : employeeFields()) setText(f, {});
    m_loaded.reset();
    setText(QStringLiteral("X9"), QStringLiteral("0,00"));
    setText(QStringLiteral("X11"), QStringLiteral("0,00"));
    m_status->setEditText(QStringLiteral("ATIVO"));
    offerNextCode();
    fillLists(EmployeeOrder::ByCode);
    m_name->setFocus();
}

void SALACAD::save()
{
    ui::leaveFocusedField(this);
    QLineEdit* commission = findChild<QLineEdit*>(QStringLiteral("X9"));
    if (commission->text().isEmpty()) commission->setText(QStringLiteral("0"));
    if (m_name->currentText().isEmpty()) {
        ui::prompter().message(kEmployeeNameRequired);
        m_name->setFocus();
        return;
    }
    EmployeeRecord r;
    for (const QString& f : employeeFields()) r[f] = text(f);
    r[QStringLiteral("X10")] = ui::dateText(findChild<QLineEdit*>(QStringLiteral("X10")));
    const bool proposed = !m_offeredCode.isEmpty() && m_code->text() == m_offeredCode;
    EmployeeSave s = saveEmployee(r, proposed, m_loaded ? &*m_loaded : nullptr);
    if (s.changedMeanwhile) {
        // No keeps the screen as typed and writes nothing.
        if (ui::prompter().yesNoDefaultNo(db::kChangedMeanwhile, windowTitle()) != ui::Answer::Yes) return;
        s = saveEmployee(r, proposed, nullptr, true);
    }
    if (!s.result) {
        ui::prompter().message(s.result.message, ui::Icon::Critical, windowTitle());
        if (s.result.message == kSalaryInvalid) findChild<QWidget*>(QStringLiteral("X11"))->setFocus();
        return;
    }
    m_code->setText(s.code);
    m_offeredCode.clear();  // the row exists now: later saves edit it
    m_loaded = employeeByCode(s.code);
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."));
}

void SALACAD::remove()
{
    ui::leaveFocusedField(this);
    if (m_name->currentText().isEmpty()) {
        ui::prompter().message(kSearchFirst);
        m_name->setFocus();
        return;
    }
    if (ui::prompter().yesNo(kConfirmDelete) != ui::Answer::Yes) return;
    const db::Result r = deleteEmployee(m_code->text());
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
        return;
    }
    limpa();
}

} // namespace registries
