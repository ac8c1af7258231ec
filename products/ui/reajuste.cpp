/*
 * Raises or discounts the sale price or cost of the products of one brand or group, and can delete
 * the whole stock. A row's button leads to run, which checks the choice and both percentages, then
 * lets offerUnfinished look for an interrupted job on the same products before it starts a new
 * one. New and resumed jobs both go through withProgress for the display and showOutcome for the
 * messages. The same check for interrupted jobs runs once, without a filter, when the window is
 * first shown.
 */
#include "products/ui/reajuste.h"
#include "common/ui/commands.h"
#include "common/ui/leaving.h"

#include "products/core/pricechain.h"
#include "products/core/readjust.h"
#include "shell/core/picklists.h"

#include "common/ui/fields.h"
#include "common/ui/prompter.h"
#include "common/ui/document.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace products {

namespace {
// Starts at "0" rather than empty, so a box the user never touches still holds a percentage for
// run to read.
QLineEdit* percentBox(QWidget* parent, const QString& name)
{
    auto* b = new QLineEdit(QStringLiteral("0"), parent);
    b->setObjectName(name);
    ui::moneyBox(b, true);
    return b;
}

// Sorts the entries before adding them, then blanks the text. Otherwise the first entry would
// stand as chosen, whereas run takes an empty text as no choice and does nothing.
QComboBox* listBox(QWidget* parent, const QString& name, const QString& file)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    ui::comboTypeAhead(c);
    QStringList entries = shell::pickList(file);
    entries.sort();
    c->addItems(entries);
    c->setEditText(QString());
    return c;
}
} // namespace

reajuste::reajuste(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Buttons, menu words and keys run as commands: the focused field is left first.
    auto* cmd = new ui::Commands(this);
    setObjectName(QStringLiteral("reajuste"));
    setWindowTitle(QStringLiteral("Reajuste / Desconto de Estoque"));
    auto* g = new QGridLayout(this);

    m_brand = listBox(this, QStringLiteral("E7"), QStringLiteral("C13.Mdb"));
    m_brandRaise = percentBox(this, QStringLiteral("E15"));
    m_brandDiscount = percentBox(this, QStringLiteral("E30"));
    m_group = listBox(this, QStringLiteral("E26"), QStringLiteral("C14.Mdb"));
    m_groupRaise = percentBox(this, QStringLiteral("e20"));
    m_groupDiscount = percentBox(this, QStringLiteral("E31"));

    // Builds one row with its two command buttons. The button functions copy "by" because they run
    // long after this constructor has returned; addRow itself may capture by reference, being
    // called only here.
    auto addRow = [&](int row, const QString& caption, QComboBox* list, QLineEdit* raise, QLineEdit* discount,
                      const QString& saleName, const QString& costName, ReadjustBy by) {
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(list, row, 1);
        g->addWidget(new QLabel(QStringLiteral("REAJUSTE:"), this), row, 2);
        g->addWidget(raise, row, 3);
        g->addWidget(new QLabel(QStringLiteral("DESCONTO:"), this), row, 4);
        g->addWidget(discount, row, 5);
        auto* sale = new QPushButton(QStringLiteral("< VALOR DE VENDA"), this);
        sale->setObjectName(saleName);
        cmd->wire(sale, [this, by] { run(by, ReadjustWhat::SalePrice); });
        auto* cost = new QPushButton(QStringLiteral("< VALOR DE CUSTO"), this);
        cost->setObjectName(costName);
        cmd->wire(cost, [this, by] { run(by, ReadjustWhat::Cost); });
        g->addWidget(sale, row, 6);
        g->addWidget(cost, row, 7);
    };
    addRow(0, QStringLiteral("POR MARCA:"), m_brand, m_brandRaise, m_brandDiscount, QStringLiteral("Command1"),
           QStringLiteral("Command4"), ReadjustBy::Brand);
    addRow(1, QStringLiteral("POR GRUPO:"), m_group, m_groupRaise, m_groupDiscount, QStringLiteral("Command3"),
           QStringLiteral("Command5"), ReadjustBy::Group);

    auto* wipe = new QPushButton(QStringLiteral("APAGAR TODOS OS ITENS DE ESTOQUE"), this);
    wipe->setObjectName(QStringLiteral("Command6"));
    cmd->wire(wipe, [this] { deleteAll(); });
    g->addWidget(wipe, 2, 0, 1, 4);
    auto* back = new QPushButton(QStringLiteral("&VOLTA"), this);
    back->setObjectName(QStringLiteral("Command2"));
    cmd->wire(back, [this] { close(); });
    g->addWidget(back, 2, 6, 1, 2);

    ui::installFieldBehaviour(this);
    m_brandDiscount->installEventFilter(this);
    m_groupDiscount->installEventFilter(this);
}

// Entering the discount box is enough, even if nothing is typed: with REAJUSTE at 10, moving into
// DESCONTO puts it back to 0. The reverse does not happen, so entering REAJUSTE keeps the
// discount. The event is passed on, so the box still receives its focus.
bool reajuste::eventFilter(QObject* obj, QEvent* ev)
{
    // Typing a discount resets the readjustment of the same row (a command giving the focus back
    // is no entering).
    if (ev->type() == QEvent::FocusIn && !ui::isReentry(ev)) {
        if (obj == m_brandDiscount) m_brandRaise->setText(QStringLiteral("0"));
        else if (obj == m_groupDiscount) m_groupRaise->setText(QStringLiteral("0"));
    }
    return QWidget::eventFilter(obj, ev);
}

