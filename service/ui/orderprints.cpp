/*
 * Builds the dialogs that print service orders: receipts and order forms, a label, the individual
 * order and the period reports, plus the editor of the texts printed on them and a menu leading to
 * some of these. An order reaches IMPEOS and Impeos2 through setOrder, which must come before
 * printing, while their heading is read once in the constructor. Printing mostly follows one path:
 * the core fills the print data under a busy cursor, a failure is said and stops there, and then a
 * report::Request names the layout and file to run. The text-mode prints skip that file and send
 * composed text straight to report::printDocument.
 */
#include "service/ui/orderprints.h"
#include "common/ui/unsaved.h"
#include "service/core/closinglines.h"

#include "common/dates.h"
#include "common/report/report.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "orders/core/opening.h"
#include "registries/core/customer_search.h"
#include "shell/core/picklists.h"
#include "shell/core/users.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QVBoxLayout>

namespace service {

namespace {

const QString kServiceTypesFile = QStringLiteral("C16.Mdb");
const QString kTurnOnPrinter = QStringLiteral("LIGUE A IMPRESSORA E COLOQUE O PAPEL.");

// A date box kept off the layout: the date a caller hands over.
QLineEdit* hiddenDate(ui::FieldSet& f, const QString& name)
{
    // Created through the field set, so setText and dateText reach it by name like a visible box.
    // The prints read the date back from here and not from the order.
    QLineEdit* box = f.date(name);
    box->hide();
    return box;
}

// The heading of a paper; a failed read is said and the paper prints what it could read.
PrintHeading readHeading(const QString& title)
{
    const auto h = printHeading();
    ui::said(h, title);
    return *h;
}

// The object name is set only when one is given; the period dialog names its heading this way and
// the other labels stay unnamed.
QLabel* boldLabel(QWidget* parent, const QString& text, const QString& name = {})
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// One button of a row: its object name, its caption and what it runs. The field order matters,
// because the callers fill it with brace lists.
struct RowButton {
    QString name, caption;
    std::function<void()> handler;
};
// A row of command buttons, right-aligned after the stretch (the left ones before it).
QHBoxLayout* buttonRow(QWidget* screen, const QList<RowButton>& left, const QList<RowButton>& right)
{
    auto* row = new QHBoxLayout;
    // The handler is wired through the screen's own command set and not connected directly, so
    // these buttons go the same way as the other commands of the dialog.
    const auto add = [&](const RowButton& b) {
        auto* button = new QPushButton(b.caption, screen);
        button->setObjectName(b.name);
        ui::commandsOf(screen).wire(button, b.handler);
        row->addWidget(button);
    };
    for (const RowButton& b : left) add(b);
    // The stretch is added even when left is empty, which is what pushes a lone right group to the
    // edge.
    row->addStretch();
    for (const RowButton& b : right) add(b);
    return row;
}

} // namespace

// ---- IMPEOS ----

IMPEOS::IMPEOS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IMPEOS"));
    setWindowTitle(QStringLiteral("Impressão de Comprovante de Recebimento e Ordem de Serviço"));
    auto* lay = new QVBoxLayout(this);
    // Must exist before setOrder, which writes the order's date into it.
    hiddenDate(m_f, QStringLiteral("A3"));
    auto& cmd = ui::commandsOf(this);
    // Stacks the choices one under the other and wires each through the command set. The lambda
    // captures locals by reference, so it is usable only inside this constructor; the handlers it
    // is given capture this instead.
    const auto button = [&](const QString& name, const QString& caption, std::function<void()> handler) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 12px;"));
        cmd.wire(b, std::move(handler));
        lay->addWidget(b);
    };
    button(QStringLiteral("Command1"), QStringLiteral("01> Comprovante Gráfico"), [this] { paper(OrderPaper::GraphicReceipt); });
    button(QStringLiteral("Command2"), QStringLiteral("02> Comprovante DOS"), [this] { textReceipt(); });
    button(QStringLiteral("Command3"), QStringLiteral("03> Ord. Serviço mod 1"), [this] { paper(OrderPaper::Model1); });
    button(QStringLiteral("Command4"), QStringLiteral("04> Ord. Serviço mod 2"), [this] { paper(OrderPaper::Model2); });
    button(QStringLiteral("Command5"), QStringLiteral("05> Verso Ord. Serviço"), [this] { backSide(); });
    button(QStringLiteral("Command6"), QStringLiteral("06> Ord. Serviço mod 3"), [this] { paper(OrderPaper::Model3); });
    lay->addLayout(buttonRow(this, {{QStringLiteral("Command7"), QStringLiteral("&Seleciona"), [] { report::choosePagePrinter(); }}},
                             {{QStringLiteral("Command8"), QStringLiteral("&Volta"), [this] { reject(); }}}));
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
    resize(460, 330);
    // Read once on opening and shared by the papers printed from this dialog, so a heading changed
    // meanwhile shows up only in a new one. It comes after setWindowTitle because the title heads
    // the message of a failed read.
    m_heading = readHeading(windowTitle());
}

