#include "frontdesk/ui/osfe.h"

#include "common/report/report.h"
#include "common/ui/fields.h"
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

const QString kQuoteOption = QStringLiteral("IMPRIME ORÇAMENTO");
const QString kWorkOrderOption = QStringLiteral("IMPRIME ORD.SERVIÇO");
const QString kReceiptOption = QStringLiteral("IMPRIME COMPROVANTE DE ENTRADA");

// The option list drops down as soon as it gets the focus.
class DropOnFocus : public QObject {
public:
    explicit DropOnFocus(QComboBox* c) : QObject(c) { c->installEventFilter(this); }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::FocusIn) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(ev)->reason();
            if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason) {
                auto* c = static_cast<QComboBox*>(obj);
                QTimer::singleShot(0, c, [c] {
                    if (c->hasFocus()) c->showPopup();
                });
            }
        }
        return false;
    }
};

} // namespace

VENIMPE::VENIMPE(QWidget* parent, Source source) : QDialog(parent), m_source(std::move(source))
{
    setObjectName(QStringLiteral("VENIMPE"));
    setWindowTitle(QStringLiteral("Impressões"));
    auto* v = new QVBoxLayout(this);
    auto* head = new QLabel(QStringLiteral("SELECIONE A OPÇÃO DE IMPRESSÃO"), this);
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    v->addWidget(head);
    m_option = new QComboBox(this);
    m_option->setObjectName(QStringLiteral("A1"));
    m_option->addItems({kQuoteOption, kWorkOrderOption, kReceiptOption});
    m_option->setCurrentIndex(-1);
    m_option->setMinimumContentsLength(34);
    new DropOnFocus(m_option);
    v->addWidget(m_option);
    // The shop's lines the quote and the receipt print.
    const ToolingShop shop = toolingShop();
    const QList<std::pair<const char*, QString>> lines{{"X1", shop.name}, {"X2", shop.phones}, {"X3", shop.address}};
    for (const auto& [name, value] : lines) {
        auto* e = new QLineEdit(value, this);
        e->setObjectName(QLatin1String(name));
        e->hide();
    }
    auto* buttons = new QHBoxLayout;
    const QList<std::tuple<const char*, QString, std::function<void()>>> commands{
        {"SSCommand7", QStringLiteral("&Imprime"), [this] { imprime(); }},
        {"SSCommand1", QStringLiteral("&Seleciona"), [] { report::choosePagePrinter(); }},
        {"SSCommand8", QStringLiteral("&Volta"), [this] { reject(); }}};
    for (const auto& [name, caption, run] : commands) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, run);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
}

void VENIMPE::imprime()
{
    const QString option = m_option->currentText();
    const ToolingDocument d = m_source ? m_source() : ToolingDocument{};
    const QString title = windowTitle();
    db::Result done;
    if (option == kQuoteOption || option == kReceiptOption) {
        if (d.value("A4").isEmpty()) {
            ui::prompter().message(QStringLiteral("Selecione o registro antes da impressão."), ui::Icon::None, title);
            reject();
            return;
        }
        ToolingShop shop;
        shop.name = findChild<QLineEdit*>(QStringLiteral("X1"))->text();
        shop.phones = findChild<QLineEdit*>(QStringLiteral("X2"))->text();
        shop.address = findChild<QLineEdit*>(QStringLiteral("X3"))->text();
        {
            ui::BusyCursor busy;
            done = fillToolingPrint(d, shop);
        }
        if (done) {
            report::Request r;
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
        r.formula = report::equalityFormula(kToolingOpsTable, QStringLiteral("CD"), toolingNumberText(d.number));
        r.title = QStringLiteral("Ordem de serviço");
        done = report::run(r);
    }
    if (!done) ui::prompter().message(done.message, ui::Icon::Critical, title);
}

} // namespace frontdesk
