/*
 * Holds three report dialogs and the two methods with which the stock and entry screens open them.
 * In the usual path imprime() fills a report table, asks for preview or printer and runs a layout
 * over that table. A fill can fail, which shows an error, or refuse, which shows a reason and may
 * name a field to correct. The first two dialogs pass that name on by signal and close, and the
 * opener moves the focus there; ENGRU stays open instead.
 */
#include "products/ui/productreports.h"
#include "products/screens.h"
#include "products/core/movement.h"
#include "products/core/product.h"
#include "products/ui/entrada.h"
#include "products/ui/estoque.h"

#include "common/ui/forms.h"
#include "common/ui/commands.h"
#include "common/dates.h"
#include "common/report/report.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace products {

namespace {

const QString kQuestion = QStringLiteral("Deseja visualizar a impressão?");
const QString kPrintFailed = QStringLiteral("Operação não realizada. Verifique a impressora.");
// Fallback bounds for ENGRU, wide enough that two blank dates span from 30/12/1900 to 30/12/2099.
// IMPEMOVI falls back to today for both of its dates.
const QString kStartFix = QStringLiteral("30/12/1900");
const QString kEndFix = QStringLiteral("30/12/2099");

// Puts the normal cursor back before the message opens. A detail text follows the general sentence
// after a blank line; without one the sentence stands alone.
void failed(const QString& detail, const QString& caption)
{
    ui::defaultCursor();
    ui::prompter().message(detail.isEmpty() ? kPrintFailed : kPrintFailed + QStringLiteral("\n\n") + detail,
                           ui::Icon::Warning, caption);
}

// Runs a layout; a failure says so.
void runLayout(const QString& layout, const QString& file, const QString& table, report::Output out,
               const QString& caption, const QString& formula = {})
{
    report::Request r;
    r.layout = layout;
    r.file = file;
    r.table = table;
    // Empty for reports whose rows were already picked while filling their table. Only the general
    // supplier report passes a formula, as it reads the movement table directly.
    r.formula = formula;
    r.output = out;
    r.title = caption;
    const db::Result res = report::run(r);
    if (!res) failed(res.message, caption);
}

// Yes: preview, No: printer; with cancel, nullopt for Cancel.
std::optional<report::Output> askOutput(const QString& caption, bool withCancel = false)
{
    // Callers that do not ask for Cancel use the result without testing it, which relies on
    // yesNo() answering only Yes or No. Any caller passing withCancel has to test for nullopt
    // first.
    ui::defaultCursor();
    const ui::Answer a = withCancel ? ui::prompter().yesNoCancel(kQuestion, caption) : ui::prompter().yesNo(kQuestion, caption);
    if (a == ui::Answer::Cancel) return std::nullopt;
    return a == ui::Answer::Yes ? report::Output::Preview : report::Output::Printer;
}

// A bound that holds no valid date becomes the fallback, left in the field.
QString fixedBound(QLineEdit* e, const QString& fallback)
{
    // Writing the fallback into the field lets the user see which date was really used. The text
    // is then read back from the field, so typed and replaced dates come out in the same form.
    if (ui::dateText(e).isEmpty()) ui::setDateText(e, fallback);
    return ui::dateText(e);
}

} // namespace

// ---- IMPEESTO -----------------------------------------------------------------------------------

