/*
 * Fills in, prints and configures a payment slip. BLOQUETO creates its boxes in a FieldSet under
 * short names, and the later steps reach them by those names. Leaving the customer box fills in
 * the payer's details, leaving the order box fetches the value, and printing gathers the boxes
 * into a Slip that slipDocument turns into a printable document. Blo is the dialog that stores the
 * standing instructions, text, margin and number; once it is accepted, the slip window reads those
 * settings again.
 */
#include "documents/ui/bloqueto.h"
#include "common/dates.h"

#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/screens.h"
#include "documents/core/bankslip.h"
#include "documents/ui/paperwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace documents {

namespace {

// The pattern also matches empty text, so the user can clear the box while typing; the handler
// puts a 0 there on leaving. The validator has the box as its parent and is destroyed with it.
QLineEdit* digitsBox(ui::FieldSet& f, const QString& name, const QString& caption)
{
    QLineEdit* b = f.line(name, caption, 4);
    b->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), b));
    b->setMaximumWidth(60);
    // Left empty, it counts nothing.
    ui::onLeave(b, [b] {
        if (b->text().isEmpty()) b->setText(QStringLiteral("0"));
    });
    return b;
}

} // namespace

// The order of the steps matters: the boxes must exist before the layouts, the leave handlers, the
// dates and the settings refer to them.
BLOQUETO::BLOQUETO(QWidget* parent) : QWidget(parent, Qt::Window)
{
    QHBoxLayout* bar = nullptr;
    QVBoxLayout* outer = paperFrame(this, m_cmd, QStringLiteral("Boleto"),
                                    {{QStringLiteral("&Imprime"), [this] { print(); }},
                                     {QStringLiteral("&Limpa"), [this] { limpa(); }},
                                     {QStringLiteral("&Configura"), [this] { configure(); }},
                                     {QStringLiteral("&Volta"), [this] { close(); }}},
                                    &bar);
    // paperFrame sets bar through the pointer it is given, so the margin box can be added just
    // after that call.
    bar->addWidget(digitsBox(m_f, QStringLiteral("Text5"), QStringLiteral("MARGEM")));

    auto* g = new QGridLayout;
    outer->addLayout(g);
    QLineEdit* a7 = m_f.period(QStringLiteral("A7"), QStringLiteral("DT.DOC."));
    QLineEdit* a9 = m_f.line(QStringLiteral("A9"), QStringLiteral("Nº DOC."));
    QLineEdit* t1 = m_f.line(QStringLiteral("Text1"), QStringLiteral("ESP.DOC."));
    QLineEdit* t2 = m_f.line(QStringLiteral("Text2"), QStringLiteral("ACEITE"));
    QLineEdit* a8 = m_f.period(QStringLiteral("A8"), QStringLiteral("DT. PROCESS."));
    QLineEdit* a6 = m_f.period(QStringLiteral("A6"), QStringLiteral("DATA VENC."));
    QLineEdit* t4 = m_f.line(QStringLiteral("Text4"), QStringLiteral("TEXTO"));
    QLineEdit* t3 = m_f.line(QStringLiteral("Text3"), QStringLiteral("BUSCA PED."));
    QLineEdit* a10 = m_f.decimal(QStringLiteral("A10"), QStringLiteral("VALOR"));
    // The value comes from the stored order only; without one the box stays empty, never 0,00.
    a10->setReadOnly(true);
    // print and document take an empty A10 as a slip without a value, so blank text has to stay
    // blank here.
    ui::setEmptyText(a10, QString());
    QList<QLineEdit*> lines;
    // Blo uses the same names A11 to A15, and loadSettings fills them by index.
    for (int i = 11; i <= 15; ++i) lines << m_f.line(QStringLiteral("A%1").arg(i), QStringLiteral("INSTRUÇÕES"));
    QComboBox* a1 = m_f.combo(QStringLiteral("A1"), QStringLiteral("CLIENTE"));
    customerNameBox(a1);
    // Spelled TEXT6 here and Text6 in Blo; each class has to keep to its own spelling when it
    // names the box.
    QLineEdit* other = digitsBox(m_f, QStringLiteral("TEXT6"), QStringLiteral("NÚMERO"));
    QLineEdit* a2 = m_f.line(QStringLiteral("A2"), QStringLiteral("ENDEREÇO"));
    QLineEdit* a16 = m_f.line(QStringLiteral("A16"), QStringLiteral("CNPJ"));
    QLineEdit* a4 = m_f.line(QStringLiteral("A4"), QStringLiteral("CIDADE"));
    QLineEdit* a5 = m_f.line(QStringLiteral("A5"), QStringLiteral("UF"));
    QLineEdit* a3 = m_f.line(QStringLiteral("A3"), QStringLiteral("CEP"));
    ui::cepBox(a3);

    // A plain row keeps the current grid line open for the next widget; row++ on the last widget
    // of a line moves on to the next one.
    int row = 0;
    // The captions are plain char literals with accented letters, so they are decoded as UTF-8.
    const auto label = [this](const char* t) { return new QLabel(QString::fromUtf8(t), this); };
    auto* dates = new QHBoxLayout;
    for (auto [caption, w] : {std::pair{"DT.DOC.", static_cast<QWidget*>(a7)}, std::pair{"Nº DOC.", static_cast<QWidget*>(a9)},
                              std::pair{"ESP.DOC.", static_cast<QWidget*>(t1)}, std::pair{"ACEITE", static_cast<QWidget*>(t2)},
                              std::pair{"DT. PROCESS.", static_cast<QWidget*>(a8)}, std::pair{"DATA VENC.", static_cast<QWidget*>(a6)}}) {
        dates->addWidget(label(caption));
        dates->addWidget(w);
    }
    g->addLayout(dates, row++, 0, 1, 4);
    g->addWidget(t4, row++, 0, 1, 4);
    g->addWidget(label("BUSCA PED."), row, 0);
    g->addWidget(t3, row, 1);
    g->addWidget(label("VALOR:"), row, 2);
    g->addWidget(a10, row++, 3);
    g->addWidget(label("INSTRUÇÕES:"), row++, 0);
    for (QLineEdit* l : lines) g->addWidget(l, row++, 0, 1, 4);
    g->addWidget(label("CLIENTE:"), row, 0);
    auto* payerRow = new QHBoxLayout;
    // The stretch of 1 gives the spare width to the customer's name and leaves the number box
    // small.
    payerRow->addWidget(a1, 1);
    payerRow->addWidget(other);
    g->addLayout(payerRow, row++, 1, 1, 3);
    g->addWidget(label("ENDEREÇO:"), row, 0);
    g->addWidget(a2, row, 1);
    g->addWidget(label("CNPJ:"), row, 2);
    g->addWidget(a16, row++, 3);
    g->addWidget(label("CIDADE:"), row, 0);
    g->addWidget(a4, row, 1);
    g->addWidget(label("UF:"), row, 2);
    auto* stateRow = new QHBoxLayout;
    stateRow->addWidget(a5);
    stateRow->addWidget(label("CEP:"));
    stateRow->addWidget(a3);
    g->addLayout(stateRow, row++, 3);
    g->setColumnMinimumWidth(1, 300);
    outer->addStretch(1);

    ui::onLeave(a1, [this] { payerLeft(); });
    ui::onLeave(t3, [this] { orderLeft(); });
    ui::installFieldBehaviour(this);
    // The three dates start as today. loadSettings touches none of them, so these two steps do not
    // disturb each other.
    for (const char* d : {"A6", "A7", "A8"}) m_f.setDate(QString::fromLatin1(d), dates::currentDate());
    loadSettings();
    ui::centreOnShow(this);
}