// Takes the order as the caller shows it. The O2 text also goes to the hidden date box, from which
// the papers and the text receipt read the date; calling this again replaces both.
void IMPEOS::setOrder(const OrderTexts& shown)
{
    m_order = shown;
    m_f.setText(QStringLiteral("A3"), shown.value("O2"));
}

void IMPEOS::paper(OrderPaper kind)
{
    // Declared outside the block so that the busy cursor ends with the fill and is gone before a
    // message or the print dialog appears.
    db::Result filled;
    {
        ui::BusyCursor busy;
        // The time is taken at this moment, so printing the same order twice can carry two
        // different times, while the date comes from the order.
        filled = fillOrderPaper(kind, m_order, m_f.dateText(QStringLiteral("A3")), m_heading, QTime::currentTime());
    }
    if (!filled) {
        // An order that is not found is a warning, as the user can act on it; other failures are
        // critical. The test compares the message itself, so the core must return kOrderNotFound
        // unchanged.
        ui::prompter().message(filled.message, filled.message == kOrderNotFound ? ui::Icon::Warning : ui::Icon::Critical,
                               windowTitle());
        return;
    }
    report::Request r;
    r.layout = paperLayout(kind);
    // The graphic receipt has a print file of its own; models 1, 2 and 3 share the order file and
    // differ by layout. Model 2, for instance, runs its own layout on kOrderPrintFile.
    r.file = kind == OrderPaper::GraphicReceipt ? kReceiptPrintFile : kOrderPrintFile;
    r.title = windowTitle();
    report::runAsking(r);
}

// Prints the back of the form. Nothing is filled here and the order is not consulted: the layout
// runs on the order print file as it stands.
void IMPEOS::backSide()
{
    report::Request r;
    r.layout = QStringLiteral("verso");
    r.file = kOrderPrintFile;
    r.title = windowTitle();
    report::runReport(r, 1);
}

void IMPEOS::textReceipt()
{
    // Asked before the text is composed; an answer other than Yes leaves without printing.
    if (ui::prompter().yesNo(kConfirmPrint, windowTitle()) != ui::Answer::Yes) return;
    // The receipt is composed in memory from the order, the hidden date and the heading, so no
    // print file is written and no layout is involved.
    report::printDocument(receiptText(m_order, m_f.dateText(QStringLiteral("A3")), m_heading), {}, windowTitle());
}

// ---- DADOS ----