IMPEESTO::IMPEESTO(QWidget* parent, const QString& group, const QString& brand)
    : QDialog(parent), m_group(group), m_brand(brand)
{
    setObjectName(QStringLiteral("IMPEESTO"));
    setWindowTitle(QStringLiteral("Produtos -> Relatórios"));
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    // Options count from 1 while the list counts from 0. Option 5 lands in row 4 on the left and
    // option 6 in row 0 on the right.
    for (int i = 1; i <= kProductOptions; ++i) {
        auto* o = new QRadioButton(productReportCaption(i), this);
        o->setObjectName(QStringLiteral("Option%1").arg(i));
        m_options << o;
        // Stock reports on the left, price tables and labels on the right.
        if (i <= 5) grid->addWidget(o, i - 1, 0);
        else grid->addWidget(o, i - 6, 1);
    }
    v->addLayout(grid);
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(new QLabel(QStringLiteral("DÓLAR:"), this));
    m_rate = new QLabel(productReportRate(), this);
    m_rate->setObjectName(QStringLiteral("DR"));
    rateRow->addWidget(m_rate);
    rateRow->addStretch();
    v->addLayout(rateRow);
    // Never shown: it only carries the company's name to the fill in imprime().
    m_name = new QLineEdit(companyName(), this);
    m_name->setObjectName(QStringLiteral("nome"));
    m_name->hide();
    v->addLayout(ui::reportButtons(*new ui::Commands(this), [this] { imprime(); }, [] { report::choosePagePrinter(); }));
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
}

void IMPEESTO::imprime()
{
    int option = 0;
    // Radio buttons under one parent exclude each other, so at most one is checked. The third
    // button gives option 3, and 0 means that none was chosen.
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i]->isChecked()) option = i + 1;
    if (option == kProductLabels) {
        // Labels and the price table by mail have screens of their own, so these two options skip
        // the fill. The dialog then closes without sending refused, and the opener has no field to
        // go to.
        ui::openScreen(screens::ETIQUE, true, this);
        accept();
        return;
    }
    if (option == kPriceTableMail) {
        ui::hourglassCursor();
        ui::openScreen(screens::TABEMAL, true, this);
        ui::defaultCursor();
        accept();
        return;
    }
    ReportFill fill;
    {
        ui::BusyCursor busy;
        // The hidden name and the rate are taken from the widgets, while group and brand are the
        // values handed over when the dialog was opened.
        fill = fillProductReport(option, {m_name->text(), m_rate->text(), m_group, m_brand});
    }
    if (!fill.result) return failed(fill.result.message, windowTitle());
    if (!fill.refusal.isEmpty()) {
        ui::prompter().message(fill.refusal, ui::Icon::None, windowTitle());
        // The opener only stores the name when the signal arrives; it moves the focus after this
        // dialog has closed.
        emit refused(fill.focusField);
        reject();
        return;
    }
    // With no option chosen the fill has still been called, so a failure or refusal it gives is
    // shown first. Otherwise the method ends here without printing, and the dialog stays open.
    if (!option) return;
    const auto out = askOutput(windowTitle());
    runLayout(productReportLayout(option), kProductReportFile, kProductReportTable, *out, windowTitle());
}

// ---- IMPEMOVI -----------------------------------------------------------------------------------

IMPEMOVI::IMPEMOVI(QWidget* parent, const MovementOnScreen& screen) : QDialog(parent), m_screen(screen)
{
    setObjectName(QStringLiteral("IMPEMOVI"));
    setWindowTitle(QStringLiteral("Movimento -> Relatórios"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("SELECIONE O RELATÓRIO DESEJADO:"), this));
    m_report = new QComboBox(this);
    m_report->setObjectName(QStringLiteral("Combo1"));
    // Movement and group reports share one list, and imprime() tells them apart by the text of the
    // entry alone. An entry that neither lookup knows prints nothing.
    m_report->addItems(movementReportNames() + groupReportTitles());
    m_report->setCurrentIndex(-1);
    m_report->setMinimumWidth(420);
    // Entering the list from the keyboard drops it down.
    m_report->installEventFilter(this);
    v->addWidget(m_report);
    auto* dates = new QGridLayout;
    m_from = ui::periodField(this, QStringLiteral("a2"), {}, dates::today());
    m_to = ui::periodField(this, QStringLiteral("A3"), {}, dates::today());
    dates->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), this), 0, 0);
    dates->addWidget(new QLabel(QStringLiteral("DATA FINAL:"), this), 0, 1);
    dates->addWidget(m_from, 1, 0);
    dates->addWidget(m_to, 1, 1);
    dates->setColumnStretch(2, 1);
    v->addLayout(dates);
    v->addLayout(ui::reportButtons(*new ui::Commands(this), [this] { imprime(); }, [] { report::choosePagePrinter(); }));
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
    m_report->setFocus();
}

