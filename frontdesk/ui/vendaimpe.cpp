/*
 * Offers four ways to print one sale, which is handed in at construction and not changed
 * afterwards. Each print button runs one method, which first turns away a sale it cannot print and
 * then builds its output. The coupons are composed from the sale in memory and the title typed in
 * TT; the A4 sale and the booklet are report layouts run over a database table.
 */
#include "frontdesk/ui/vendaimpe.h"
#include "common/dates.h"

#include "common/report/report.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "shell/core/company.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace frontdesk {

namespace {
const QString kCaption = QStringLiteral("Impressão");
const QString kCouponTitle = QStringLiteral("Cupom");
} // namespace

VENDAIMPE::VENDAIMPE(const SalePrint& sale, QWidget* parent)
    : QWidget(parent, Qt::Window), m_sale(sale), m_f(this), m_cmd(this)
{
    setObjectName(QStringLiteral("VENDAIMPE"));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("TÍTULO DO DOCUMENTO:"), this));
    QLineEdit* title = m_f.line(QStringLiteral("TT"), QStringLiteral("TÍTULO DO DOCUMENTO"));
    title->setText(QStringLiteral("Venda"));
    titleRow->addWidget(title, 1);
    root->addLayout(titleRow);

    const shell::Company c = shell::company();
    m_companyName = c.nome;
    // The shop's lines the A4 sale prints, kept out of sight as the old form kept them.
    m_f.line(QStringLiteral("X1"))->hide();
    m_f.line(QStringLiteral("X2"))->hide();
    // These hidden fields serve as storage: a4Sale reads both back to make its ENDE formula.
    m_f.setText(QStringLiteral("X1"), QStringLiteral("Tel: ") + c.fone);
    m_f.setText(QStringLiteral("X2"), QStringLiteral("  End: ") + c.endereco);

    // Buttons made after this go into root in list order; the second setBar sends Command5 and
    // Command6 to the row at the bottom instead.
    m_cmd.setBar(root);
    const QList<std::tuple<const char*, QString, std::function<void()>>> prints{
        {"Command1", QStringLiteral("> CUPOM  EM IMPRESSORA MATRICIAL    "), [this] { matrixCoupon(); }},
        {"Command3", QStringLiteral("> CUPOM EM IMPRESSORA J.T. OU LASER "), [this] { pageCoupon(); }},
        {"Command2", QStringLiteral("> A4 EM IMPRESSORA J.T. OU LASER          "), [this] { a4Sale(); }},
        {"Command4", QStringLiteral("> IMPRESSÃO DE CARNÊ                                "), [this] { booklet(); }}};
    for (const auto& [name, caption, run] : prints)
        m_cmd.button(QLatin1String(name), caption, run)->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 10px;"));
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    m_cmd.setBar(bar);
    m_cmd.button(QStringLiteral("Command5"), QStringLiteral("&Seleciona"), [] { report::choosePagePrinter(); });
    m_cmd.button(QStringLiteral("Command6"), QStringLiteral("&Volta"), [this] { close(); });
    root->addLayout(bar);
    ui::installFieldBehaviour(this);
    setMinimumWidth(460);
    ui::centreOnShow(this);
}

// Asks for three things in turn: a sale number, the user's yes, and a stored sale under that
// number. Each one missing ends the print.
void VENDAIMPE::matrixCoupon()
{
    const QString number = m_sale.sheet.number;
    if (number.isEmpty()) {
        ui::prompter().message(kSaveFirst, ui::Icon::Warning, kCaption);
        return;
    }
    if (ui::prompter().yesNo(kMatrixQuestion, kCaption) != ui::Answer::Yes) return;
    QString error;
    // A failed lookup must not pass for a sale that was never confirmed, so error is tested before
    // stored.
    const bool stored = saleExists(number, &error);
    if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    if (!stored) {
        ui::prompter().message(kNotConfirmed, ui::Icon::Information, kNotConfirmedTitle);
        return;
    }
    // The frontdesk:: prefix is needed: inside the class the bare name means this member, which
    // hides the free function that composes the coupon. The result goes to the LPT1 port, not to a
    // chosen printer.
    report::printDocument(frontdesk::matrixCoupon(m_sale, m_f.text(QStringLiteral("TT")), dates::currentDateTime()),
                          QStringLiteral("LPT1"), kCouponTitle);
}

// Needs a number but neither a confirmation nor a lookup of the stored sale, since the content
// comes from m_sale. The title is read at each print, so editing TT changes the next coupon.
void VENDAIMPE::pageCoupon()
{
    if (m_sale.sheet.number.isEmpty()) {
        ui::prompter().message(kSaveFirst, ui::Icon::Warning, kCaption);
        return;
    }
    const db::Result r =
        report::printLines(frontdesk::pageCoupon(m_sale, m_f.text(QStringLiteral("TT")), dates::currentDateTime()), kCouponTitle);
    if (!r) ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
}

void VENDAIMPE::a4Sale()
{
    const QString number = m_sale.sheet.number;
    if (number.isEmpty()) {
        ui::prompter().message(kSaveFirst, ui::Icon::Warning, kCaption);
        return;
    }
    report::Request r;
    r.layout = kSaleReport;
    r.file = kSaleFile;
    r.table = kSaleTable;
    // The request carries no sale lines, only a condition: for number 1520 the report takes the
    // rows of kSaleTable whose numero equals 1520. What prints is what the table holds, not what
    // m_sale holds.
    r.formula = report::equalityFormula(kSaleTable, QStringLiteral("numero"), number);
    r.formulas[QStringLiteral("NOME")] = report::namedFormula(QStringLiteral("NOME"), m_companyName);
    r.formulas[QStringLiteral("ENDE")] =
        report::namedFormula(QStringLiteral("ENDE"), m_f.text(QStringLiteral("X1")) + QStringLiteral("  ") + m_f.text(QStringLiteral("X2")));
    r.output = report::Output::Preview;
    const db::Result res = report::run(r);
    if (!res) ui::prompter().message(res.message, ui::Icon::Critical, kCaption);
}

void VENDAIMPE::booklet()
{
    // An empty text means the sale may have a booklet; otherwise the text is the reason shown to
    // the user.
    const QString refusal = bookletRefusal(m_sale);
    if (!refusal.isEmpty()) {
        ui::prompter().message(refusal, ui::Icon::Warning, kCaption);
        return;
    }
    // Filling comes before the report, which reads kBookletTable without any condition and so
    // depends on what this step leaves there. After a failure the report is not run.
    const db::Result filled = fillBooklet(m_sale, m_companyName);
    if (!filled) {
        ui::prompter().message(filled.message, ui::Icon::Critical, kCaption);
        return;
    }
    report::Request r;
    r.layout = kBookletReport;
    r.file = kBookletFile;
    r.table = kBookletTable;
    // The printer dialog comes first; cancelling it prints nothing.
    r.output = report::Output::ChoosePrinter;
    const db::Result res = report::run(r);
    if (!res) ui::prompter().message(res.message, ui::Icon::Critical, kCaption);
}

} // namespace frontdesk