DADOS::DADOS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DADOS"));
    setWindowTitle(QStringLiteral("Dados - Ordem de Serviço"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Observações do Comprovante de Entrega:"), this));
    QPlainTextEdit* receipt = m_f.memo(QStringLiteral("A1"), QStringLiteral("Observações do Comprovante de Entrega"));
    // Enter goes on to the order form's text (Shift+Enter breaks a line here); the last box keeps Enter for lines.
    receipt->setProperty("oticaEnterKeepsLine", false);
    lay->addWidget(receipt);
    lay->addWidget(new QLabel(QStringLiteral("Observações da Ordem de Serviço"), this));
    lay->addWidget(m_f.memo(QStringLiteral("A2"), QStringLiteral("Observações da Ordem de Serviço")));
    lay->addLayout(buttonRow(this, {},
                             {{QStringLiteral("Command1"), QStringLiteral("&CONFIRMA"), [this] { confirm(); }},
                              {QStringLiteral("Command2"), QStringLiteral("&VOLTA"), [this] { close(); }}}));
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    ui::centreOnShow(this);
    resize(620, 420);

    // Read last, when the boxes already exist. On failure the dialog still opens with both boxes
    // empty and m_read unset, which is what makes confirm refuse to store them.
    const auto notes = printObservations();
    if (!ui::said(notes, windowTitle())) return;
    // Keeps the texts as read, apart from the boxes, as the base against which a later save is
    // checked.
    m_read = *notes;
    m_f.setText(QStringLiteral("A1"), notes->receipt);
    m_f.setText(QStringLiteral("A2"), notes->orderForm);
}

void DADOS::confirm()
{
    // Empty boxes after a failed read are no texts to store: the stored ones stay.
    if (!m_read) {
        ui::prompter().message(ui::kNothingLoaded, ui::Icon::Warning, windowTitle());
        return;
    }
    // The boxes are copied before saving, so what is stored and what becomes the new base below
    // are the same texts even if the save asks something in between.
    const PrintObservations notes{m_f.text(QStringLiteral("A1")), m_f.text(QStringLiteral("A2"))};
    const bool stored = ui::saveChecked(
        [&](bool overwrite) {
            ui::BusyCursor busy;
            // Passes the new texts together with those last read, so a change stored in between
            // can be noticed; overwrite comes from ui::saveChecked. The dereference is valid
            // because confirm has already returned when m_read is empty.
            return storeObservations(notes, &*m_read, overwrite);
        },
        windowTitle());
    if (!stored) return;
    // The saved texts become the base of the next save, so pressing confirm twice does not compare
    // with texts that this dialog has itself replaced. The document is settled only after this,
    // never on a refused or failed save.
    m_read = notes;
    ui::settle(this);
    ui::prompter().message(kObservationsSaved, ui::Icon::Information, windowTitle());
}

// ---- etix ----

etix::etix(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("etix"));
    setWindowTitle(QStringLiteral("Impressão de etiqueta"));
    auto* lay = new QVBoxLayout(this);
    auto* graphicButton = new QPushButton(QStringLiteral("> IMPRESSÃO MODO GRÁFICO"), this);
    graphicButton->setObjectName(QStringLiteral("Command1"));
    auto* textButton = new QPushButton(QStringLiteral("> IMPRESSÃO MODO DOS"), this);
    textButton->setObjectName(QStringLiteral("Command2"));
    ui::commandsOf(this).wire(graphicButton, [this] { graphic(); });
    ui::commandsOf(this).wire(textButton, [this] { text(); });
    lay->addWidget(graphicButton);
    lay->addWidget(textButton);
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
    resize(360, 120);
}

// Prints the label from the stored order and not from the screen, so the order must be in the
// table first. The steps run in a fixed sequence: stored or not, the question, the serial, the
// print.
void etix::graphic()
{
    const QString number = m_order.value("CODIGO");
    const auto stored = orderStored(number);
    // A failed read and an order that is not stored are different cases: the first is said as a
    // failure here, the second gets its own warning below.
    if (!ui::said(stored, windowTitle())) return;
    if (!*stored) {
        ui::prompter().message(kLabelNotStored, ui::Icon::Warning, windowTitle());
        return;
    }
    // Asked before the serial is checked, as the shop knows it.
    if (ui::prompter().yesNo(kLabelQuestion, windowTitle()) != ui::Answer::Yes) return;
    // The serial is checked on the order handed over, whereas the printed row comes from the
    // table.
    if (m_order.value("O15").isEmpty()) {
        ui::prompter().message(kLabelSerialMissing, ui::Icon::Warning, windowTitle());
        return;
    }
    report::Request r;
    r.layout = QStringLiteral("etx");
    // The report reads the order table directly, with no print file in between. The formula limits
    // it to the row whose CODIGO equals this number; without it the layout would run over the
    // whole table.
    r.file = kOrderFile;
    r.table = kOrderTable;
    r.formula = report::equalityFormula(kOrderTable, QStringLiteral("CODIGO"), number);
    r.title = windowTitle();
    report::runReport(r, 1);
}

