#include "cash/ui/bancos.h"

#include "cash/core/banks.h"
#include "cash/screens.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/ui/commands.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

namespace cash {

namespace {

const QString kCaption = QStringLiteral("Bancos");
const QString kZero = QStringLiteral("0,00");

const QMap<QString, QString>& hints()
{
    static const QMap<QString, QString> h{
        {"B2", " INICIE DIGITANDO A SENHA DA CONTA E TECLE [ENTER]."},
        {"B3", " DIGITE O NOME DO TÍTULAR DA CONTA E TECLE [ENTER]."},
        {"B4", " DIGITE O NÚMERO DA CONTA E TECLE [ENTER]."},
        {"B5", " DIGITE O NÚMERO DA AGÊNCIA DA CONTA E TECLE [ENTER]."},
        {"B6", " DIGITE O NOME DO BANCO E TECLE [ENTER]."},
        {"B7", " DIGITE O VALOR DO LIMITE DA CONTA E TECLE [ENTER]."},
        {"B8", " DIGITE O NOME DO GERENTE DA CONTA E TECLE [ENTER]."},
        {"B9", " SELECIONE O TIPO DE CONTA E TECLE [ENTER]."},
        {"B10", " DIGITE O TELEFONE DA AGÊNCIA E TECLE [ENTER]."},
        {"B11", " DIGITE O FAX DA AGÊNCIA E TECLE [ENTER]."},
        {"B12", " DIGITE O TELEFONE DO SUPORTE TÉCNICO DA AGÊNCIA E TECLE [ENTER]."},
        {"B13", " DIGITE O TELEFONE DO SALDO POR TELEFONE DA  AGÊNCIA E TECLE [ENTER]."},
        {"B14", " DIGITE O ENDEREÇO DA HOME PAGE DO BANCO E TECLE [ENTER]."},
        {"B15", " DIGITE O E-MAIL DO BANCO E TECLE [ENTER]."},
        {"B16", " DIGITE O ENDEREÇO DA AGÊNCIA E TECLE [ENTER]."},
        {"B17", " DIGITE O COMPLEMENTO DO ENDEREÇO DA AGÊNCIA E TECLE [ENTER]."},
        {"B18", " DIGITE O BAIRRO DA AGÊNCIA E TECLE [ENTER]."},
        {"B19", " DIGITE A CIDADE DA AGÊNCIA E TECLE [ENTER]."},
        {"B20", " DIGITE O DATA DA ABERTURA DA CONTA E CLIQUE NO BOTÃO [INCLUI]."},
        {"B21", " DIGITE A PORCENTAGEM DO TOTAL DE IMPOSTOS SOBRE AS OPERAÇÕES DA CONTA E TECLE [ENTER]."}};
    return h;
}

// Captions of the fields, in the seven rows of the screen.
const QList<QList<QPair<QString, QString>>>& rows()
{
    static const QList<QList<QPair<QString, QString>>> r{
        {{"B1", "NÚMERO:"}, {"B2", "SENHA:"}, {"B3", "NOME DO TITULAR:"}},
        {{"B4", "NÚMERO DA CONTA:"}, {"B5", "AGÊNCIA:"}, {"B6", "NOME DO BANCO:"}, {"B7", "LIMITE:"}},
        {{"B8", "GERENTE:"}, {"B9", "TIPO DE CONTA:"}, {"B21", "IMPOSTOS:"}},
        {{"B10", "TELEFONE AGÊNCIA:"}, {"B11", "FAX AGENCIA:"}, {"B12", "TELEFONE SUPORTE:"}, {"B13", "TELEFONE P/ SALDO:"}},
        {{"B14", "HOME PAGE:"}, {"B15", "E-MAIL:"}},
        {{"B16", "ENDEREÇO:"}, {"B17", "COMPLEMENTO:"}},
        {{"B18", "BAIRRO:"}, {"B19", "CIDADE:"}, {"B20", "DATA ABERTURA:"}}};
    return r;
}

const QStringList kTabOrder{"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B21", "B10", "B11",
                            "B12", "B13", "B14", "B15", "B16", "B17", "B18", "B19", "B20"};

// A window losing or regaining activation (a message box, another window) is no entry or exit.
bool activationOnly(QEvent* ev)
{
    if (ev->type() == QEvent::FocusOut) return !ui::isLeaving(ev);
    return !ui::isLeaving(static_cast<QFocusEvent*>(ev)->reason());
}

} // namespace

BANCOS::BANCOS(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(kBancos));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    root->setMenuBar(menu);
    auto* bar = new QHBoxLayout;
    const QList<std::tuple<QString, QString, std::function<void()>>> commands{
        {"Command1", "Grava", [this] { grava(); }},
        {"Command2", "Novo", [this] { limpa(); }},
        {"Command3", "Apaga", [this] { apaga(); }},
        {"Command4", "Extrato", [this] { ui::openScreen(QString::fromLatin1(kExtrato), true, this); }},
        {"Command5", "Volta", [this] { close(); }}};
    // Each word is a button and the same word on the menu bar; both leave the focused field first.
    auto* cmd = new ui::Commands(this);
    cmd->setBar(bar);
    for (const auto& [name, caption, run] : commands) {
        cmd->button(name, caption, run);
        cmd->wire(menu->addAction(caption), run);
    }
    bar->addStretch();
    root->addLayout(bar);