namespace {
// The work with its progress shown (a group can hold hundreds of thousands of products).
ReadjustResult withProgress(QWidget* parent, const QString& label,
                            const std::function<ReadjustResult(const ReadjustProgress&)>& work)
{
    // A range of 0 to 0 shows a moving bar with no percentage until the work first reports its
    // total. There is no cancel button, and work finished within about 300 milliseconds normally
    // shows no dialog.
    QProgressDialog progress(label, QString(), 0, 0, parent);
    progress.setWindowTitle(parent->windowTitle());
    progress.setCancelButton(nullptr);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    ReadjustResult result;
    {
        // The inner block ends the busy cursor with the work, before the caller shows any message.
        ui::BusyCursor busy;
        result = work([&](int done, int total) {
            // The total is set before the count, so the count is measured against the right range:
            // 20 of 500 shows as 4 percent.
            progress.setMaximum(total);
            progress.setValue(done);
        });
    }
    progress.close();
    return result;
}
} // namespace

void reajuste::showEvent(QShowEvent* ev)
{
    QWidget::showEvent(ev);
    if (m_offered) return;
    // Set before the check runs, so hiding and showing the window again does not repeat the
    // questions. The zero timer lets the show event finish first, and the call is dropped if the
    // window is destroyed meanwhile.
    m_offered = true;
    // A readjustment cut off midway is said as soon as the screen opens.
    QTimer::singleShot(0, this, [this] { offerUnfinished(); });
}

// Without "by" it goes through all unfinished jobs; with it, only those of that brand or group.
// True tells run to stop: a matching job was found, whether the user finished it or declined, or
// the list could not be read, in which case nothing new is started.
bool reajuste::offerUnfinished(const QString& chosen, std::optional<ReadjustBy> by)
{
    const auto jobs = unfinishedReadjustments();
    if (!ui::said(jobs, windowTitle())) return true;
    bool found = false;
    for (const ReadjustJob& job : *jobs) {
        // Whether the job changes the sale price or the cost is not compared, so a pending cost
        // job for a brand also holds back a new sale price job for it.
        if (by && (job.by != *by || job.chosen != chosen)) continue;
        found = true;
        const QString q = QStringLiteral("Há um reajuste não concluído:\n%1\n\nConcluir esse reajuste agora? Ele continua "
                                         "nos produtos que faltam; os já reajustados não mudam de novo.")
                              .arg(describeJob(job));
        if (!ui::confirm(q)) {
            // The warning belongs to a request for a new readjustment. When the window merely
            // opens, declining passes quietly to the next job.
            if (by)
                ui::prompter().message(QStringLiteral("Conclua o reajuste pendente antes de fazer outro nos mesmos produtos."),
                                       ui::Icon::Warning);
            continue;
        }
        showOutcome(withProgress(this, QStringLiteral("Concluindo o reajuste de %1...").arg(job.chosen),
                                 [&](const ReadjustProgress& p) { return finishReadjustment(job.id, p); }));
    }
    return found;
}

void reajuste::showOutcome(const ReadjustResult& result)
{
    if (!result.result.ok) {
        ui::prompter().message(result.result.message, ui::Icon::Warning);
        return;
    }
    // One message for each pass: two passes give two messages, and none gives no message at all.
    for (int i = 0; i < result.passes; ++i) ui::prompter().message(QStringLiteral("Operação realizada."));
}

// An empty choice ends silently. Both percentages must be readable, even when only one is meant to
// apply, and they are read before the check for unfinished jobs, so an invalid entry is reported
// first.
void reajuste::run(ReadjustBy by, ReadjustWhat what)
{
    const bool brand = by == ReadjustBy::Brand;
    const QString chosen = (brand ? m_brand : m_group)->currentText();
    if (chosen.isEmpty()) return;
    const auto r = readAmount((brand ? m_brandRaise : m_groupRaise)->text());
    const auto d = readAmount((brand ? m_brandDiscount : m_groupDiscount)->text());
    if (!r || !d) {
        ui::prompter().message(QStringLiteral("Percentual inválido."), ui::Icon::Warning);
        return;
    }
    // A job of the same products cut off midway is finished (never run over again) instead: a new
    // readjustment of them only after it, by a new request.
    if (offerUnfinished(chosen, by)) return;
    showOutcome(withProgress(this, QStringLiteral("Reajustando os produtos de %1...").arg(chosen),
                             [&](const ReadjustProgress& p) { return readjust(by, chosen, what, *r, *d, p); }));
}

// Two confirmations are required, and declining either leaves the stock untouched. A failed
// deletion is reported and the program stays open; only success closes the whole application,
// after its message has been dismissed.
void reajuste::deleteAll()
{
    if (!ui::confirm(QStringLiteral("Confirma a exclusão de TODOS OS ITENS DO ESTOQUE?"))) return;
    if (!ui::confirm(QStringLiteral("Certeza que deseja apagar TODOS OS ITENS DO ESTOQUE?"))) return;
    const db::Result r = deleteAllProducts();
    if (!r.ok) {
        ui::prompter().message(r.message, ui::Icon::Warning);
        return;
    }
    ui::prompter().message(QStringLiteral("Operação realizada o software será fechado."));
    QCoreApplication::exit(0);
}

} // namespace products
