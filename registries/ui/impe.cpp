/*
 * Prints the customer reports and labels chosen from sixteen options. Most options follow one
 * path: Impe::print() gathers a ReportContext from the customer screen, checks it, fills the
 * report table, and printCustomerLabels() then prints from that table. Three options leave the
 * path: 10 writes a text file, 11 previews one customer's sheet straight from the customer table,
 * and 15 opens NAS, which fills the same way for a birth month. Filling must come before printing,
 * since the print step only names the table and a layout.
 */
#include "registries/ui/impe.h"
#include "common/ui/commands.h"
#include "registries/ui/cadastro.h"

#include "common/report/report.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace registries {

namespace {

const QString kPrinterFailed = QStringLiteral("Operação não realizada. Verifique a impressora.");

// Shows the general printer message, with the detail below a blank line when there is one.
void failed(const QString& detail)
{
    ui::prompter().message(detail.isEmpty() ? kPrinterFailed : kPrinterFailed + QStringLiteral("\n\n") + detail,
                           ui::Icon::Warning);
}

// Gives an empty string when the source is null or is not a Cadastro, so the window also works
// without a customer screen behind it.
QString textOf(QWidget* source, const char* name)
{
    auto* screen = qobject_cast<Cadastro*>(source);
    return screen ? screen->fieldText(QString::fromLatin1(name)) : QString();
}

} // namespace

// Prints whatever the report table holds at the moment, so the caller must have filled it first.
// There is no cancel here: an answer other than Yes goes to the printer.
void printCustomerLabels(const QString& layout)
{
    report::Request r;
    r.layout = layout;
    r.file = QString::fromLatin1(kReportFile);
    r.table = QString::fromLatin1(kReportTable);
    const bool preview = ui::prompter().yesNo(QStringLiteral("Deseja visualizar a impressão?")) == ui::Answer::Yes;
    r.output = preview ? report::Output::Preview : report::Output::Printer;
    db::Result res = report::run(r);
    if (!res.ok) failed(res.message);
}