    // The fields, created in tab order so that Tab follows it.
    for (const QString& name : kTabOrder) {
        if (name == QLatin1String("B4") || name == QLatin1String("B9")) {
            auto* c = new QComboBox(this);
            c->setObjectName(name);
            ui::comboTypeAhead(c);
            c->installEventFilter(this);
            m_fields[name] = c;
        } else {
            m_fields[name] = box(name);
        }
    }
    auto* b1 = static_cast<QLineEdit*>(m_fields["B1"]);
    b1->setInputMask(QStringLiteral("9999"));
    b1->setMaximumWidth(60);
    static_cast<QLineEdit*>(m_fields["B2"])->setEchoMode(QLineEdit::Password);
    m_fields["B2"]->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // shown as "*"
    ui::decimalBox(static_cast<QLineEdit*>(m_fields["B7"]), ui::Decimal::Money, QStringLiteral("LIMITE"));
    ui::decimalBox(static_cast<QLineEdit*>(m_fields["B21"]), ui::Decimal::Money, QStringLiteral("IMPOSTOS"));
    ui::periodBox(static_cast<QLineEdit*>(m_fields["B20"]));
    static_cast<QComboBox*>(m_fields["B9"])->addItems({QStringLiteral("CONTA CORRENTE"), QStringLiteral("CONTA POUPANÇA")});
    for (const char* n : {"B7", "B21", "B20", "B5"}) m_fields[n]->setMaximumWidth(110);

    for (const auto& row : rows()) {
        auto* line = new QHBoxLayout;
        for (const auto& [name, caption] : row) {
            auto* label = new QLabel(caption, this);
            label->setBuddy(m_fields[name]);
            line->addWidget(label);
            line->addWidget(m_fields[name], 1);
            if (name == QLatin1String("B21")) line->addWidget(new QLabel(QStringLiteral("(%)"), this));
        }
        root->addLayout(line);
    }

    m_hint = new QLineEdit(this);
    m_hint->setObjectName(QStringLiteral("BARRA"));
    m_hint->setReadOnly(true);
    m_hint->setFocusPolicy(Qt::NoFocus);
    root->addWidget(m_hint);

    ui::installFieldBehaviour(this);
    setText("B20", dates::today());
    setText("B7", kZero);
    setText("B21", kZero);
    proposeCode();
    fillNumbers();
    resize(960, sizeHint().height());
    ui::centerForm(this);
}

QLineEdit* BANCOS::box(const QString& name)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->installEventFilter(this);
    return e;
}

