/*
 * Shows, saves and deletes bank accounts in one window: m_f holds the boxes, while m_doc remembers
 * which stored account, or which free code, they stand for. Leaving B2 looks an account up by its
 * access text and fills the boxes; leaving B1 loads nothing and at most notes a free code for a
 * new account. Saving and deleting first check the typed code against m_doc, then hand over the
 * snapshot taken at loading. After a save the record is read back and its snapshot replaces the
 * old one.
 */
#include "cash/ui/bancos.h"

#include "cash/core/banks.h"
#include "cash/screens.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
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

// Keyed by object name, which eventFilter() looks up on entry. B1 has no text here, so entering it
// blanks the hint bar.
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

// The constructor creates the boxes from this list and lays them out from rows(), so a field must
// be named in both. B21 follows B9 because the screen shows it at the end of the third row.
const QStringList kTabOrder{"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B21", "B10", "B11",
                            "B12", "B13", "B14", "B15", "B16", "B17", "B18", "B19", "B20"};

// A window regaining activation (a message box closed, another window left) is no entry.
bool activationOnly(QEvent* ev) { return !ui::isLeaving(static_cast<QFocusEvent*>(ev)->reason()); }

} // namespace

// Creates the boxes before laying them out, since the layout asks m_f for widgets that must exist
// by then. The starting values come last: today's date, zero amounts, a proposed code and the
// account numbers.
BANCOS::BANCOS(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(kBancos));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    root->setMenuBar(menu);
    auto* bar = new QHBoxLayout;
    // Each word is a button and the same word on the menu bar; both leave the focused field first.
    auto* cmd = new ui::Commands(this);
    cmd->setBar(bar);
    const QList<std::tuple<QString, QString, std::function<void()>>> commands{
        {"Command1", "Grava", [this] { grava(); }},
        {"Command2", "Novo", [this] { limpa(); }},
        {"Command3", "Apaga", [this] { apaga(); }},
        {"Command4", "Extrato", [this] { ui::openScreen(QString::fromLatin1(kExtrato), true, this); }},
        {"Command5", "Volta", [this] { close(); }}};
    for (const auto& [name, caption, run] : commands) {
        cmd->button(name, caption, run);
        cmd->wire(menu->addAction(caption), run);
    }
    bar->addStretch();
    root->addLayout(bar);

    // The fields, declared in tab order so that Tab and Enter follow it.
    QMap<QString, QString> captions;
    for (const auto& row : rows())
        for (const auto& [name, caption] : row) captions[name] = QString(caption).remove(QLatin1Char(':'));
    for (const QString& name : kTabOrder) {
        const QString caption = captions.value(name);
        if (name == QLatin1String("B4")) ui::comboTypeAhead(m_f.combo(name, caption));
        else if (name == QLatin1String("B9"))
            ui::comboTypeAhead(m_f.combo(name, caption, true,
                                         {QStringLiteral("CONTA CORRENTE"), QStringLiteral("CONTA POUPANÇA")}));
        else if (name == QLatin1String("B7") || name == QLatin1String("B21")) m_f.decimal(name, caption);
        else if (name == QLatin1String("B20")) m_f.period(name, caption);
        else m_f.line(name, caption);
        m_f.widget(name)->installEventFilter(this);  // the hint bar and B2's entry
    }
    QLineEdit* b1 = m_f.box("B1");
    b1->setInputMask(QStringLiteral("9999"));
    b1->setMaximumWidth(60);
    m_f.box("B2")->setEchoMode(QLineEdit::Password);
    m_f.box("B2")->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // shown as "*"
    for (const char* n : {"B7", "B21", "B20", "B5"}) m_f.widget(n)->setMaximumWidth(110);
    ui::onLeave(b1, [this] { checkTypedCode(); });
    ui::onLeave(m_f.box("B2"), [this] { loadAccount(); });

    for (const auto& row : rows()) {
        auto* line = new QHBoxLayout;
        for (const auto& [name, caption] : row) {
            auto* label = new QLabel(caption, this);
            label->setBuddy(m_f.widget(name));
            line->addWidget(label);
            line->addWidget(m_f.widget(name), 1);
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
    m_f.setText("B20", dates::today());
    m_f.setText("B7", kZero);
    m_f.setText("B21", kZero);
    proposeCode();
    fillNumbers();
    resize(960, sizeHint().height());
    ui::centerForm(this);
}

// Gives B1 in the form compared with m_doc: its leading number padded to four places. An empty box
// stays empty instead of becoming number zero, so callers can tell that nothing was typed.
QString BANCOS::typedCode() const
{
    const QString typed = m_f.text("B1").trimmed();
    return typed.isEmpty() ? typed : fmt::pad(db::leadingNumber(typed), 4);
}

// Puts the next code in B1 and records it in m_doc as absent, which makes the boxes a new account
// and lets go of the one held before. If no code can be had, m_doc is emptied and B1 keeps its
// text.
void BANCOS::proposeCode()
{
    QString error;
    const auto code = nextAccountCode(&error);
    if (!code) {
        m_doc.clear();
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    m_f.setText("B1", *code);
    m_doc.absent(*code);
}

// Asks the store only about a code that m_doc does not hold yet. With account 3 loaded, typing 7
// turns m_doc into a new account 7 if that code is free; if 7 is stored, or the read fails, m_doc
// stays on 3 and no longer matches B1.
void BANCOS::checkTypedCode()
{
    if (!m_f.text("B1").trimmed().isEmpty()) m_f.setText("B1", typedCode());
    const QString code = typedCode();
    if (code.isEmpty() || code == m_doc.key() || code == m_doc.absentKey()) return;
    // An account is loaded only by its access text: a typed code of a stored account loads nothing,
    // so no command acts on it; a free code is a new account's.
    const auto r = bankAccountSnapshot(code);
    if (r.ok() && !r.value) m_doc.absent(code);
}

// Refilling an editable combo changes its text, so the typed number is kept aside and put back. A
// failed read leaves the list empty without a message.
void BANCOS::fillNumbers()
{
    QComboBox* c = m_f.comboBox("B4");
    const QString keep = c->currentText();
    c->clear();
    if (const auto numbers = bankAccountNumbers()) c->addItems(*numbers);
    c->setEditText(keep);
}

// Starts a new account, B2 included. The focus moves last; when that counts as an entry into B2,
// eventFilter() runs limpa1(), which sets the same blank values again.
void BANCOS::limpa()
{
    ui::BusyCursor busy;
    for (const QString& f : accountTextFields()) m_f.setText(f, {});
    m_f.setText("B2", {});
    m_f.setText("B20", dates::today());
    m_f.setText("B7", kZero);
    m_f.setText("B21", kZero);
    proposeCode();
    m_f.widget("B2")->setFocus();
}

// Runs when B2 is entered, so that an access text is typed over blank data. Only the boxes change;
// m_doc follows when loadAccount() looks a text up.
void BANCOS::limpa1()
{
    for (const QString& f : accountTextFields()) m_f.setText(f, {});
    m_f.setText("B7", kZero);
    m_f.setText("B21", kZero);
    m_f.setText("B20", dates::today());
}

// Ends in one of three ways: a failed read empties m_doc, an unknown text proposes a new code, a
// match fills the boxes and m_doc together. An empty B2 changes nothing.
void BANCOS::loadAccount()
{
    const QString typed = m_f.text("B2");
    if (typed.isEmpty()) return;
    ui::BusyCursor busy;
    const AccountLookup found = findAccountByAccessText(typed);
    if (!found.error.isEmpty()) {
        // Nothing is left loaded under the text that could not be read.
        m_doc.clear();
        ui::readFailed(found.error, kCaption);
        return;
    }
    if (!found.found) {
        // A text of no account starts a new one: saving must not overwrite the account shown before.
        proposeCode();
        return;
    }
    const BankAccount& a = found.account;
    m_f.setText("B1", a.code);
    m_f.setText("B2", typed.toUpper());
    for (const QString& f : accountTextFields()) m_f.setText(f, a.text(f));
    m_f.setText("B7", a.limit.format(QStringLiteral("#,##0.00")));
    m_f.setText("B21", a.taxRate.format(QStringLiteral("#,##0.00")));
    // Without a valid stored date the box shows today, and a later save stores what the box shows.
    m_f.setText("B20", a.opened.isValid() ? dates::toDisplay(a.opened) : dates::today());
    m_doc.loaded(found.snapshot, a.code + QStringLiteral(" - ") + a.holder());
}

void BANCOS::grava()
{
    // The account loaded, or a new one under a free code; never one whose code was typed after.
    if (!m_doc.readyForSave(typedCode(), [this] { checkTypedCode(); }, kCaption)) return;
    // Corrected in the box itself, so the date read from it below is valid and is the one on show.
    if (!dates::fromDisplay(m_f.text("B20")).isValid()) m_f.setText("B20", dates::today());
    BankAccount a;
    // A loaded account is saved under its own key; the code in B1 counts only for a new one.
    a.code = m_doc.has() ? m_doc.key() : typedCode();
    for (const QString& f : accountTextFields()) a.texts[f] = m_f.text(f);
    // Amounts that do not read are refused, never stored as zero.
    ui::Reading reading;
    a.limit = m_f.money(reading, "B7");
    a.taxRate = m_f.money(reading, "B21");
    if (!reading) return;
    a.opened = dates::fromDisplay(m_f.text("B20"));
    const QString accessText = m_f.text("B2");
    ui::BusyCursor busy;
    QString refused;
    db::WriteOutcome out;
    // Each call reports one of three cases: stale against the snapshot, written with the padded
    // code as key, or failed. refused is set every time, so after the last call it names the box
    // to focus, or is empty when no box was singled out.
    const bool written = ui::saveChecked(
        [&](bool overwrite) {
            const AccountSave s = saveBankAccount(a, accessText, m_doc.snapshot(), overwrite);
            refused = s.field;
            if (s.stale != db::Stale::No) return db::WriteOutcome::staleAs(s.stale);
            return s.result ? db::WriteOutcome::written(fmt::pad(db::leadingNumber(a.code), 4))
                            : db::WriteOutcome::failed(s.result);
        },
        kCaption, &out);
    ui::defaultCursor();
    if (!written) {
        if (QWidget* w = refused.isEmpty() ? nullptr : m_f.widget(refused)) w->setFocus();
        return;
    }
    m_f.setText("B1", out.key);
    // What is stored now is what the next save and delete compare with.
    const auto stored = bankAccountSnapshot(out.key);
    // If the read-back fails or finds no record, nothing counts as loaded; the success message
    // still follows, because the write itself went through.
    if (stored.ok() && stored.value) m_doc.loaded(*stored.value, out.key + QStringLiteral(" - ") + a.holder());
    else m_doc.clear();
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."), ui::Icon::Information, kCaption);
}

// Needs a loaded account and text in B2 and B3. Entering B2 blanks the data boxes, so deletion is
// refused from then until the account is loaded again.
void BANCOS::apaga()
{
    if (!m_doc.has() || m_f.text("B2").isEmpty() || m_f.text("B3").isEmpty()) {
        ui::prompter().message(QStringLiteral("Conta não localizada [Verifique]."), ui::Icon::Warning, kCaption);
        return;
    }
    // B1 may have been changed since loading, so it is checked before the question, which names
    // the loaded account and not the contents of the boxes.
    if (!m_doc.ready(typedCode(), {}, {}, kCaption)) return;
    if (!ui::confirmDeletion(m_doc.caption(), kCaption)) return;
    ui::BusyCursor busy;
    const bool done = ui::actChecked([&] { return deleteBankAccount(*m_doc.snapshot()); }, kCaption);
    ui::defaultCursor();
    if (!done) return;
    m_doc.clear();
    ui::prompter().message(QStringLiteral("Exclusão realizada com sucesso."), ui::Icon::Information, kCaption);
    limpa();
}

// Shows the hint of the entered box and blanks the data on entering B2. Entries that come from
// reactivation are left out, or closing a message box over B2 would wipe the fields. The type test
// must stay ahead of activationOnly(), which casts to a focus event unchecked.
bool BANCOS::eventFilter(QObject* obj, QEvent* ev)
{
    auto* w = qobject_cast<QWidget*>(obj);
    if (w && ev->type() == QEvent::FocusIn && !activationOnly(ev) && !ui::isReentry(ev)) {
        const QString name = w->objectName();
        m_hint->setText(hints().value(name));
        if (name == QLatin1String("B2")) limpa1();
    }
    return QWidget::eventFilter(obj, ev);
}

} // namespace cash