// Runs when the window is built and again after Blo is accepted, replacing whatever stands in
// these boxes. When the read fails or there are no settings, the boxes keep their texts.
void BLOQUETO::loadSettings()
{
    const auto s = readSlipSettings();
    if (!ui::said(s, windowTitle()) || !s.value) return;
    for (int i = 0; i < 5; ++i) m_f.setText(QStringLiteral("A%1").arg(11 + i), s.value->lines.value(i));
    m_f.setText(QStringLiteral("Text4"), s.value->firstLine);
    m_f.setText(QStringLiteral("Text5"), s.value->margin);
    m_f.setText(QStringLiteral("TEXT6"), s.value->other);
}

void BLOQUETO::payerLeft()
{
    const QString name = m_f.text(QStringLiteral("A1"));
    if (name.isEmpty()) return;
    ui::BusyCursor busy;
    QString error;
    const auto p = slipPayer(name, &error);
    // An empty error means the name is simply not registered. The boxes are then left alone, so a
    // payer outside the registry can be typed by hand.
    if (!p) {
        if (!error.isEmpty()) ui::readFailed(error, windowTitle());
        return;
    }
    // A1 is written too, so the box shows the name as the record has it.
    m_f.setTexts({{"A1", p->name}, {"A2", p->street}, {"A4", p->city}, {"A16", p->cnpj}, {"A5", p->state}, {"A3", p->postalCode}});
}

