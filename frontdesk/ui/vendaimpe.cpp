#include "frontdesk/ui/vendaimpe.h"
#include "common/dates.h"

#include "common/report/report.h"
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

VENDAIMPE::VENDAIMPE(const SalePrint& sale, QWidget* parent) : QWidget(parent, Qt::Window), m_sale(sale)
{
    setObjectName(QStringLiteral("VENDAIMPE"));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("TÍTULO DO DOCUMENTO:"), this));
    m_title = new QLineEdit(QStringLiteral("Venda"), this);
    m_title->setObjectName(QStringLiteral("TT"));
    titleRow->addWidget(m_title, 1);
    root->addLayout(titleRow);

    const shell::Company c = shell::company();
    m_companyName = c.nome;
    m_phone = new QLineEdit(QStringLiteral("Tel: ") + c.fone, this);
    m_phone->setObjectName(QStringLiteral("X1"));
    m_phone->hide();
    m_address = new QLineEdit(QStringLiteral("  End: ") + c.endereco, this);
    m_address->setObjectName(QStringLiteral("X2"));
    m_address->hide();

    auto command = [this](QBoxLayout* into, const char* name, const QString& caption, void (VENDAIMPE::*run)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 10px;"));
        connect(b, &QPushButton::clicked, this, run);
        into->addWidget(b);
        return b;
    };
    command(root, "Command1", QStringLiteral("> CUPOM  EM IMPRESSORA MATRICIAL    "), &VENDAIMPE::matrixCoupon);
    command(root, "Command3", QStringLiteral("> CUPOM EM IMPRESSORA J.T. OU LASER "), &VENDAIMPE::pageCoupon);
    command(root, "Command2", QStringLiteral("> A4 EM IMPRESSORA J.T. OU LASER          "), &VENDAIMPE::a4Sale);
    command(root, "Command4", QStringLiteral("> IMPRESSÃO DE CARNÊ                                "), &VENDAIMPE::booklet);
    auto* bar = new QHBoxLayout;
    auto* select = new QPushButton(QStringLiteral("&Seleciona"), this);
    select->setObjectName(QStringLiteral("Command5"));
    connect(select, &QPushButton::clicked, this, [] { report::choosePagePrinter(); });
    auto* back = new QPushButton(QStringLiteral("&Volta"), this);
    back->setObjectName(QStringLiteral("Command6"));
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    bar->addStretch(1);
    bar->addWidget(select);
    bar->addWidget(back);
    root->addLayout(bar);
    setMinimumWidth(460);
    ui::centreOnShow(this);
}

void VENDAIMPE::matrixCoupon()
{
    const QString number = m_sale.sheet.number;
    if (number.isEmpty()) {
        ui::prompter().message(kSaveFirst, ui::Icon::Warning, kCaption);
        return;
    }
    if (ui::prompter().yesNo(kMatrixQuestion, kCaption) != ui::Answer::Yes) return;
    QString error;
    const bool stored = saleExists(number, &error);
    if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    if (!stored) {
        ui::prompter().message(kNotConfirmed, ui::Icon::Information, kNotConfirmedTitle);
        return;
    }
    report::printDocument(frontdesk::matrixCoupon(m_sale, m_title->text(), dates::currentDateTime()),
                          QStringLiteral("LPT1"), kCouponTitle);
}

void VENDAIMPE::pageCoupon()
{
    if (m_sale.sheet.number.isEmpty()) {
        ui::prompter().message(kSaveFirst, ui::Icon::Warning, kCaption);
        return;
    }
    const db::Result r =
        report::printLines(frontdesk::pageCoupon(m_sale, m_title->text(), dates::currentDateTime()), kCouponTitle);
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
    r.formula = report::equalityFormula(kSaleTable, QStringLiteral("numero"), number);
    r.formulas[QStringLiteral("NOME")] = report::namedFormula(QStringLiteral("NOME"), m_companyName);
    r.formulas[QStringLiteral("ENDE")] =
        report::namedFormula(QStringLiteral("ENDE"), m_phone->text() + QStringLiteral("  ") + m_address->text());
    r.output = report::Output::Preview;
    const db::Result res = report::run(r);
    if (!res) ui::prompter().message(res.message, ui::Icon::Critical, kCaption);
}

void VENDAIMPE::booklet()
{
    const QString refusal = bookletRefusal(m_sale);
    if (!refusal.isEmpty()) {
        ui::prompter().message(refusal, ui::Icon::Warning, kCaption);
        return;
    }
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