// Composes the label from the order in memory, so unlike the graphic one it needs neither a stored
// order nor a table read, and it does not check the serial.
void etix::text()
{
    if (ui::prompter().yesNo(kMatrixOnly, windowTitle()) != ui::Answer::Yes) return;
    report::printDocument(labelText(m_order), {}, windowTitle());
}

// ---- Impeos2 ----

Impeos2::Impeos2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Impeos2"));
    setWindowTitle(QStringLiteral("Ordem de Serviço - Individual"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    // ui::addFormRow is given this counter for each row, so the rows land in the order of the
    // calls.
    int row = 0;
    QLineEdit* title = m_f.line(QStringLiteral("TT"), QStringLiteral("TÍTULO DA ORD. DE SERVIÇO:"));
    ui::addFormRow(form, row, this, QStringLiteral("TÍTULO DA ORD. DE SERVIÇO:"), title);
    lay->addLayout(form);
    // Two hidden dates: A3 takes the order's O2 text and t16 the end of the warranty. Both are
    // filled by setOrder and read back when printing.
    hiddenDate(m_f, QStringLiteral("A3"));
    hiddenDate(m_f, QStringLiteral("t16"));
    lay->addWidget(boldLabel(this, kTurnOnPrinter));
    auto* bar = new QHBoxLayout;
    ui::Commands& cmd = ui::commandsOf(this);
    // The bar is handed over before the buttons are made, since nothing here adds them to it by
    // hand.
    cmd.setBar(bar);
    cmd.button(QStringLiteral("Command1"), QStringLiteral("> F1 - IMPRIMIR"), [this] { print(); }, Qt::Key_F1);
    cmd.button(QStringLiteral("Command2"), QStringLiteral("> F2 - DEFINIR IMPRESSORA"), [] { report::choosePagePrinter(); },
               Qt::Key_F2);
    lay->addLayout(bar);
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
    resize(520, 150);

    // Just a starting title: the box can be edited, and its text is read again at each print.
    m_f.setText(QStringLiteral("TT"), QStringLiteral("ORD. DE SERVIÇO"));
    m_heading = readHeading(windowTitle());
}

// Keeps the whole sheet, parts and services included, and copies its two dates into the hidden
// boxes. A later call replaces all three, so one dialog can serve another order.
void Impeos2::setOrder(const ClosingSheet& sheet)
{
    m_sheet = sheet;
    m_f.setText(QStringLiteral("A3"), sheet.header.value("O2"));
    m_f.setText(QStringLiteral("t16"), sheet.warrantyEnd);
}

void Impeos2::print()
{
    db::Result filled;
    {
        ui::BusyCursor busy;
        // The title comes from the box as it is now, while the heading is the one read on opening.
        // A failed fill returns below before a report is requested, so data left from an earlier
        // print is not printed in its place.
        filled = fillIndividualPrint(m_sheet, m_f.dateText(QStringLiteral("A3")), m_f.dateText(QStringLiteral("t16")),
                                     m_f.text(QStringLiteral("TT")), m_heading);
    }
    if (!filled) {
        // Same rule as in IMPEOS: an order not found is a warning, another failure is critical,
        // told apart by the exact message.
        ui::prompter().message(filled.message, filled.message == kOrderNotFound ? ui::Icon::Warning : ui::Icon::Critical,
                               windowTitle());
        return;
    }
    report::Request r;
    r.layout = QStringLiteral("OS2");
    r.file = kOrderPrintFile;
    r.title = windowTitle();
    report::runAsking(r, true);
}

// ---- IMPEOS3 ----

IMPEOS3::IMPEOS3(PeriodReport report, QWidget* parent) : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("IMPEOS3"));
    setWindowTitle(QStringLiteral("Ordem de Serviço - Relatórios"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(boldLabel(this, periodHeading(report), QStringLiteral("X")));
    auto* form = new QGridLayout;
    int row = 0;
    // The starting period is derived from today's date by the core and shown in both boxes, where
    // it can be changed before printing.
    const auto [first, last] = defaultPeriod(dates::currentDate());
    QLineEdit* from = ui::periodField(this, QStringLiteral("A2"), {}, dates::toDisplay(first));
    QLineEdit* to = ui::periodField(this, QStringLiteral("A3"), {}, dates::toDisplay(last));
    // ui::periodField builds the boxes outside the field set, so they are registered here under
    // the same names; print reads them by those names.
    m_f.add(from, QStringLiteral("A2"), QStringLiteral("DATA INICIAL:"));
    m_f.add(to, QStringLiteral("A3"), QStringLiteral("DATA FINAL:"));
    ui::addFormRow(form, row, this, QStringLiteral("DATA INICIAL:"), from);
    ui::addFormRow(form, row, this, QStringLiteral("DATA FINAL:"), to);
    // The caption chosen here is also what print compares to pick the date field, so both texts
    // must change together.
    QComboBox* date = m_f.combo(QStringLiteral("Combo1"), QString(), false,
                                {QStringLiteral("PELA EMISSÃO"), QStringLiteral("PELO FECHAMENTO")});
    date->setCurrentIndex(0);
    ui::addFormRow(form, row, this, QString(), date);
    // Two lists share one caption: A1 takes the customer, technician or type, depending on the
    // report, and A4 the position. A report that needs neither leaves both disabled.
    QComboBox* list = m_f.combo(QStringLiteral("A1"), QStringLiteral("SELECIONE A OPÇÃO:"), true);
    QComboBox* positions = m_f.combo(QStringLiteral("A4"), QStringLiteral("SELECIONE A OPÇÃO:"), false);
    list->setMinimumWidth(360);
    ui::addFormRow(form, row, this, QStringLiteral("SELECIONE A OPÇÃO:"), list);
    ui::addFormRow(form, row, this, QStringLiteral("SELECIONE A OPÇÃO:"), positions);
    lay->addLayout(form);
    lay->addWidget(boldLabel(this, kTurnOnPrinter));
    auto* bar = new QHBoxLayout;
    ui::Commands& cmd = ui::commandsOf(this);
    cmd.setBar(bar);
    cmd.button(QStringLiteral("Command1"), QStringLiteral("> F1 - IMPRIMIR"), [this] { print(); }, Qt::Key_F1);
    cmd.button(QStringLiteral("Command2"), QStringLiteral("> F2 - DEFINIR IMPRESSORA"), [] { report::choosePagePrinter(); },
               Qt::Key_F2);
    lay->addLayout(bar);

    // The lists the report needs, read now; the others stay disabled while the screen is open.
    {
        ui::BusyCursor busy;
        // Fills A1 with the one kind of list the report selects by. Customers come page by page
        // and are looked up by typed prefix; technicians and types are read whole. A failed read
        // is said and leaves the list empty, but the dialog still opens.
        switch (periodList(report)) {
        case PeriodList::Customers:
            ui::pagedCombo(list, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                               return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                           }),
                           [](const QString& prefix) { return registries::customerNameStartingWith(QStringLiteral("A1"), prefix); });
            break;
        case PeriodList::Technicians: {
            QString error;
            // This read reports failure through the string and not through its result, so the
            // string is tested before the names are used; an empty list with no error is simply an
            // empty list.
            const QStringList names = shell::employeeNames(&error);
            if (error.isEmpty()) list->addItems(names);
            else ui::readFailed(error, windowTitle());
            break;
        }
        case PeriodList::Types: {
            const auto types = shell::readPickList(kServiceTypesFile);
            if (ui::said(types, windowTitle())) list->addItems(*types);
            break;
        }
        case PeriodList::None: list->setEnabled(false); break;
        }
        // Adding items to an empty combo box selects the first one. Clearing the text keeps a
        // report from starting on a name the user did not pick.
        list->setEditText(QString());
        if (periodNeedsPosition(report)) {
            const auto names = shell::readPickList(orders::kPositionsFile);
            if (ui::said(names, windowTitle())) positions->addItems(*names);
            // Same reason as for the other list: no position is selected until the user chooses
            // one, so a forgotten choice reads as empty.
            positions->setCurrentIndex(-1);
        } else {
            positions->setEnabled(false);
        }
    }
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
    resize(620, 260);
}

