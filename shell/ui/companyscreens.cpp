/*
 * Edits the company's record and the dollar rate, each in its own window. The company form reads
 * the record when it opens and keeps that copy in m_loaded; save() collects the boxes into a new
 * Company and passes both to saveCompany(), which can report that the stored record has changed in
 * the meantime. The user then decides whether to overwrite it. The rate form checks that the text
 * is a positive number, stores it and ends the program.
 */
#include "shell/ui/companyscreens.h"
#include "common/ui/unsaved.h"
#include "common/ui/commands.h"
#include "common/ui/screens.h"
#include "shell/ui/program.h"
#include "shell/core/company.h"
#include "common/format.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

namespace {
// A masked box hands back its literals even when nothing was typed; such a box stores "".
QString maskedText(const QLineEdit* box)
{
    // An untouched postcode box returns "-" because the mask's hyphen is part of its text; no
    // letter or digit is found, so "" is stored. One typed character is enough for the whole text
    // to be returned, literals included.
    const QString t = box->text();
    for (QChar c : t)
        if (c.isLetterOrNumber()) return t;
    return {};
}
} // namespace

// Builds the form first and then fills it from the stored record. The boxes are not kept as
// members, apart from a few that need special handling: their object names tie them to the fields
// of Company.
CADEMPE::CADEMPE(QWidget* parent) : QWidget(parent)
{
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Cadastro da Empresa"));
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    lay->setMenuBar(bar);
    // The menu and the two icon buttons lead to the same save() and close(), so a change to either
    // action needs making once.
    ui::commandsOf(this).wire(bar->addAction(QStringLiteral("Grava")), [this] { save(); });
    ui::commandsOf(this).wire(bar->addAction(QStringLiteral("Volta")), [this] { close(); });

    auto* form = new QFormLayout;
    // The name given here is the one box() searches for later. Renaming a box means changing the
    // places that fill and read it as well.
    auto add = [&](const QString& name, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        form->addRow(label, e);
        return e;
    };
    add("A1", QStringLiteral("NOME / NOME FANTASIA OU RAZÃO SOCIAL:"));
    add("A4", QStringLiteral("TELEFONE:"));
    add("A6", QStringLiteral("FAX:"));
    // A box that only passes the focus on (it sits among the fields).
    m_barra = new QLineEdit(this);
    m_barra->setObjectName(QStringLiteral("barra"));
    m_barra->setFixedSize(1, 1);
    m_barra->setReadOnly(true);  // nothing is typed there, and Enter passes it by
    // The filter is what sends the focus onward; without it the user would be stuck for one Tab in
    // a box one pixel wide.
    m_barra->installEventFilter(this);
    form->addRow(QString(), m_barra);
    add("A9", QStringLiteral("ENDEREÇO:"));
    add("A10", QStringLiteral("SITE:"));
    add("A11", QStringLiteral("BAIRRO:"));
    add("A12", QStringLiteral("CIDADE:"));
    m_uf = new QComboBox(this);
    m_uf->setObjectName(QStringLiteral("A13"));
    m_uf->setEditable(true);
    // Text that is not in the list is allowed and stays out of it; save() stores whatever the edit
    // line holds.
    m_uf->setInsertPolicy(QComboBox::NoInsert);
    m_uf->addItems({"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB", "PE",
                    "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"});
    ui::comboTypeAhead(m_uf);
    form->addRow(QStringLiteral("UF:"), m_uf);
    {
        QLineEdit* cep = add("A14", QStringLiteral("CEP:"));
        // In the mask, 9 stands for a digit and the hyphen is a fixed character. The mask is in
        // place before the stored value is set, so that value is fitted to it.
        cep->setInputMask(QStringLiteral("99999-999"));
        ui::cepBox(cep);
    }
    m_email = add("A15", QStringLiteral("E-MAIL:"));
    ui::fitWidthTo(m_email, QStringLiteral("atendimento@oticabrasil.com.br"));
    m_email->installEventFilter(this);
    {
        QLineEdit* cnpj = add("A23", QStringLiteral("CNPJ:"));
        // N accepts a letter or a digit and 9 a digit alone, so the first twelve positions may
        // hold letters while the last two are numeric.
        cnpj->setInputMask(QStringLiteral("NN.NNN.NNN/NNNN-99"));
        ui::fitWidthTo(cnpj, QStringLiteral("00.000.000/0000-00"));
    }
    add("IE", QStringLiteral("INSC.ESTADUAL:"))->setMaxLength(20);
    lay->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* saveButton = new QPushButton(this);
    saveButton->setObjectName(QStringLiteral("SSCommand1"));
    saveButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    saveButton->setToolTip(QStringLiteral("Grava"));
    auto* backButton = new QPushButton(this);
    backButton->setObjectName(QStringLiteral("SSCommand8"));
    backButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    backButton->setToolTip(QStringLiteral("Volta"));
    buttons->addWidget(saveButton);
    buttons->addWidget(backButton);
    lay->addLayout(buttons);
    ui::commandsOf(this).wire(saveButton, [this] { save(); });
    ui::commandsOf(this).wire(backButton, [this] { close(); });

    QString error;
    // If reading fails, the form still opens but m_loaded stays empty, and that is what makes
    // save() refuse. Otherwise blank boxes could overwrite a record that was merely unreadable for
    // a moment.
    const Company c = company(&error);
    if (!error.isEmpty())
        ui::prompter().message(QStringLiteral("Não foi possível ler o cadastro da empresa; ele não será gravado "
                                              "por esta tela.\n") + error, ui::Icon::Critical);
    else
        m_loaded = c;
    box("A1")->setText(c.nome);
    box("A4")->setText(c.fone);
    box("A6")->setText(c.fax);
    box("A9")->setText(c.endereco);
    box("A10")->setText(c.site);
    box("A11")->setText(c.bairro);
    box("A12")->setText(c.cidade);
    // setEditText() shows the stored value even when the list has no such entry; choosing by index
    // would lose it.
    m_uf->setEditText(c.uf);
    box("A14")->setText(c.cep);
    box("A15")->setText(c.email);
    box("A23")->setText(c.cnpj);
    box("IE")->setText(c.ie);
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    ui::centreOnShow(this);
}

