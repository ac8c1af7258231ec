/*
 * Offers a choice of three prints for one tooling document and runs the chosen one. The document
 * is not kept here: a function given by the opener supplies it each time the print button is used.
 * The quote and the receipt first copy the document and the shop's lines into a print table and
 * then run a report over it, while the work order reports directly on the stored operation lines.
 * Each route leaves its outcome in one result, which is checked once at the end.
 */
#include "frontdesk/ui/osfe.h"

#include "common/report/report.h"
#include "common/ui/commands.h"
#include "common/ui/fields.h"
#include "common/ui/fieldset.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace frontdesk {

namespace {

// These texts are both the entries of the list and what imprime() compares the choice with, so a
// caption changed here stays in step with its branch.
const QString kQuoteOption = QStringLiteral("IMPRIME ORÇAMENTO");
const QString kWorkOrderOption = QStringLiteral("IMPRIME ORD.SERVIÇO");
const QString kReceiptOption = QStringLiteral("IMPRIME COMPROVANTE DE ENTRADA");

} // namespace

// The source may be empty; imprime() then works with a blank document.
VENIMPE::VENIMPE(QWidget* parent, Source source) : QDialog(parent), m_source(std::move(source)), m_f(this), m_cmd(this)
{
    setObjectName(QStringLiteral("VENIMPE"));
    setWindowTitle(QStringLiteral("Impressões"));
    auto* v = new QVBoxLayout(this);
    auto* head = new QLabel(QStringLiteral("SELECIONE A OPÇÃO DE IMPRESSÃO"), this);
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    v->addWidget(head);
    QComboBox* option = m_f.combo(QStringLiteral("A1"), QStringLiteral("OPÇÃO DE IMPRESSÃO"), false,
                                  {kQuoteOption, kWorkOrderOption, kReceiptOption});
    option->setMinimumContentsLength(34);
    ui::dropDownOnFocus(option);
    v->addWidget(option);
    // The shop's lines the quote and the receipt print.
    const ToolingShop shop = toolingShop();
    const QList<std::pair<const char*, QString>> lines{{"X1", shop.name}, {"X2", shop.phones}, {"X3", shop.address}};
    for (const auto& [name, value] : lines) {
        // The three shop lines are kept in fields that are never shown, and imprime() reads them
        // back from there. They are therefore fetched once, when the dialog is built, and a later
        // change to the shop's data needs a new dialog.
        m_f.line(QLatin1String(name))->hide();
        m_f.setText(QLatin1String(name), value);
    }
    auto* buttons = new QHBoxLayout;
    // Set before the buttons are made, since they are not added to this layout one by one.
    m_cmd.setBar(buttons);
    m_cmd.button(QStringLiteral("SSCommand7"), QStringLiteral("&Imprime"), [this] { imprime(); });
    m_cmd.button(QStringLiteral("SSCommand1"), QStringLiteral("&Seleciona"), [] { report::choosePagePrinter(); });
    m_cmd.button(QStringLiteral("SSCommand8"), QStringLiteral("&Volta"), [this] { reject(); });
    v->addLayout(buttons);
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
}

void VENIMPE::imprime()
{
    const QString option = m_f.text(QStringLiteral("A1"));
    // Asked for at each print, so a second print from the same dialog gets what the source
    // supplies by then.
    const ToolingDocument d = m_source ? m_source() : ToolingDocument{};
    const QString title = windowTitle();
    db::Result done;
    if (option == kQuoteOption || option == kReceiptOption) {
        // An empty A4 counts as no record chosen. The dialog closes after the message, so that the
        // user can go back and select one.
        if (d.value("A4").isEmpty()) {
            ui::prompter().message(QStringLiteral("Selecione o registro antes da impressão."), ui::Icon::None, title);
            reject();
            return;
        }
        ToolingShop shop;
        shop.name = m_f.text(QStringLiteral("X1"));
        shop.phones = m_f.text(QStringLiteral("X2"));
        shop.address = m_f.text(QStringLiteral("X3"));
        {
            ui::BusyCursor busy;
            // Runs inside its own block, so the busy cursor is gone before the report starts or a
            // message appears.
            done = fillToolingPrint(d, shop);
        }
        // The report runs only over a filled table. After a failed fill, done still carries that
        // failure down to the message at the end.
        if (done) {
            report::Request r;
            // The quote and the receipt share the table and differ in layout and title: the
            // receipt option gives entref with "Comprovante de entrada".
            r.layout = option == kQuoteOption ? QStringLiteral("orcaf") : QStringLiteral("entref");
            r.file = kToolingPrintFile;
            r.table = kToolingPrintTable;
            r.title = option == kQuoteOption ? QStringLiteral("Orçamento") : QStringLiteral("Comprovante de entrada");
            done = report::run(r);
        }
    } else if (option == kWorkOrderOption) {
        // The stored operation lines of the number: what the last save of it wrote.
        report::Request r;
        r.layout = QStringLiteral("osf");
        r.file = kToolingOpsFile;
        r.table = kToolingOpsTable;
        // Narrows the table to the lines whose CD equals the document's number, passed as text by
        // toolingNumberText().
        r.formula = report::equalityFormula(kToolingOpsTable, QStringLiteral("CD"), toolingNumberText(d.number));
        r.title = QStringLiteral("Ordem de serviço");
        done = report::run(r);
    }
    // A failed fill and a failed report both end here, so each gives one message and the dialog
    // stays open for another try.
    if (!done) ui::prompter().message(done.message, ui::Icon::Critical, title);
}

} // namespace frontdesk
