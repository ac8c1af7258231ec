/*
 * Shows the sheet Plan1 of dados1.xls in a read-only grid and imports its rows as customers on
 * demand. The constructor builds the window and ends by filling the grid. The button reads the
 * file again before importing, so what goes in is the sheet as it stands at that moment, not the
 * rows on screen. A sheet that cannot be read stops either path: its error goes to the label under
 * the grid, or to a message when importing.
 */
#include "registries/ui/importa2.h"
#include "common/ui/commands.h"
#include "common/ui/screens.h"
#include "registries/core/customer_import.h"

#include "common/datafolder.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace registries {

namespace {

// Each pair is the key of a sheet column and its caption, in grid order. Column count, headers and
// cells all come from this list, so a new pair widens the grid by itself.
const QList<QPair<QString, QString>>& columns()
{
    static const QList<QPair<QString, QString>> c = {
        {"nomerazao", "Nome - Razão Social"}, {"nomefantasia", "Nome Fantasia"}, {"telefone1", "Telefone1"},
        {"telefone2", "Telefone2"}, {"endereco", "Endereco"}, {"numero", "numero"}, {"bairro", "bairro"},
        {"cidade", "cidade"}, {"uf", "uf"}, {"cep", "cep"}, {"email", "email"}, {"observacoes", "observacoes"}};
    return c;
}

QString sheetPath() { return datafolder::file(QStringLiteral("dados1.xls")); }

} // namespace

importa2::importa2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("importa2"));
    setWindowTitle(QStringLiteral("Importação de dados para clientes"));
    auto* v = new QVBoxLayout(this);
    m_grid = new QTableWidget(0, int(columns().size()));
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    QStringList captions;
    for (const auto& c : columns()) captions << c.second;
    m_grid->setHorizontalHeaderLabels(captions);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(m_grid);
    m_state = new QLabel;
    m_state->setObjectName(QStringLiteral("Data1"));
    v->addWidget(m_state);
    auto* h = new QHBoxLayout;
    auto* run = new QPushButton(QStringLiteral(">> IMPORTAR CLIENTES"));
    run->setObjectName(QStringLiteral("Command1"));
    ui::commandsOf(this).wire(run, [this] { importRows(); });
    h->addWidget(run);
    m_code = new QLabel(QStringLiteral("0"));
    m_code->setObjectName(QStringLiteral("CD"));
    h->addWidget(m_code);
    h->addStretch();
    v->addLayout(h);
    ui::installFieldBehaviour(this);
    resize(900, 500);
    ui::centreOnShow(this);
    showSheet();
}

void importa2::showSheet()
{
    ui::BusyCursor busy;
    const SourceTable sheet = readXlsSheet(sheetPath(), QStringLiteral("Plan1"));
    // Emptied before the check, so that a failed reading leaves no rows beside the error text.
    m_grid->setRowCount(0);
    if (!sheet.ok) {
        m_state->setText(sheet.error);
        return;
    }
    m_state->setText(QStringLiteral("%1 linha(s) na planilha Plan1 de dados1.xls.").arg(sheet.rows.size()));
    // The rows must exist before setItem, which does not place a cell outside the table.
    m_grid->setRowCount(int(sheet.rows.size()));
    for (int r = 0; r < sheet.rows.size(); ++r)
        for (int c = 0; c < columns().size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(sheet.rows[r].value(columns()[c].first).toString()));
}

void importa2::importRows()
{
    m_code->setText(QStringLiteral("0"));
    SourceTable sheet;
    {
        // The block ends the busy cursor before a message or the progress window appears.
        ui::BusyCursor busy;
        sheet = readXlsSheet(sheetPath(), QStringLiteral("Plan1"));
    }
    if (!sheet.ok) {
        ui::prompter().message(sheet.error + QStringLiteral("\nNenhum cliente foi importado."), ui::Icon::Warning);
        return;
    }
    QProgressDialog progress(QStringLiteral("Importando clientes de dados1.xls..."), QStringLiteral("Interromper"), 0,
                             int(sheet.rows.size()), this);
    // With a modal window setValue also processes events, so a press on "Interromper" is noticed
    // while the import runs.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    const ImportOutcome o = importFromSheetRows(sheet, [&](int done, int total, const QString& code) {
        progress.setMaximum(total);
        progress.setValue(done);
        // Shows the number after the code reported: "000123" gives 124, without leading zeros. An
        // empty code leaves the label as it was.
        if (!code.isEmpty()) m_code->setText(QString::number(code.toLongLong() + 1));
        return !progress.wasCanceled();
    });
    progress.close();
    ui::prompter().message(QStringLiteral("Importação realizada.\n\n") + importSummary(o),
                           o.failed || o.stopped ? ui::Icon::Warning : ui::Icon::None);
}

} // namespace registries