// findChild() returns null for an unknown name and the callers use the result directly, so pass
// names of line edits created in the constructor. The combo box "A13" is not one of them and is
// reached through m_uf.
QLineEdit* CADEMPE::box(const QString& name) const { return findChild<QLineEdit*>(name); }

// Collects the form, saves it against the copy read earlier and, on success, makes the new values
// the copy for the next save. The window stays open, so it can run several times.
void CADEMPE::save()
{
    Company c;
    c.nome = box("A1")->text();
    c.fone = box("A4")->text();
    c.fax = box("A6")->text();
    c.endereco = box("A9")->text();
    c.site = box("A10")->text();
    c.bairro = box("A11")->text();
    c.cidade = box("A12")->text();
    c.uf = m_uf->currentText();
    // The two masked boxes go through maskedText(), so that one left empty is stored as "" and not
    // as bare punctuation.
    c.cep = maskedText(box("A14"));
    c.email = box("A15")->text();
    c.cnpj = maskedText(box("A23"));
    c.ie = box("IE")->text();
    // A form that never held the stored record must not replace it.
    if (!m_loaded) {
        ui::prompter().message(QStringLiteral("O cadastro da empresa não foi lido ao abrir a tela; nada foi gravado. "
                                              "Feche a tela e abra-a novamente."), ui::Icon::Warning);
        return;
    }
    // m_loaded is known to hold a value here, because the check above returns when it does not.
    CompanySave r = saveCompany(c, &*m_loaded);
    if (r.changedMeanwhile) {
        // "No" is the default and leaves both the stored record and the typed values alone. "Yes"
        // repeats the save with the third argument set; its result replaces r, so the failure test
        // below covers both attempts.
        if (ui::prompter().yesNoDefaultNo(r.message) != ui::Answer::Yes) return;
        r = saveCompany(c, &*m_loaded, true);
    }
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical);
        return;
    }
    // Without this, a second save from the same window would be compared with the record as it was
    // on opening, and the user's own first save would look like a change made elsewhere.
    m_loaded = c;
    ui::settle(this);
    ui::prompter().message(QStringLiteral("Operação realizada."));
}