void BLOQUETO::orderLeft()
{
    QString number = m_f.text(QStringLiteral("Text3"));
    // Starts false for empty text, and one character that is no digit turns it false for good, so
    // neither case reaches the search.
    bool digits = !number.isEmpty();
    for (QChar c : number) digits = digits && fmt::isAsciiDigit(c);
    if (!digits) return;
    // Padded to five places before the search: "123" is looked up as "00123". rightJustified does
    // not cut, so a longer number stays whole. The box then shows the number that was searched
    // for.
    number = number.rightJustified(5, QLatin1Char('0'));
    m_f.setText(QStringLiteral("Text3"), number);
    const auto v = orderValue(number);
    if (!ui::said(v, windowTitle()) || !v.value) return;
    m_f.setMoney(QStringLiteral("A10"), *v.value);
}

// Clears the payer, the document number and the value. The dates, instructions, text and margin
// stay for the next slip, and the cursor goes back to the customer.
void BLOQUETO::limpa()
{
    m_f.clear({"A1", "A2", "A16", "A4", "A5", "A3", "A9", "A10"});
    m_f.widget(QStringLiteral("A1"))->setFocus();
}

// Takes the boxes as they stand and refuses nothing; print must have checked the payer and the
// value beforehand.
printerport::Document BLOQUETO::document() const
{
    const ui::FieldSet& f = m_f;
    Slip s;
    s.firstLine = f.text(QStringLiteral("Text4"));
    // toInt gives 0 for empty text, the same margin the box shows once it has been left empty.
    s.margin = f.text(QStringLiteral("Text5")).toInt();
    s.due = f.date(QStringLiteral("A6"));
    s.documentDate = f.date(QStringLiteral("A7"));
    s.documentNumber = f.text(QStringLiteral("A9"));
    s.kind = f.text(QStringLiteral("Text1"));
    s.acceptance = f.text(QStringLiteral("Text2"));
    // Set just when the box holds text, so a slip without an amount is not handed on as one for
    // zero.
    if (!f.text(QStringLiteral("A10")).trimmed().isEmpty()) s.value = f.money(QStringLiteral("A10"));
    for (int i = 11; i <= 14; ++i) s.instructions << f.text(QStringLiteral("A%1").arg(i));
    s.payer = f.text(QStringLiteral("A1"));
    s.street = f.text(QStringLiteral("A2"));
    s.cnpj = f.text(QStringLiteral("A16"));
    s.city = f.text(QStringLiteral("A4"));
    s.state = f.text(QStringLiteral("A5"));
    s.postalCode = f.text(QStringLiteral("A3"));
    return slipDocument(s);
}

