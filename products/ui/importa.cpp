/*
 * Lists the rows of a product sheet and imports them for the supplier chosen in the window. The
 * grid is only a view: importRows() reads the sheet again, so what is imported is the sheet as it
 * stands at the click, not as it was shown. An import that got its rows reveals the button for
 * automaticCodes(). Both that step and deleteAll() close the window when they succeed and leave it
 * open with a message when they fail.
 */
#include "products/ui/importa.h"
#include "common/ui/commands.h"
#include "products/core/imports.h"
#include "products/core/readjust.h"
#include "registries/core/people.h"
#include "shell/core/session.h"

#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/fieldset.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace products {

namespace {

// The sheet's columns that the import reads, as the sheet heads them.
const QStringList& columns()
{
    // Built at the first call and shared by reference afterwards. The list serves both as grid
    // headings and as lookup keys, so its order is the column order on the screen.
    static const QStringList c = {"CODIGO", "ESTOQUE", "MINIMO", "PESO",  "CODBARRA", "DESCRICAO",
                                  "UNID",   "custo",   "VENDA1", "VENDA2", "VENDA3",  "GRUPO"};
    return c;
}

} // namespace

importa::importa(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Buttons, menu words and keys run as commands: the focused field is left first.
    auto* cmd = new ui::Commands(this);
    setObjectName(QStringLiteral("importa"));
    setWindowTitle(QStringLiteral("Importação de dados para estoque"));
    auto* v = new QVBoxLayout(this);
    m_grid = ui::listGrid(this, QStringLiteral("DBGrid1"), columns());
    v->addWidget(m_grid, 1);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("Data1"));
    v->addWidget(m_state);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Selecione o Fornecedor:"), this), 0, 0);
    QComboBox* supplier = m_f.combo(QStringLiteral("a2"), QStringLiteral("FORNECEDOR"));
    ui::comboTypeAhead(supplier);
    // A supplier list that cannot be read is said, not offered as a registry with no supplier.
    const auto names = registries::readSupplierNames();
    if (ui::said(names, windowTitle())) supplier->addItems(*names);
    supplier->setEditText(QString());
    m_supplier = supplier;
    m_supplier->setMinimumWidth(320);
    g->addWidget(m_supplier, 0, 1);
    // The group box of the old screen is kept hidden: nothing fills or reads it.
    auto* groupCaption = new QLabel(QStringLiteral("Selecione o Grupo:"), this);
    QComboBox* group = m_f.combo(QStringLiteral("A10"), {}, false);
    groupCaption->hide();
    group->hide();
    g->addWidget(new QLabel(QStringLiteral("O campo código deve estar preenchido."), this), 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("O campo moeda deve estar preenchido com REAL ou DÓLAR"), this), 2, 0, 1, 2);
    g->addWidget(cmd->button(QStringLiteral("Command1"), QStringLiteral(">> IMPORTAR PRODUTOS"), [this] { importRows(); }), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Produtos importados:"), this), 1, 2);
    m_count = m_f.add(new QLabel(QStringLiteral("0"), this), QStringLiteral("CD"));
    g->addWidget(m_count, 1, 3);
    m_codes = cmd->button(QStringLiteral("Command2"), QStringLiteral("CLIQUE AQUI PARA COLOCAR CÓDIGO AUTOMÁTICO"),
                          [this] { automaticCodes(); });
    // Stays hidden until importRows() has run through a sheet in this window.
    m_codes->hide();
    g->addWidget(m_codes, 2, 2, 1, 2);
    QPushButton* wipe =
        cmd->button(QStringLiteral("Command3"), QStringLiteral("APAGAR TODOS OS PRODUTOS CADASTRADOS"), [this] { deleteAll(); });
    // The import menu asks for no permission; deleting the registry asks for the products' one.
    wipe->setEnabled(shell::hasPermission(QStringLiteral("Cadastro de produtos")));
    g->addWidget(wipe, 3, 2, 1, 2);
    g->setColumnStretch(1, 1);
    v->addLayout(g);

    ui::installFieldBehaviour(this);
    resize(1000, 560);
    ui::centreOnShow(this);
    // Must follow the creation of the grid and the state label, as it writes into both.
    showSheet();
}