QString BANCOS::text(const QString& name) const
{
    QWidget* w = m_fields.value(name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->text();
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    return {};
}

void BANCOS::setText(const QString& name, const QString& value)
{
    QWidget* w = m_fields.value(name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) le->setText(value);
    else if (auto* cb = qobject_cast<QComboBox*>(w)) cb->setEditText(value);
}

void BANCOS::proposeCode()
{
    QString error;
    const auto code = nextAccountCode(&error);
    if (!code) {
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    setText("B1", *code);
}

void BANCOS::fillNumbers()
{
    auto* c = static_cast<QComboBox*>(m_fields["B4"]);
    const QString keep = c->currentText();
    c->clear();
    if (const auto numbers = bankAccountNumbers()) c->addItems(*numbers);
    c->setEditText(keep);
}

void BANCOS::limpa()
{
    ui::BusyCursor busy;
    for (const QString& f : accountTextFields()) setText(f, {});
    setText("B2", {});
    setText("B20", dates::today());
    setText("B7", kZero);
    setText("B21", kZero);
    proposeCode();
    m_fields["B2"]->setFocus();
}

void BANCOS::limpa1()
{
    for (const QString& f : accountTextFields()) setText(f, {});
    setText("B7", kZero);
    setText("B21", kZero);
    setText("B20", dates::today());
}

void BANCOS::loadAccount()
{
    const QString typed = text("B2");
    if (typed.isEmpty()) return;
    ui::BusyCursor busy;
    const AccountLookup found = findAccountByAccessText(typed);
    if (!found.error.isEmpty()) {
        ui::prompter().message(found.error, ui::Icon::Critical, kCaption);
        return;
    }
    if (!found.found) {
        // A text of no account starts a new one: saving must not overwrite the account shown before.
        proposeCode();
        return;
    }
    const BankAccount& a = found.account;
    setText("B1", a.code);
    setText("B2", typed.toUpper());
    for (const QString& f : accountTextFields()) setText(f, a.text(f));
    setText("B7", a.limit.format(QStringLiteral("#,##0.00")));
    setText("B21", a.taxRate.format(QStringLiteral("#,##0.00")));
    setText("B20", a.opened.isValid() ? dates::toDisplay(a.opened) : dates::today());
}

void BANCOS::grava()
{
    if (!dates::fromDisplay(text("B20")).isValid()) setText("B20", dates::today());
    BankAccount a;
    a.code = text("B1");
    for (const QString& f : accountTextFields()) a.texts[f] = text(f);
    // Amounts that do not read are refused, never stored as zero.
    ui::Reading reading;
    a.limit = reading.money(static_cast<QLineEdit*>(m_fields["B7"]));
    a.taxRate = reading.money(static_cast<QLineEdit*>(m_fields["B21"]));
    if (!reading) return;
    a.opened = dates::fromDisplay(text("B20"));
    ui::BusyCursor busy;
    const AccountSave s = saveBankAccount(a, text("B2"));
    if (!s.result) {
        ui::defaultCursor();
        ui::prompter().message(s.result.message, s.field.isEmpty() ? ui::Icon::Critical : ui::Icon::Warning, kCaption);
        if (QWidget* w = m_fields.value(s.field)) w->setFocus();
        return;
    }
    setText("B1", fmt::pad(db::leadingNumber(a.code), 4));
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."), ui::Icon::Information, kCaption);
}

void BANCOS::apaga()
{
    if (text("B2").isEmpty() || text("B3").isEmpty()) {
        ui::prompter().message(QStringLiteral("Conta não localizada [Verifique]."), ui::Icon::Warning, kCaption);
        return;
    }
    if (ui::prompter().yesNo(QStringLiteral("Deseja realmente apagar está conta?"), kCaption) != ui::Answer::Yes) return;
    ui::BusyCursor busy;
    const AccountDelete d = deleteBankAccount(fmt::pad(db::leadingNumber(text("B1")), 4));
    if (!d.result) {
        ui::defaultCursor();
        ui::prompter().message(d.result.message, ui::Icon::Critical, kCaption);
        return;
    }
    if (!d.found) return;
    ui::prompter().message(QStringLiteral("Exclusão realizada com sucesso."), ui::Icon::Information, kCaption);
    limpa();
}

bool BANCOS::eventFilter(QObject* obj, QEvent* ev)
{
    auto* w = qobject_cast<QWidget*>(obj);
    if (w && (ev->type() == QEvent::FocusIn || ev->type() == QEvent::FocusOut) &&
        !activationOnly(ev)) {
        const QString name = w->objectName();
        if (ev->type() == QEvent::FocusIn) {
            m_hint->setText(hints().value(name));
            if (name == QLatin1String("B2")) limpa1();
        } else if (name == QLatin1String("B1")) {
            if (!text("B1").trimmed().isEmpty()) setText("B1", fmt::pad(db::leadingNumber(text("B1")), 4));
        } else if (name == QLatin1String("B2")) {
            loadAccount();
        }
    }
    return QWidget::eventFilter(obj, ev);
}

} // namespace cash