void IMPEOS3::print()
{
    // Both selections are passed whatever the report is; fillPeriodReport decides which it needs
    // and names the one that is missing.
    PeriodRequest rq;
    rq.report = m_report;
    rq.selection = m_f.text(QStringLiteral("A1"));
    rq.position = m_f.text(QStringLiteral("A4"));
    // Only the exact closing caption switches the date field; any other text means the issue date.
    rq.byClosing = m_f.text(QStringLiteral("Combo1")) == QStringLiteral("PELO FECHAMENTO");
    // A bound left without a date reads as today, as leaving it does.
    rq.from = std::as_const(m_f).date(QStringLiteral("A2"));
    // The const overload reads the date typed in the box. Without std::as_const the call would
    // pick the overload used by hiddenDate, which returns a line edit.
    rq.to = std::as_const(m_f).date(QStringLiteral("A3"));
    if (!rq.from.isValid()) rq.from = dates::currentDate();
    if (!rq.to.isValid()) rq.to = dates::currentDate();
    rq.companyName = shell::company().nome;
    PeriodFill filled;
    {
        ui::BusyCursor busy;
        filled = fillPeriodReport(rq);
    }
    // A missing choice is tested before the result, because it is a request to the user and not a
    // failure. The focus then goes to the list that lacks it, A4 for the position and A1
    // otherwise, and nothing is printed.
    if (!filled.missing.isEmpty()) {
        ui::prompter().message(filled.missing, ui::Icon::Warning, windowTitle());
        m_f.widget(filled.missingPosition ? QStringLiteral("A4") : QStringLiteral("A1"))->setFocus();
        return;
    }
    if (!filled.result) {
        ui::prompter().message(filled.result.message, ui::Icon::Critical, windowTitle());
        return;
    }
    report::Request r;
    // The layout depends on the report, while the period reports share one print file.
    r.layout = periodLayout(m_report);
    r.file = kPeriodPrintFile;
    r.title = windowTitle();
    report::runAsking(r, true);
}