// The old rows go before the result is tested, so a failed read leaves an empty grid with the
// reason in the label below, and no dialog opens.
void importa::showSheet()
{
    ui::BusyCursor busy;
    const SourceTable sheet = readImportSheet();
    m_grid->setRowCount(0);
    if (!sheet.ok) {
        m_state->setText(sheet.error);
        return;
    }
    m_state->setText(QStringLiteral("%1 linha(s) na planilha tabela de dados.xls.").arg(sheet.rows.size()));
    m_grid->setRowCount(int(sheet.rows.size()));
    // Cells are looked up by the heading in lower case: column 0 is headed CODIGO but read as
    // codigo. A heading added to columns() is therefore looked up in lower case as well.
    for (int r = 0; r < sheet.rows.size(); ++r)
        for (int c = 0; c < columns().size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(sheet.rows[r].value(columns()[c].toLower()).toString()));
}

void importa::importRows()
{
    // Reset before reading, so a sheet that cannot be read does not leave the number of an earlier
    // import on the screen.
    m_count->setText(QStringLiteral("0"));
    SourceTable sheet;
    {
        ui::BusyCursor busy;
        sheet = readImportSheet();
    }
    if (!sheet.ok) {
        ui::prompter().message(sheet.error + QStringLiteral("\nNenhum produto foi importado."), ui::Icon::Warning);
        return;
    }
    QProgressDialog progress(QStringLiteral("Importando produtos de dados.xls..."), QStringLiteral("Interromper"), 0,
                             int(sheet.rows.size()), this);
    // A window-modal progress dialog handles events inside setValue(), which is how a click on the
    // cancel button gets noticed while the import is running. It also keeps this window from being
    // used meanwhile.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // The import reports each step through this callback, and a false return asks it to stop. The
    // maximum is set from the total it passes, which replaces the row count given at creation.
    const ImportOutcome o = importFromSheetRows(sheet, m_f.text("a2"), [&](int done, int total, const QString&) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    progress.close();
    // Shows what was added even if the import was stopped or some rows failed; in those cases the
    // summary carries a warning icon.
    m_count->setText(QString::number(o.added));
    ui::prompter().message(QStringLiteral("Importação realizada.\n\n") + productImportSummary(o),
                           o.failed || o.stopped ? ui::Icon::Warning : ui::Icon::None);
    m_codes->show();
}

// Codes left alone because the padded one is taken do not make the operation fail: they add a line
// to the message and turn its icon into a warning. The window closes in that case too.
void importa::automaticCodes()
{
    AutomaticCodes r;
    {
        ui::BusyCursor busy;
        r = padNumericCodes();
    }
    if (!r.result.ok) {
        ui::prompter().message(r.result.message, ui::Icon::Warning);
        return;
    }
    QString text = QStringLiteral("Operação realizada.\n%1 código(s) alterado(s).").arg(r.changed);
    if (r.kept)
        text += QStringLiteral("\n%1 código(s) mantido(s): o código com zeros já pertence a outro produto.").arg(r.kept);
    ui::prompter().message(text, r.kept ? ui::Icon::Warning : ui::Icon::None);
    close();
}

// Permission comes first and ends silently, then the user must confirm, and only then are the
// products deleted.
void importa::deleteAll()
{
    if (!shell::hasPermission(QStringLiteral("Cadastro de produtos"))) return;
    if (!ui::confirm(QStringLiteral("Confirma a exclusão de todos os produtos cadastrados?"))) return;
    const db::Result r = deleteAllProducts();
    if (!r.ok) {
        ui::prompter().message(r.message, ui::Icon::Warning);
        return;
    }
    close();
}

} // namespace products
