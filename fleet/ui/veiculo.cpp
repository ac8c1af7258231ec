/*
 * Edits one vehicle at a time above a grid of the stored ones. The plate in X1 is the key: leaving
 * it or double-clicking a grid row runs the look-up that fills the fields, and saving and deleting
 * go by the plate it holds. After either succeeds, the fields are cleared and both the plate box
 * and the grid are read again. A failed save or delete shows its message and leaves the fields as
 * they are.
 */
#include "fleet/ui/veiculo.h"
#include "common/ui/unsaved.h"
#include "common/report/report.h"
#include "common/ui/screens.h"
#include "fleet/core/vehicles.h"
#include "fleet/ui/recordbar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fleet {

namespace {
const QString kCaption = QStringLiteral("Cadastro -> Veículos");
// lookUp() pairs these by index with its list of values, so both must keep the same order and
// length.
const QStringList kFields{QStringLiteral("X1"), QStringLiteral("X2"), QStringLiteral("X3"), QStringLiteral("X4"),
                          QStringLiteral("X5"), QStringLiteral("X6"), QStringLiteral("X7")};
} // namespace

veiculo::veiculo(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(kCaption);
    auto* outer = new QVBoxLayout(this);
    recordBar(this, outer, {[this] { save(); }, [this] { novo(); }, [this] { remove(); }, [this] { print(); }});

    auto* form = new QGridLayout;
    int row = 0;
    m_plate = m_f.combo(QStringLiteral("X1"), QStringLiteral("PLACA"));
    ui::comboTypeAhead(m_plate);
    ui::onLeave(m_plate, [this] { lookUp(); });
    ui::addFormRow(form, row, this, QStringLiteral("PLACA:"), m_plate);
    ui::addFormRow(form, row, this, QStringLiteral("VEÍCULO:"), m_f.line(QStringLiteral("X2"), QStringLiteral("VEÍCULO")));
    ui::addFormRow(form, row, this, QStringLiteral("ANO:"), m_f.line(QStringLiteral("X3"), QStringLiteral("ANO")));
    ui::addFormRow(form, row, this, QStringLiteral("COR:"), m_f.line(QStringLiteral("X4"), QStringLiteral("COR")));
    ui::addFormRow(form, row, this, QStringLiteral("RENAVAM:"), m_f.line(QStringLiteral("X5"), QStringLiteral("RENAVAM")));
    ui::addFormRow(form, row, this, QStringLiteral("CHASSI:"), m_f.line(QStringLiteral("X6"), QStringLiteral("CHASSI")));
    QPlainTextEdit* notes = m_f.memo(QStringLiteral("X7"), QStringLiteral("OBSERVAÇÕES"));
    notes->setFixedHeight(70);
    ui::addFormRow(form, row, this, QStringLiteral("OBSERVAÇÕES:"), notes);
    outer->addLayout(form);

    m_grid = ui::listGrid(this, QStringLiteral("Grid1"),
                          {QStringLiteral("PLACA"), QStringLiteral("VEÍCULO"), QStringLiteral("ANO")});
    m_grid->setColumnWidth(1, 260);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        if (!m_grid->item(r, 0)) return;
        m_plate->setEditText(m_grid->item(r, 0)->text());
        m_plate->setFocus();
        lookUp();
        ui::focusNextField(m_plate);
    });
    outer->addWidget(m_grid, 1);

    ui::installFieldBehaviour(this);

    ui::holdDocument(this);
    fill();
    resize(560, 560);
    ui::centreOnShow(this);
}

void veiculo::fill()
{
    // Qt selects the first item added to an empty combo box, which would overwrite a plate being
    // typed, so the text is kept aside and put back last.
    const QString typed = m_plate->currentText();
    m_plate->clear();
    m_grid->setRowCount(0);
    const auto list = readVehicles();
    // Both lists are already empty here, so a failed read does not leave old vehicles on show.
    if (!ui::said(list, kCaption)) return;
    m_grid->setRowCount(list->size());
    for (int i = 0; i < list->size(); ++i) {
        const Vehicle& v = list->at(i);
        m_plate->addItem(v.plate);
        m_grid->setItem(i, 0, new QTableWidgetItem(v.plate));
        m_grid->setItem(i, 1, new QTableWidgetItem(v.description));
        m_grid->setItem(i, 2, new QTableWidgetItem(v.year));
    }
    m_plate->setEditText(typed);
}

void veiculo::lookUp()
{
    const auto v = readVehicle(m_f.text(QStringLiteral("X1")));
    // Two levels: the read itself may fail, or it may succeed without finding the plate.
    if (!ui::said(v, kCaption) || !v.value) return;  // an unknown plate keeps the fields shown
    const Vehicle& x = *v.value;
    const QStringList values{x.plate, x.description, x.year, x.colour, x.renavam, x.chassis, x.notes};
    for (int i = 0; i < kFields.size(); ++i) m_f.setText(kFields[i], values[i]);
    ui::settle(this);
}

void veiculo::save()
{
    // Filled by position, so the order must follow the members of Vehicle. The plate alone is
    // trimmed, because it is the key.
    const Vehicle v{m_f.text("X1").trimmed(), m_f.text("X2"), m_f.text("X3"), m_f.text("X4"),
                    m_f.text("X5"), m_f.text("X6"), m_f.text("X7")};
    const db::Result r = saveVehicle(v);
    if (!r) {
        ui::prompter().message(r.message, r.message == kNoPlate ? ui::Icon::Warning : ui::Icon::Critical, kCaption);
        if (r.message == kNoPlate) m_plate->setFocus();
        return;
    }
    ui::prompter().message(QStringLiteral("Veículo cadastrado"), ui::Icon::Information, kCaption);
    novo();
}

void veiculo::novo()
{
    // fill() puts back whatever text it finds in the plate box, so emptying the box first keeps it
    // blank instead of showing the first plate added.
    m_f.clear(kFields);
    m_plate->setEditText(QString());
    fill();
    m_plate->setFocus();
    ui::settle(this);
}

void veiculo::remove()
{
    if (ui::prompter().yesNo(QStringLiteral("Deseja realmente apagar este registro?"), kCaption) != ui::Answer::Yes) return;
    // The key is the plate as it stands in X1, trimmed as in save().
    const db::Result r = deleteVehicle(m_f.text("X1").trimmed());
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
        return;
    }
    novo();
}

void veiculo::print()
{
    // The request names a file and a table, not a plate, so the report draws on stored vehicles
    // and not on what is typed but unsaved.
    report::Request req;
    req.layout = QStringLiteral("vei");
    req.file = kVehicleFile;
    req.table = kVehicleTable;
    req.title = kCaption;
    const db::Result r = report::run(req);
    if (!r) ui::prompter().message(r.message, ui::Icon::Critical, kCaption);
}

} // namespace fleet
