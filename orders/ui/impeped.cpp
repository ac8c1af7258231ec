/*
 * Print dialogs for an order and a budget, plus the window that sends either by e-mail. The shared
 * base holds the document sheet, the company texts and the title in fields, and print() gathers
 * them into one DocumentPrint whenever a command runs. Report commands pass that to fill(), which
 * must succeed before a layout is run on the print table; matrix, coupon and mail output are built
 * from the DocumentPrint itself. A derived constructor calls finish() before adding its buttons,
 * and setDocument() has to come before a command is used.
 */
#include "orders/ui/impeped.h"
#include "common/dates.h"

#include "common/report/report.h"
#include "common/ui/helpers.h"
#include "common/ui/screens.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orders {

namespace {

// The company block and the copies the print command hands over: held, never typed.
const char* const kCompanyFields[] = {"TEXT1", "A4", "A6", "A9", "A10", "A11", "A12", "A13", "A14", "A23", "A15", "IE"};
// Each name is both a key of the sheet's fields and a hidden field of the window. finish(),
// setDocument() and print() all loop over this list, so a name added here is created, filled and
// read back without further change.
const char* const kCopies[] = {"A3", "A39", "A42", "A44", "A45"};

// Registers the button under its name, which is how chosen() and the setChecked calls find it
// again.
QRadioButton* radio(ui::FieldSet& f, QWidget* parent, const QString& name, const QString& caption)
{
    return f.add(new QRadioButton(caption, parent), name, caption);
}

} // namespace

DocumentPrintWindow::DocumentPrintWindow(Copy copy, const QString& caption, QWidget* parent)
    : QDialog(parent), m_copy(copy)
{
    setWindowTitle(caption);
    m_root = new QVBoxLayout(this);
}

// TT is editable, and print() reads it on each command, so a title changed by the user reaches the
// next print.
void DocumentPrintWindow::buildTitle()
{
    m_root->addWidget(new QLabel(QStringLiteral("TÍTULO DO DOCUMENTO:"), this));
    m_root->addWidget(m_f.line(QStringLiteral("TT"), QStringLiteral("TÍTULO DO DOCUMENTO")));
}

void DocumentPrintWindow::buildPageSize()
{
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* l = new QHBoxLayout(frame);
    auto* group = new QButtonGroup(frame);
    // The group makes the two choices exclusive, so fullSheet() needs to ask only about A1: when
    // a2 is on, A1 is off.
    for (const auto& [name, caption] : {std::pair{"A1", "Impressão folha inteira"}, std::pair{"a2", "Impressão meia folha"}}) {
        auto* r = radio(m_f, frame, QString::fromLatin1(name), QString::fromUtf8(caption));
        group->addButton(r);
        l->addWidget(r);
    }
    qobject_cast<QRadioButton*>(m_f.widget(QStringLiteral("A1")))->setChecked(true);
    m_root->addWidget(frame);
}

// Creates the button bar and the hidden fields, so it runs after the visible parts are in m_root,
// which places the bar below them, and before the first m_cmd.button call.
void DocumentPrintWindow::finish()
{
    m_bar = new QHBoxLayout;
    m_root->addLayout(m_bar);
    m_cmd.setBar(m_bar);
    for (const char* n : kCompanyFields) m_f.line(QString::fromLatin1(n))->hide();
    for (const char* n : kCopies) m_f.line(QString::fromLatin1(n))->hide();
    QString error;
    const shell::Company c = shell::company(&error);
    // print() reads the same pairs back one by one; a field renamed or added here has to change
    // there and in kCompanyFields too.
    const QList<std::pair<const char*, QString>> company{
        {"TEXT1", c.nome}, {"A4", c.fone},   {"A6", c.fax}, {"A9", c.endereco}, {"A10", c.site}, {"A11", c.bairro},
        {"A12", c.cidade}, {"A13", c.uf},    {"A14", c.cep}, {"A23", c.cnpj},   {"A15", c.email}, {"IE", c.ie}};
    for (const auto& [n, v] : company) m_f.setText(QString::fromLatin1(n), v);
    // An unreadable company record is said; the prints go on with empty company texts.
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Warning, windowTitle());
    m_cmd.key(Qt::Key_F1, [this] { novo(); });
}