bool IMPEMOVI::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == m_report && ev->type() == QEvent::FocusIn) {
        // Only Tab and Shift+Tab open the list. Focus given by code, as at the end of the
        // constructor, or by the mouse does not.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(ev)->reason();
        if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason)
            QTimer::singleShot(0, m_report, [c = m_report] {
                // The popup waits until the focus change is complete, and the focus may have moved
                // on by then, so it is tested again. The filter does not consume the event, so the
                // combo box still handles it as usual.
                if (c->hasFocus()) c->showPopup();
            });
    }
    return QDialog::eventFilter(obj, ev);
}

void IMPEMOVI::imprime()
{
    const QString from = fixedBound(m_from, dates::today());
    const QString to = fixedBound(m_to, dates::today());
    const QString name = m_report->currentText();
    // Group reports need a group and have dates of their own, so ENGRU gets only the title. The
    // dates settled above are not passed on, and this dialog stays open behind it.
    if (groupReportOf(name)) {
        auto* screen = new ENGRU(this, name);
        ui::showScreen(screen, true);
        return;
    }
    const auto which = movementReportOf(name);
    if (!which) return;
    // This report has no fill step: it runs on the MOVI table itself, and the period is applied by
    // a formula on A4. The display texts are turned back into dates to build it.
    if (*which == MovementReport::BySupplierGeneral) {
        const auto out = askOutput(windowTitle());
        runLayout(movementReportLayout(*which), kMovementFile, QStringLiteral("MOVI"), *out, windowTitle(),
                  report::dateRangeFormula(QStringLiteral("MOVI"), QStringLiteral("A4"), dates::fromDisplay(from),
                                           dates::fromDisplay(to)));
        return;
    }
    ReportFill fill;
    {
        ui::BusyCursor busy;
        fill = fillMovementReport(*which, m_screen, from, to);
    }
    if (!fill.result) return failed(fill.result.message, windowTitle());
    if (!fill.refusal.isEmpty()) {
        ui::prompter().message(fill.refusal, ui::Icon::None, windowTitle());
        emit refused(fill.focusField);
        reject();
        return;
    }
    // The summary goes straight to the preview.
    const auto out = *which == MovementReport::SummaryByDate ? std::optional(report::Output::Preview)
                                                             : askOutput(windowTitle());
    // The output has a value on both paths above: the summary sets Preview itself, and the
    // question is asked there without Cancel.
    runLayout(movementReportLayout(*which), kMovementReportFile, kMovementReportTable, *out, windowTitle());
}

// ---- ENGRU --------------------------------------------------------------------------------------

ENGRU::ENGRU(QWidget* parent, const QString& title) : QDialog(parent)
{
    setObjectName(QStringLiteral("ENGRU"));
    setWindowTitle(QStringLiteral("Relatórios"));
    auto* v = new QVBoxLayout(this);
    // More than a heading: imprime() finds the report from this label's text, so changing the text
    // would lose the report.
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("TT"));
    QFont f = m_title->font();
    f.setBold(true);
    m_title->setFont(f);
    v->addWidget(m_title);
    v->addWidget(new QLabel(QStringLiteral("DIGITE A DATA INICIAL,FINAL O GRUPO E CLIQUE NO BOTÃO IMPRIME."), this));
    auto* g = new QGridLayout;
    m_from = ui::periodField(this, QStringLiteral("a2"), {}, {});
    m_to = ui::periodField(this, QStringLiteral("A3"), kEndFix, {});
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("A1"));
    m_group->setEditable(true);
    m_group->setInsertPolicy(QComboBox::NoInsert);
    m_group->addItems(groupNames());
    m_group->setEditText(QString());
    m_group->setMinimumWidth(260);
    ui::comboTypeAhead(m_group);
    g->addWidget(new QLabel(QStringLiteral("DATA INICIAL:"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("DATA FINAL:"), this), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("SELECIONE O GRUPO:"), this), 0, 2);
    g->addWidget(m_from, 1, 0);
    g->addWidget(m_to, 1, 1);
    g->addWidget(m_group, 1, 2);
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    v->addWidget(new QLabel(QStringLiteral("Impressão"), this));
    v->addLayout(ui::reportButtons(*new ui::Commands(this), [this] { imprime(); }, [] { report::choosePagePrinter(); }));
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
    m_from->setFocus();
}

