/*
 * Collects margins, a rate and a target on a form, then reads a text file whole and hands its
 * bytes with those settings to importPriceFile. The constructor creates the fields by name and
 * runImport reads them back by the same names, so a name changed in one must change in the other.
 * The settings are read before the question and the file dialog. The window closes after a
 * successful import or a cancelled file choice; a "no" or a failure leaves it open with its
 * entries.
 */
#include "orders/ui/impoki.h"
#include "common/dates.h"

#include "common/datafolder.h"
#include "common/ui/screens.h"
#include "orders/core/opening.h"
#include "orders/core/pricebaseimport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QVBoxLayout>

namespace orders {

namespace {
const QStringList kPercentFields{QStringLiteral("A46"), QStringLiteral("V1"), QStringLiteral("V2"), QStringLiteral("V3")};
}

IMPOKI::IMPOKI(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Importação"));
    auto* lay = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    lay->addWidget(tools);
    auto* grid = new QGridLayout;
    int row = 0;
    const QStringList captions{QStringLiteral("MARGEM SOBRE O CUSTO:"), QStringLiteral("MARGEM P/ VLR. VENDA 1:"),
                               QStringLiteral("MARGEM P/ VLR. VENDA 2:"), QStringLiteral("MARGEM P/ VLR. VENDA 3:")};
    // Adds one labelled row and advances row, which the rate and target rows share, so the order
    // of calls is the order on screen: A46, dr, TP, V1, V2, V3 take grid rows 0 to 5.
    auto percentBox = [&](const QString& name, const QString& caption) {
        QLineEdit* box = m_f.line(name, caption, 3);
        // Whole percentages: digits only, "0" when left empty.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), box));
        box->setText(QStringLiteral("0"));
        box->setMaximumWidth(60);
        ui::onLeave(box, [box] {
            if (box->text().isEmpty()) box->setText(QStringLiteral("0"));
        });
        auto* h = new QHBoxLayout;
        h->addWidget(box);
        h->addWidget(new QLabel(QStringLiteral("%"), this));
        h->addStretch();
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addLayout(h, row++, 1);
    };
    percentBox(QStringLiteral("A46"), captions[0]);
    QLineEdit* rate = m_f.decimal(QStringLiteral("dr"), QStringLiteral("DÓLAR:"));
    rate->setMaximumWidth(100);
    grid->addWidget(new QLabel(QStringLiteral("DÓLAR:"), this), row, 0);
    grid->addWidget(rate, row++, 1);
    QComboBox* target = m_f.combo(QStringLiteral("TP"), QStringLiteral("IMPORTAR PARA:"), false,
                                  {kImportKits, kImportKitsAndProducts});
    target->setCurrentText(kImportKits);
    grid->addWidget(new QLabel(QStringLiteral("IMPORTAR PARA:"), this), row, 0);
    grid->addWidget(target, row++, 1);
    // captions[0] went to A46, so i matches the caption index: i = 2 builds V2 with "MARGEM P/
    // VLR. VENDA 2:".
    for (int i = 1; i <= 3; ++i) percentBox(QStringLiteral("V%1").arg(i), captions[i]);
    lay->addLayout(grid);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("ITENS LIDOS:"), this));
    m_count = new QLabel(QStringLiteral("0"), this);
    m_count->setObjectName(QStringLiteral("P5"));
    countRow->addWidget(m_count);
    countRow->addStretch();
    lay->addLayout(countRow);
    auto* bar = new QHBoxLayout;
    lay->addLayout(bar);
    ui::Commands& cmd = ui::commandsOf(this);
    cmd.setBar(bar);
    QPushButton* go = cmd.button(QStringLiteral("Command1"), QStringLiteral("> IMPORTAR TABELA Pelmar 10"), [this] { runImport(); });
    ui::setEnterStop(go);
    cmd.wire(tools->addAction(QStringLiteral("Volta")), [this] { close(); });
    lay->addStretch();

    QString error;
    // An error here is reported but does not stop the window from opening; a rate can still be
    // typed into dr.
    m_f.setText(QStringLiteral("dr"), exchangeRateShown(&error));
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical);
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
}

void IMPOKI::runImport()
{
    PriceImportSettings s;
    ui::Reading r;
    s.rate = m_f.money(r, QStringLiteral("dr"));
    if (!r) return;
    // The margins go on as percentages, not fractions: "30" becomes 30.0.
    s.margin = m_f.text(QStringLiteral("A46")).toDouble();
    s.margin1 = m_f.text(QStringLiteral("V1")).toDouble();
    s.margin2 = m_f.text(QStringLiteral("V2")).toDouble();
    s.margin3 = m_f.text(QStringLiteral("V3")).toDouble();
    s.products = m_f.text(QStringLiteral("TP")) == kImportKitsAndProducts;
    s.today = dates::currentDate();
    if (ui::prompter().yesNo(kAskReadPriceFile) != ui::Answer::Yes) return;
    const QString path = ui::prompter().openFile(windowTitle(), QStringLiteral("Arquivo Texto (*.txt)"), datafolder::path());
    if (path.isEmpty()) {
        close();
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::prompter().message(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(path), ui::Icon::Critical);
        return;
    }
    const QByteArray bytes = file.readAll();
    m_count->setText(QStringLiteral("0"));
    PriceImportDone done;
    {
        // The inner block ends busy's life before either message below is shown.
        ui::BusyCursor busy;
        done = importPriceFile(bytes, s, [this](int n) {
            m_count->setText(QString::number(n));
            // Lets the counter repaint while the import is still running. Input events stay
            // queued, so a second click on Command1 cannot start another import inside this one.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    }
    // The counter may already show items from the failed run, so it goes back to 0 before the
    // message.
    if (!done.result) {
        m_count->setText(QStringLiteral("0"));
        ui::prompter().message(done.result.message, ui::Icon::Critical);
        return;
    }
    ui::prompter().message(priceImportMessage(done));
    close();
}

} // namespace orders