// Serves two boxes: it passes the focus on from the tiny one and takes over typing in the e-mail
// box. Returning false lets the box handle the event as usual.
bool CADEMPE::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_barra && event->type() == QEvent::FocusIn) {
        // Copied now because the event no longer exists when the timer fires.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Moving the focus inside a focus event would interfere with the change in progress, so it
        // waits for the event loop. By then the focus may have gone elsewhere, hence the
        // hasFocus() test. Shift+Tab moves backwards, and other reasons move forwards.
        QTimer::singleShot(0, this, [this, reason] {
            if (m_barra->hasFocus()) focusNextPrevChild(reason != Qt::BacktabFocusReason);
        });
        return false;
    }
    if (watched == m_email && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString t = k->text();
        // Keys without text, such as the arrows, control characters such as Backspace, and Ctrl or
        // Alt combinations are not plain, so editing and shortcuts keep working.
        const bool plain = !t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain) {
            // Typed characters go to the end, in lower case.
            m_email->setText((m_email->text() + t).toLower());
            m_email->setCursorPosition(m_email->text().size());
            // Stops the box from inserting the character a second time.
            return true;
        }
    }
    return false;
}

dolar::dolar(QWidget* parent) : QWidget(parent)
{
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Cotação"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_rate = new QLineEdit(this);
    m_rate->setObjectName(QStringLiteral("A1"));
    ui::decimalBox(m_rate, ui::Decimal::Money, QStringLiteral("VLR.DÓLAR"));
    form->addRow(QStringLiteral("VLR.DÓLAR:"), m_rate);
    lay->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&CONFIRMA"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setAutoDefault(false);
    auto* back = new QPushButton(QStringLiteral("&VOLTA"), this);
    back->setObjectName(QStringLiteral("Command2"));
    back->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(back);
    lay->addLayout(buttons);
    ui::commandsOf(this).wire(ok, [this] { confirm(); });
    ui::commandsOf(this).wire(back, [this] { close(); });

    // A read error is reported, but the window still opens so that a rate can be entered.
    QString error;
    const QString stored = exchangeRateText(&error);
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical);
    bool ok2 = false;
    const double v = fmt::parseNumber(stored, &ok2);
    // A stored text that is not a number is shown as it stands, so the user can see and correct
    // it; one that parses is shown with two decimals.
    m_rate->setText(ok2 ? fmt::number(v, QStringLiteral("###,##0.00")) : stored);
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
}

// Checks and stores the rate, then ends the program. Both early returns leave the window open with
// the text as typed.
void dolar::confirm()
{
    bool ok = false;
    const double v = fmt::parseNumber(m_rate->text(), &ok);
    // The empty test stands by itself, so a blank box is refused whatever parseNumber() makes of
    // it. Zero and negative rates are refused as well.
    if (!ok || m_rate->text().trimmed().isEmpty() || v <= 0) {
        ui::prompter().message(QStringLiteral("Digite o valor do dólar."));
        m_rate->setFocus();
        return;
    }
    // The text is stored, not v; the parsed number serves the check alone.
    const db::Result r = saveExchangeRate(m_rate->text());
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical);
        return;
    }
    ui::settle(this);
    ui::prompter().message(QStringLiteral("O software será fechado, para confirmar a operação."));
    endProgram();
}

} // namespace shell