// Takes over the document to print. Only an order gets its title from Combo1; a budget keeps the
// one its constructor put into TT.
void DocumentPrintWindow::setDocument(const DocumentSheet& sheet)
{
    m_sheet = sheet;
    for (const char* n : kCopies) m_f.setText(QString::fromLatin1(n), sheet.fields.value(QString::fromLatin1(n)));
    if (m_copy == Copy::Orders) m_f.setText(QStringLiteral("TT"), sheet.fields.value(QStringLiteral("Combo1")));
}

// Builds a new DocumentPrint from the held sheet and the current fields on each call. Callers may
// change the result freely, since m_sheet stays as setDocument() left it.
DocumentPrint DocumentPrintWindow::print(bool ipi, bool withSupplier) const
{
    DocumentPrint p;
    p.copy = m_copy;
    p.sheet = m_sheet;
    // The copies the window holds stand for the screen's fields of the same names.
    for (const char* n : kCopies) p.sheet.fields[QString::fromLatin1(n)] = m_f.text(QString::fromLatin1(n));
    p.title = m_f.text(QStringLiteral("TT"));
    p.withIpi = ipi;
    p.withSupplier = withSupplier;
    shell::Company& c = p.company;
    c.nome = m_f.text("TEXT1");
    c.fone = m_f.text("A4");
    c.fax = m_f.text("A6");
    c.endereco = m_f.text("A9");
    c.site = m_f.text("A10");
    c.bairro = m_f.text("A11");
    c.cidade = m_f.text("A12");
    c.uf = m_f.text("A13");
    c.cep = m_f.text("A14");
    c.cnpj = m_f.text("A23");
    c.email = m_f.text("A15");
    c.ie = m_f.text("IE");
    return p;
}

// Returns false only after telling the user why, so callers simply stop. A document not yet stored
// is a plain notice without an icon; other failures are shown as critical.
bool DocumentPrintWindow::fill(const DocumentPrint& p)
{
    db::Result r;
    {
        // The inner block ends the busy cursor before a message box can open.
        ui::BusyCursor busy;
        r = fillDocumentPrint(p);
    }
    if (r) return true;
    const bool notStored = r.message == kOrderNotStored || r.message == kBudgetNotStored;
    ui::prompter().message(r.message, notStored ? ui::Icon::None : ui::Icon::Critical, windowTitle());
    return false;
}

// The option has to name a radio button already built in this window, because the cast result is
// used directly.
bool DocumentPrintWindow::chosen(const QString& option) const
{
    return qobject_cast<QRadioButton*>(m_f.widget(option))->isChecked();
}

bool DocumentPrintWindow::fullSheet() const { return chosen(QStringLiteral("A1")); }

namespace {
// File and table are the same for each report here; the formula stays unset unless the caller adds
// one, as a4() does.
report::Request printRequest(const QString& layout, const QString& title)
{
    report::Request r;
    r.layout = layout;
    r.file = kPrintFile;
    r.table = kPrintTable;
    r.title = title;
    return r;
}
} // namespace

// Picks PEDI for a full sheet and PEDI2 for a half sheet. The order window asks for the supplier,
// the budget window does not.
void DocumentPrintWindow::a4(bool withSupplier)
{
    const DocumentPrint p = print(false, withSupplier);
    if (!fill(p)) return;
    report::Request r = printRequest(fullSheet() ? QStringLiteral("PEDI") : QStringLiteral("PEDI2"), p.title);
    // Limits the report to rows whose CODIGO equals the trimmed document number.
    r.formula = report::equalityFormula(kPrintTable, QStringLiteral("CODIGO"), p.sheet.number.trimmed());
    report::runAsking(r, true);
}

// Reached by F1 in both windows; it uses one layout whatever page size is chosen.
void DocumentPrintWindow::novo()
{
    const DocumentPrint p = print(false, true);
    if (!fill(p)) return;
    report::runReport(printRequest(QStringLiteral("PEDIW"), p.title), 1);
}

// Same path as a4() with the IPI flag set, the supplier always included and no formula: PEDIX for
// a full sheet, PEDI2X for a half one.
void DocumentPrintWindow::withIpi()
{
    const DocumentPrint p = print(true, true);
    if (!fill(p)) return;
    report::runAsking(printRequest(fullSheet() ? QStringLiteral("PEDIX") : QStringLiteral("PEDI2X"), p.title), true);
}

void DocumentPrintWindow::matrix()
{
    if (ui::prompter().yesNo(kAskMatrixOnly, windowTitle()) == ui::Answer::Yes) dos();
}