// ---- IMPEOSF ----

IMPEOSF::IMPEOSF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IMPEOSF"));
    setWindowTitle(QStringLiteral("Ordem de Serviço"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(boldLabel(this, QStringLiteral("Marque a opção desejada e clique em avançar:")));
    // The position in this list is what advance works with, so the order counts and the object
    // names do not: Option11 is second and Option2 fifth. A new line must be matched by the
    // reports table in advance.
    const QList<std::pair<const char*, const char*>> options = {
        {"Option1", "01> ORDEM DE SERVIÇO INDIVIDUAL"},
        {"Option11", "02> ORDEM DE SERVIÇO POR E-MAIL"},
        {"Option4", "03> RELATÓRIO DE O.S. POR PERÍODO"},
        {"Option3", "04> RELATÓRIO DE O.S. POR PERÍODO E CLIENTE"},
        {"Option2", "05> RELATÓRIO DE O.S. POR PERÍODO, CLIENTE E POSIÇÃO"},
        {"Option5", "06> RELATÓRIO DE O.S. POR PERÍODO E POSIÇÃO"},
        {"Option6", "07> RELATÓRIO DE O.S. POR PERÍODO AGRUPADO POR POSIÇÃO"},
        {"Option7", "08> RELATÓRIO DE O.S. POR PERÍODO E TÉCNICO"},
        {"Option8", "09> RELATÓRIO DE O.S. POR PERÍODO AGRUPADO POR TÉCNICO"},
        {"Option9", "10> RELATÓRIO DE O.S. POR PERÍODO E TIPO"},
        {"Option10", "11> RELATÓRIO DE O.S. POR PERÍODO AGRUPADO POR TIPO"},
    };
    for (const auto& [name, caption] : options) {
        // The captions carry accented letters and are decoded as UTF-8; the object names are plain
        // ASCII, so Latin-1 is enough for them.
        auto* b = new QRadioButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        m_options << b;
        lay->addWidget(b);
    }
    // One option starts checked, so advancing at once opens the individual order.
    m_options.first()->setChecked(true);
    lay->addLayout(buttonRow(this, {},
                             {{QStringLiteral("Command1"), QStringLiteral("&AVANÇAR >>"), [this] { advance(); }},
                              {QStringLiteral("Command2"), QStringLiteral("&Volta"), [this] { reject(); }}}));
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
    resize(520, 420);
}

void IMPEOSF::advance()
{
    // Radio buttons under the same parent exclude one another, so at most one is checked and the
    // loop finds its index. The value stays -1 if none is, and the method then does nothing.
    int chosen = -1;
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i]->isChecked()) chosen = i;
    if (chosen < 0) return;
    if (chosen == 0 || chosen == 1) {
        // Only the first two options work on a single order, so the sheet is asked for here and
        // the period reports need no consulted order. A missing sheet and one without a number are
        // treated alike.
        const std::optional<ClosingSheet> sheet = handedClosingSheet(this);
        if (!sheet || sheet->number.isEmpty()) {
            ui::prompter().message(chosen == 0 ? QStringLiteral("Antes da impressão, faça a consulta da O.S.")
                                               : QStringLiteral("Antes de enviar, faça a consulta da O.S."),
                                   ui::Icon::None, windowTitle());
            // The menu closes after the message, as the order has to be consulted on another
            // screen first.
            reject();
            return;
        }
        if (chosen == 1) {
            ui::openScreen(QStringLiteral("OSEMAIL"), true, this);
            return;
        }
        // Created with the menu as parent and given its order before it is shown, so it is never
        // open without one.
        auto* individual = new Impeos2(this);
        individual->setOrder(*sheet);
        ui::showScreen(individual, true);
        return;
    }
    // The menu's order of the period reports (options 03 to 11).
    static const PeriodReport reports[] = {PeriodReport::All,        PeriodReport::Customer,     PeriodReport::CustomerPosition,
                                           PeriodReport::Position,   PeriodReport::ByPosition,   PeriodReport::Technician,
                                           PeriodReport::ByTechnician, PeriodReport::Type,       PeriodReport::ByType};
    // The constructor reads the lists of the report, so it runs under the busy cursor, which ends
    // before the screen is shown. The pointer guards the dialog until release hands it over.
    std::unique_ptr<IMPEOS3> screen;
    {
        ui::BusyCursor busy;
        // Options 0 and 1 have returned above, so the table starts at index 2. The fifth line,
        // index 4, gives reports[2], customer and position; the last, index 10, gives reports[8],
        // grouped by type.
        screen = std::make_unique<IMPEOS3>(reports[chosen - 2], this);
    }
    ui::showScreen(screen.release(), true);
}

// Registers the dialogs under the names by which ui::openScreen finds them. A factory receives
// just the parent, so IMPEOS and Impeos2 start without an order and setOrder has to follow.
void registerPrintScreens()
{
    ui::registerScreen(QStringLiteral("IMPEOS"), [](QWidget* p) { return new IMPEOS(p); });
    ui::registerScreen(QStringLiteral("DADOS"), [](QWidget* p) { return new DADOS(p); });
    ui::registerScreen(QStringLiteral("etix"), [](QWidget* p) { return new etix(p); });
    ui::registerScreen(QStringLiteral("IMPEOSF"), [](QWidget* p) { return new IMPEOSF(p); });
    ui::registerScreen(QStringLiteral("Impeos2"), [](QWidget* p) { return new Impeos2(p); });
    // The factory has no report to pass on, so opened by name this dialog is the plain period
    // report; the other kinds are built directly in IMPEOSF::advance.
    ui::registerScreen(QStringLiteral("IMPEOS3"), [](QWidget* p) { return new IMPEOS3(PeriodReport::All, p); });
}

} // namespace service