void ENGRU::imprime()
{
    const QString from = fixedBound(m_from, kStartFix);
    const QString to = fixedBound(m_to, kEndFix);
    const auto which = groupReportOf(m_title->text());
    if (!which) return;
    ReportFill fill;
    {
        ui::BusyCursor busy;
        fill = fillGroupReport(*which, from, to, m_group->currentText());
    }
    if (!fill.result) return failed(fill.result.message, windowTitle());
    if (!fill.refusal.isEmpty()) {
        ui::prompter().message(fill.refusal, ui::Icon::None, windowTitle());
        // A refusal keeps this dialog open and goes to the group box, whatever field the fill
        // named, as no opener listens here.
        m_group->setFocus();
        return;
    }
    // Cancel is offered only for the entry reports. It ends the print with the table already
    // filled and the dialog still open.
    const auto out = askOutput(windowTitle(), groupReportIsEntry(*which));
    if (!out) return;
    runLayout(groupReportLayout(*which), groupReportFile(*which), groupReportTable(*which), *out, windowTitle());
}

// ---- The openers --------------------------------------------------------------------------------

void ESTOQUE::openReports()
{
    auto* screen = new IMPEESTO(this, text(box::group), text(box::brand));
    QString refused;
    // The handler writes into a local variable, so showScreen() must not return before the dialog
    // is done. Were it to return at once, the name would arrive too late to be used.
    connect(screen, &IMPEESTO::refused, this, [&refused](const QString& f) { refused = f; });
    ui::showScreen(screen, true);
    if (refused.isEmpty()) return;
    // The tab is brought forward before the focus is set, since a field on a hidden page cannot
    // take it visibly.
    m_tabs->setCurrentIndex(0);
    m_fields.focus(refused);
}

void ENTRADA::openReports()
{
    // Copies the screen's texts into a plain record, so the dialog works on the document as it
    // stood when it was opened and needs no access to this screen's widgets.
    MovementOnScreen s{m_type->currentText(), m_supplier->currentText(), m_number->currentText(), ui::dateText(m_date),
                       m_city->text(), m_state->text(), m_historyProduct->currentText(), {}};
    for (int r = 0; r < m_lines->rowCount(); ++r) {
        // A table cell that was never set has no item, so it is read as empty text instead of
        // being dereferenced.
        auto cellText = [&](int c) { return m_lines->item(r, c) ? m_lines->item(r, c)->text() : QString(); };
        s.lines.push_back({cellText(0), cellText(1), cellText(2), cellText(3), cellText(4)});
    }
    auto* screen = new IMPEMOVI(this, s);
    QString refused;
    connect(screen, &IMPEMOVI::refused, this, [&refused](const QString& f) { refused = f; });
    ui::showScreen(screen, true);
    if (refused.isEmpty()) return;
    // The field the report refused, as it names it.
    if (refused == QLatin1String("Combo1")) {
        // The history product sits on the third tab and is reached through its own member; other
        // names are looked up among the named fields.
        m_tabs->setCurrentIndex(2);
        m_historyProduct->setFocus();
    } else {
        focus(m_f.widget(refused));
    }
}

} // namespace products