// Does not call fill(): the lines are composed from the window's document, by the order or the
// budget builder according to m_copy.
void DocumentPrintWindow::dos()
{
    const DocumentPrint p = print(false, true);
    const QDate today = dates::currentDate();
    report::printDocument(m_copy == Copy::Orders ? orderMatrixDocument(p, today) : budgetMatrixDocument(p, today), {},
                          p.title);
}

void DocumentPrintWindow::mail()
{
    const DocumentPrint p = print(false, true);
    // A1 is here a field of the document sheet, not the page-size radio button of the same name in
    // m_f.
    const db::Read<QString> email = customerEmail(p.sheet.fields.value(QStringLiteral("A1")));
    if (!ui::said(email, windowTitle())) return;
    // The screen is created by name, so the cast checks that it really is a mail window; otherwise
    // the command ends quietly. The document is set before the window is shown.
    auto* w = qobject_cast<DocumentMailWindow*>(
        ui::createScreen(m_copy == Copy::Orders ? QStringLiteral("lu") : QStringLiteral("ormail"), this));
    if (!w) return;
    w->setDocument(p, *email);
    ui::showScreen(w, true);
}

// ---------------------------------------------------------------- IMPEPED

IMPEPED::IMPEPED(QWidget* parent) : DocumentPrintWindow(Copy::Orders, QStringLiteral("Impressão -> Pedido"), parent)
{
    setObjectName(QStringLiteral("IMPEPED"));
    buildTitle();
    buildPageSize();
    auto* options = new QGroupBox(this);
    auto* l = new QVBoxLayout(options);
    auto* group = new QButtonGroup(options);
    const QStringList captions{QStringLiteral("Impressão A4 simples"), QStringLiteral("Impressão para impressora matricial"),
                               QStringLiteral("Impressão sem valor"), QStringLiteral("Impressão em forma de cupom"),
                               QStringLiteral("Envia por e-mail")};
    // Name and group id both count from 1, and imprimir() branches on that number, so the order of
    // the captions matters: i = 2 gives Option3, "Impressão sem valor", which prints PEDI3.
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = radio(m_f, options, QStringLiteral("Option%1").arg(i + 1), captions[i]);
        group->addButton(r, i + 1);
        l->addWidget(r);
    }
    qobject_cast<QRadioButton*>(m_f.widget(QStringLiteral("Option1")))->setChecked(true);
    m_root->addWidget(options);
    finish();
    m_cmd.button(QStringLiteral("Command1"), QStringLiteral("Imprimir"), [this] { imprimir(); });
    m_cmd.button(QStringLiteral("Command4"), QStringLiteral("Imprime Com IPI"), [this] { withIpi(); });
    m_cmd.button(QStringLiteral("Command2"), QStringLiteral("&Seleciona"), [] { report::choosePagePrinter(); });
    m_cmd.button(QStringLiteral("Command3"), QStringLiteral("&Volta"), [this] { close(); });
    ui::installFieldBehaviour(this);
}

// Options 1 and 3 fill the print table with the full document and run a report on it. Options 2, 4
// and 5 first pass the check below, then go their own way.
void IMPEPED::imprimir()
{
    int option = 1;
    for (int i = 1; i <= 5; ++i)
        if (chosen(QStringLiteral("Option%1").arg(i))) option = i;
    if (option == 1) return a4(true);
    if (option == 3) {
        const DocumentPrint p = print(false, true);
        if (fill(p)) report::runReport(printRequest(QStringLiteral("PEDI3"), p.title), 1);
        return;
    }
    // The other options print from the screen's document: the check and the emptied table only.
    DocumentPrint check = print(false, true);
    // Only this local copy loses its lines; later print() calls start again from m_sheet and have
    // them all.
    check.sheet.body.lines.clear();
    if (!fill(check)) return;
    if (option == 2) return matrix();
    if (option == 4) {
        // Both the question and the printer choice can still cancel the coupon before anything is
        // printed.
        if (ui::prompter().yesNo(kAskCouponPrint, windowTitle()) != ui::Answer::Yes) return;
        if (!report::choosePagePrinter()) return;
        // Built anew because check no longer has its lines.
        const DocumentPrint p = print(false, true);
        const db::Result r = report::printLines(orderCouponLines(p, dates::currentDateTime()), p.title);
        if (!r) ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
        return;
    }
    // Only option 5 is left at this point.
    mail();
}

// ---------------------------------------------------------------- IMPEOR