// The refusals come before the choice of printer, so the user is not asked for one when the slip
// cannot be printed. The payer is the one box that must be filled.
void BLOQUETO::print()
{
    if (m_f.text(QStringLiteral("A1")).isEmpty()) {
        ui::prompter().message(kSlipNoPayer, ui::Icon::Information, windowTitle());
        m_f.widget(QStringLiteral("A1"))->setFocus();
        return;
    }
    // A value that does not read is refused, never printed as another.
    ui::Reading read;
    // A blank value is allowed and skips the reading; with text in the box, read turns false if
    // that text is no amount.
    if (!m_f.text(QStringLiteral("A10")).trimmed().isEmpty()) read.money(m_f.box(QStringLiteral("A10")));
    if (!read) return;
    // Cancel prints nothing.
    if (!report::choosePortPrinter()) return;
    // Created after the printer has been chosen, so the busy cursor does not show while the user
    // is still deciding.
    ui::BusyCursor busy;
    report::printDocument(document(), {}, windowTitle());
}

void BLOQUETO::configure()
{
    Blo dialog(this);
    // Accepted comes from confirm after a successful save. Leaving the dialog any other way reads
    // nothing again, so texts typed in the slip window are kept.
    if (dialog.exec() == QDialog::Accepted) loadSettings();
}

// ---------------------------------------------------------------- Blo

Blo::Blo(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Bloqueto"));
    auto* outer = new QVBoxLayout(this);
    m_cmd.addMenuBar(outer);
    m_cmd.menuWord(m_cmd.menu(), QStringLiteral("&Confirma"), [this] { confirm(); });
    // Closing a dialog this way counts as rejected, so configure leaves the slip window as it was.
    m_cmd.menuWord(m_cmd.menu(), QStringLiteral("&Volta"), [this] { close(); });
    outer->addWidget(new QLabel(QStringLiteral("INSTRUÇÕES:"), this));
    for (int i = 11; i <= 15; ++i) {
        QLineEdit* l = m_f.line(QStringLiteral("A%1").arg(i), QStringLiteral("INSTRUÇÕES"));
        l->setMinimumWidth(520);
        outer->addWidget(l);
    }
    outer->addWidget(m_f.line(QStringLiteral("Text4"), QStringLiteral("TEXTO")));
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(digitsBox(m_f, QStringLiteral("Text5"), QStringLiteral("MARGEM")));
    numbers->addWidget(digitsBox(m_f, QStringLiteral("Text6"), QStringLiteral("NÚMERO")));
    numbers->addStretch(1);
    outer->addLayout(numbers);
    ui::installFieldBehaviour(this);
    // Shows the stored settings first, because confirm writes the whole set and not just the boxes
    // the user changed.
    const auto s = readSlipSettings();
    if (ui::said(s, windowTitle()) && s.value) {
        for (int i = 0; i < 5; ++i) m_f.setText(QStringLiteral("A%1").arg(11 + i), s.value->lines.value(i));
        m_f.setText(QStringLiteral("Text4"), s.value->firstLine);
        m_f.setText(QStringLiteral("Text5"), s.value->margin);
        m_f.setText(QStringLiteral("Text6"), s.value->other);
    }
}

// Saves first and closes after that has worked. On a failure the dialog stays open with the typed
// texts, so the user can try again or leave.
void Blo::confirm()
{
    SlipSettings s;
    for (int i = 0; i < 5; ++i) s.lines[i] = m_f.text(QStringLiteral("A%1").arg(11 + i));
    s.firstLine = m_f.text(QStringLiteral("Text4"));
    // Margin and number are kept as texts; the margin becomes a number when BLOQUETO builds the
    // document.
    s.margin = m_f.text(QStringLiteral("Text5"));
    s.other = m_f.text(QStringLiteral("Text6"));
    const db::Result r = saveSlipSettings(s);
    if (!r) {
        ui::readFailed(r.message, windowTitle());
        return;
    }
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."), ui::Icon::Information, windowTitle());
    // Ends the dialog as accepted, which is what makes configure load the new settings.
    accept();
}

} // namespace documents