// The source is the parent, so this window is destroyed with it, yet Qt::Window makes it a window
// of its own instead of a panel inside the customer screen.
Impe::Impe(QWidget* source) : QWidget(source, Qt::Window), m_source(source)
{
    setObjectName(QStringLiteral("Impe"));
    setWindowTitle(QStringLiteral("Clientes -> Relatórios"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Marque a opção desejada e clique em imprimir:")));
    for (int i = 1; i <= 16; ++i) {
        auto* o = new QRadioButton(reportCaption(i));
        o->setObjectName(QStringLiteral("Option%1").arg(i));
        m_options << o;
    }
    // Only the display order changes: option 16 is shown after 11, while m_options stays in number
    // order. print() relies on that, taking index + 1 as the option number.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 14, 12, 13, 15}) v->addWidget(m_options[i - 1]);
    auto* buttons = new QHBoxLayout;
    auto add = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    ui::Commands& cmd = ui::commandsOf(this);
    cmd.wire(add(QStringLiteral("SSCommand7"), QStringLiteral("&Imprime")), [this] { print(false); });
    cmd.wire(add(QStringLiteral("SSCommand2"), QStringLiteral("> &IMPRIMIR    ")), [this] { print(true); });
    cmd.wire(add(QStringLiteral("SSCommand1"), QStringLiteral("&Seleciona")), [this] { selectPrinter(); });
    cmd.wire(add(QStringLiteral("SSCommand5"), QStringLiteral("&Volta")), [this] { close(); });
    v->addLayout(buttons);

    // Sender data and the return date, kept out of sight.
    ReportContext sender;
    loadSender(sender);
    // The position of each value is a contract with context(), which reads the boxes back by
    // index: 0 name, 1 street, 2 district, 3 city, 4 CEP.
    const QString values[5] = {sender.senderName, sender.senderStreet, sender.senderDistrict, sender.senderCity,
                               sender.senderCep};
    for (int i = 0; i < 5; ++i) {
        m_hidden[i] = new QLineEdit(values[i], this);
        m_hidden[i]->setObjectName(QStringLiteral("A%1").arg(i + 1));
        m_hidden[i]->hide();
    }
    m_dr = new QLineEdit(this);
    m_dr->setObjectName(QStringLiteral("DR"));
    m_dr->hide();
    ui::installFieldBehaviour(this);
}

void Impe::setReturnDate(const QString& ddmmyyyy) { m_dr->setText(ddmmyyyy); }

// Reads the customer screen afresh at each print, so edits made there since this window opened
// count, while the sender data was loaded once by the constructor. The two return dates stay
// apart: screenReturn comes from the customer screen, openedReturn from setReturnDate().
ReportContext Impe::context() const
{
    ReportContext c;
    QWidget* s = m_source.data();
    c.seller = textOf(s, "A18");
    c.city = textOf(s, "A12");
    c.region = textOf(s, "A22");
    c.className = textOf(s, "A26");
    c.code = textOf(s, "NN");
    c.screenReturn = textOf(s, "DR");
    c.openedReturn = m_dr->text();
    c.senderName = m_hidden[0]->text();
    c.senderStreet = m_hidden[1]->text();
    c.senderDistrict = m_hidden[2]->text();
    c.senderCity = m_hidden[3]->text();
    c.senderCep = m_hidden[4]->text();
    return c;
}

void Impe::selectPrinter()
{
    // The chosen printer becomes the current one for the prints that follow.
    report::choosePagePrinter();
}

// Serves both print buttons. second makes a missing selection give a message instead of nothing,
// and is passed inverted to fillReport().
void Impe::print(bool second)
{
    ui::defaultCursor();
    int option = 0;
    // With the twelfth radio button checked, i is 11 and option becomes 12; 0 is left to mean that
    // nothing is selected.
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i]->isChecked()) option = i + 1;
    if (!option) {
        if (second) ui::prompter().message(QStringLiteral("Selecione a opção, antes de imprimir."));
        return;
    }
    if (option == 15) {
        // The birth-month screen shows the label notice itself when it prints.
        auto* nas = new NAS(this);
        ui::showScreen(nas, true);
        return;
    }
    const QString notice = reportNotice(option);
    if (!notice.isEmpty()) ui::prompter().message(notice);

    if (option == 10) {
        db::Result r = writeEmailList();
        if (!r.ok) {
            failed(r.message);
            return;
        }
        ui::prompter().message(QStringLiteral("Arquivo EMAIL.TXT gerado dentro da pasta do software com sucesso."));
        return;
    }
    const ReportContext ctx = context();
    // The sheet reads the customer table directly and picks the record by the code in NN, so it
    // needs neither the guard nor the fill. It always opens as a preview, without asking.
    if (option == 11) {
        report::Request r;
        r.layout = QStringLiteral("INDI");
        r.file = QString::fromLatin1("Cada.Mdb");
        r.table = QStringLiteral("CADA");
        r.formula = recordSheetFormula(ctx.code);
        r.output = report::Output::Preview;
        db::Result res = report::run(r);
        if (!res.ok) failed(res.message);
        return;
    }
    // A non-empty text is the reason why this option cannot run with the current values; it is
    // shown and nothing is filled or printed.
    const QString guard = reportGuard(option, ctx);
    if (!guard.isEmpty()) {
        clearReport();
        ui::prompter().message(guard);
        return;
    }
    // Declared outside the block so that the result outlives the busy cursor, which ends with the
    // block, before an error message or the preview question appears.
    db::Result filled;
    {
        ui::BusyCursor busy;
        filled = fillReport(option, ctx, !second);
    }
    if (!filled.ok) {
        failed(filled.message);
        return;
    }
    printCustomerLabels(reportLayout(option));
}

NAS::NAS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NAS"));
    setWindowTitle(QStringLiteral("Etiquetas p/ mês de nascimento"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("DIGITE O MÊS:")), 0, 0);
    m_month = new QLineEdit;
    m_month->setObjectName(QStringLiteral("MES"));
    // Digits only, and none of them required: the text may be empty, 5 or 12, and print() hands it
    // on as typed.
    m_month->setInputMask(QStringLiteral("00"));
    m_month->setText(QStringLiteral("01"));
    m_month->setMaximumWidth(40);
    g->addWidget(m_month, 0, 1);
    auto* print = new QPushButton(QStringLiteral("&Imprime"));
    print->setObjectName(QStringLiteral("Imprime"));
    auto* select = new QPushButton(QStringLiteral("&Seleciona"));
    select->setObjectName(QStringLiteral("Seleciona"));
    auto* back = new QPushButton(QStringLiteral("&Volta"));
    back->setObjectName(QStringLiteral("Volta"));
    g->addWidget(print, 1, 0);
    g->addWidget(select, 1, 1);
    g->addWidget(back, 1, 2);
    // The local button named print hides the method inside this constructor, so the call needs
    // this->.
    ui::commandsOf(this).wire(print, [this] { this->print(); });
    ui::commandsOf(this).wire(select, [] { report::choosePagePrinter(); });
    ui::commandsOf(this).wire(back, [this] { reject(); });
    ui::installFieldBehaviour(this);
}

// Same order as Impe::print(): notice, fill under the busy cursor, then print, here with the fixed
// layout R4. A failed fill prints nothing, and the dialog stays open either way, so another month
// can follow.
void NAS::print()
{
    ui::prompter().message(reportNotice(15));
    db::Result filled;
    {
        ui::BusyCursor busy;
        filled = fillBirthMonth(m_month->text());
    }
    if (!filled.ok) {
        failed(filled.message);
        return;
    }
    printCustomerLabels(QStringLiteral("R4"));
}

} // namespace registries