IMPEOR::IMPEOR(QWidget* parent) : DocumentPrintWindow(Copy::Budgets, QStringLiteral("Impressão de Orçamento"), parent)
{
    setObjectName(QStringLiteral("IMPEOR"));
    buildTitle();
    // Needs the field made by buildTitle(), and stays in force because setDocument() leaves a
    // budget's title alone.
    m_f.setText(QStringLiteral("TT"), kBudgetPrintTitle);
    buildPageSize();
    finish();
    m_cmd.button(QStringLiteral("Command1"), QStringLiteral("&Imprime"), [this] { a4(false); });
    m_cmd.button(QStringLiteral("Command5"), QStringLiteral("&E-mail"), [this] { mail(); });
    m_cmd.button(QStringLiteral("Command4"), QStringLiteral("Imprime Com IPI"), [this] { withIpi(); });
    m_cmd.button(QStringLiteral("Command6"), QStringLiteral("&Matricial"), [this] { matrix(); });
    m_cmd.button(QStringLiteral("Command2"), QStringLiteral("&Seleciona"), [] { report::choosePagePrinter(); });
    m_cmd.button(QStringLiteral("Command3"), QStringLiteral("&Volta"), [this] { close(); });
    ui::installFieldBehaviour(this);
}

// ---------------------------------------------------------------- lu / ormail

DocumentMailWindow::DocumentMailWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("E-mail"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("E-MAIL:"), this));
    QLineEdit* to = m_f.line(QStringLiteral("a2"), QStringLiteral("E-MAIL"));
    to->installEventFilter(this);
    root->addWidget(to);
    root->addWidget(m_f.check(QStringLiteral("DD"), QStringLiteral("Com IPI")));
    auto* bar = new QHBoxLayout;
    root->addLayout(bar);
    m_cmd.setBar(bar);
    m_cmd.button(QStringLiteral("Command1"), QStringLiteral("&Enviar"), [this] { enviar(); });
    m_cmd.button(QStringLiteral("Command2"), QStringLiteral("&Volta"), [this] { close(); });
    ui::installFieldBehaviour(this);
    resize(420, 120);
}

// The IPI flag inside p does not matter here, as enviar() replaces it with the state of the DD
// box.
void DocumentMailWindow::setDocument(const DocumentPrint& p, const QString& recipient)
{
    m_print = p;
    m_f.setText(QStringLiteral("a2"), recipient);
}

bool DocumentMailWindow::eventFilter(QObject* watched, QEvent* event)
{
    // An address is typed in lower case, whatever the keyboard sends.
    if (event->type() == QEvent::KeyPress && watched == m_f.widget(QStringLiteral("a2"))) {
        // Only a printable key that lower-casing would change is replaced: "A" is inserted as "a"
        // and the event is swallowed, while "a", digits and "@" take the normal path. Ctrl
        // combinations pass untouched so that shortcuts keep working.
        auto* k = static_cast<QKeyEvent*>(event);
        const QString t = k->text();
        if (!t.isEmpty() && t.at(0).isPrint() && t != t.toLower() && !(k->modifiers() & Qt::ControlModifier)) {
            m_f.box(QStringLiteral("a2"))->insert(t.toLower());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Writes the mail to a file, then has the desktop open it; sending is left to the mail program.
void DocumentMailWindow::enviar()
{
    DocumentMail m;
    m.print = m_print;
    m.print.withIpi = m_f.text(QStringLiteral("DD")) == QLatin1String("1");
    m.recipient = m_f.text(QStringLiteral("a2")).trimmed();
    products::EmailWritten w;
    {
        ui::BusyCursor busy;
        w = writeDocumentMail(m);
    }
    if (!w.result) {
        // A missing recipient is the user's to correct, so it gets a plain notice and the focus
        // returns to the address; the window stays open.
        const bool refused = w.result.message == kNoRecipient;
        ui::prompter().message(w.result.message, refused ? ui::Icon::None : ui::Icon::Critical, windowTitle());
        if (refused) m_f.widget(QStringLiteral("a2"))->setFocus();
        return;
    }
    // The file exists by now, so a failure to open it is only a warning that names its path,
    // letting the user open it by hand.
    if (!ui::openWithDesktop(w.path))
        ui::prompter().message(QStringLiteral("O documento foi gravado em %1, mas nenhum programa de e-mail o abriu.")
                                   .arg(QDir::toNativeSeparators(w.path)),
                               ui::Icon::Warning, windowTitle());
}

} // namespace orders
