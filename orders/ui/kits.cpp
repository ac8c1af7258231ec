/*
 * Edits a kit: a name, its product lines and three values, kept in the form and grid until saved.
 * Choosing a name loads the stored kit together with a snapshot held in m_doc, and saving or
 * deleting passes that snapshot on so the stored kit can be checked against what was loaded. Lines
 * enter through lanca and leave by a double click; neither touches the stored kit before grava.
 * Whatever changes the stored kit must also refresh or clear m_doc, or the next check would use an
 * outdated snapshot.
 */
#include "orders/ui/kits.h"

#include "common/format.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "common/ui/widgethelpers.h"
#include "frontdesk/core/consignment.h"
#include "orders/core/kits.h"
#include "products/core/documentitem.h"
#include "shell/core/manual.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace orders {

namespace {
const QString kK1 = QStringLiteral("K1"), kK2 = QStringLiteral("K2"), kK3 = QStringLiteral("K3"),
              kK4 = QStringLiteral("K4"), kK5 = QStringLiteral("K5"), kComi = QStringLiteral("COMI");
}

KITS::KITS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KITS"));
    setWindowTitle(QStringLiteral("Cadastro de Composições"));
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_cmd.addMenuBar(outer, bar);
    m_cmd.add(QStringLiteral("Command1"), QStringLiteral("&Grava"), [this] { grava(); });
    m_cmd.add(QStringLiteral("Command2"), QStringLiteral("&Novo"), [this] { novo(); });
    m_cmd.add(QStringLiteral("Command3"), QStringLiteral("&Apaga"), [this] { apaga(); });
    m_cmd.add(QStringLiteral("Command4"), QStringLiteral("&Volta"), [this] { close(); });
    bar->addStretch();
    m_cmd.button(QStringLiteral("Ajuda"), QStringLiteral("?"), [this] { ajuda(); })->setToolTip(QStringLiteral("Ajuda"));
    outer->addLayout(bar);

    auto* form = new QGridLayout;
    auto* name = m_f.combo(kK1, QStringLiteral("NOME DO KIT"));
    name->setMinimumWidth(360);
    ui::comboTypeAhead(name);
    auto* reload = new QPushButton(QStringLiteral("..."), this);
    reload->setObjectName(QStringLiteral("Command6"));
    reload->setToolTip(QStringLiteral("Carrega o kit"));
    reload->setMaximumWidth(32);
    ui::setEnterStop(reload, false);
    // The button never takes the focus. Otherwise a click on it while the name is being edited
    // would fire the name's leave handler, which loads the kit too, and the kit would be read
    // twice.
    reload->setFocusPolicy(Qt::NoFocus);
    m_cmd.wire(reload, [this] { loadKit(); });
    form->addWidget(new QLabel(QStringLiteral("NOME DO KIT:"), this), 0, 0);
    form->addWidget(name, 0, 1, 1, 3);
    form->addWidget(reload, 0, 4);

    auto* qty = m_f.line(kK5, QStringLiteral("QTDA"), 6);
    // Digits only, so no sign or decimal separator can be typed. The pattern also accepts an empty
    // field, which the leave handler and lanca both turn into 0.
    qty->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), qty));
    qty->setFixedWidth(70);
    auto* description = m_f.combo(kK2, QStringLiteral("DESCRIÇÃO DO PRODUTO"));
    description->setMinimumWidth(360);
    description->setToolTip(QStringLiteral("Produto não cadastrado? Cadastre-o antes no estoque."));
    // The first function fetches the descriptions page by page, and the second finds one from the
    // typed prefix, so the product list need not be loaded whole.
    ui::pagedCombo(description, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return products::descriptionsPage(after, n, e);
                   }),
                   [](const QString& prefix) { return products::descriptionStartingWith(prefix); });
    auto* launch = new QPushButton(QStringLiteral("< &Lança"), this);
    launch->setObjectName(QStringLiteral("Command5"));
    m_cmd.wire(launch, [this] { lanca(); });
    form->addWidget(new QLabel(QStringLiteral("QTDA:"), this), 1, 0);
    form->addWidget(qty, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("PRODUTO (cadastre-o antes no estoque):"), this), 1, 2);
    form->addWidget(description, 1, 3);
    form->addWidget(launch, 1, 4);
    form->setColumnStretch(3, 1);
    outer->addLayout(form);

    m_grid = ui::listGrid(this, QStringLiteral("Grid1"),
                          {QStringLiteral("Qtda."), QStringLiteral("Descrição"), QStringLiteral("Código")});
    m_grid->setColumnWidth(0, 70);
    m_grid->setColumnWidth(1, 420);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { removeLine(r); });
    outer->addWidget(m_grid, 1);

    auto* values = new QHBoxLayout;
    // Builds one labelled decimal field and returns it, because the enter order below needs the
    // three boxes.
    const auto value = [&](const QString& field, const QString& caption, const QString& label, ui::Decimal kind) {
        auto* box = m_f.decimal(field, caption, kind);
        box->setMaximumWidth(110);
        values->addWidget(new QLabel(label, this));
        values->addWidget(box);
        return box;
    };
    auto* minimum = value(kK3, QStringLiteral("US$ VLR.MÍNIMO"), QStringLiteral("US$ VLR.MÍNIMO:"), ui::Decimal::Money);
    auto* total = value(kK4, QStringLiteral("VALOR TOTAL"), QStringLiteral("VALOR TOTAL:"), ui::Decimal::Money);
    auto* commission = value(kComi, QStringLiteral("COMISSÃO"), QStringLiteral("COMISSÃO %:"), ui::Decimal::Percent);
    values->addStretch();
    outer->addLayout(values);

    // Entering the field always restarts it at a selected 0, so typing replaces it. A 12 typed
    // earlier is lost on coming back: the quantity is meant to be typed just before the product.
    ui::onEnter(qty, [qty] {
        qty->setText(QStringLiteral("0"));
        qty->selectAll();
    });
    ui::onLeave(qty, [qty] {
        if (qty->text().isEmpty()) qty->setText(QStringLiteral("0"));
    });
    ui::onLeave(name, [this] {
        if (!m_f.text(kK1).isEmpty()) loadKit();
    });
    m_doc.showOn(this, name);
    ui::setEnterOrder(this, {name, qty, description, minimum, total, commission});
    ui::installFieldBehaviour(this);
    // The names are filled first and the form cleared after, so the screen opens with an empty
    // name whatever the refill left in the combo.
    NKIT();
    limpa();
    resize(760, 520);
    ui::centreOnShow(this);
}

// A failed read is reported and returns before the refill, so the combo keeps the names it had.
void KITS::NKIT()
{
    QString error;
    const auto names = frontdesk::kitNames(&error);
    if (!ui::said(names, error, windowTitle())) return;
    ui::refill(m_f.comboBox(kK1), *names);
}

// Besides emptying the fields, this forgets the loaded snapshot; a kit typed next is then saved as
// one that was not loaded. The focus is requested for later because the constructor calls this
// before the window is shown.
void KITS::limpa()
{
    m_f.setText(kK1, QString());
    m_f.setText(kK2, QString());
    m_f.setText(kK5, QString());
    m_f.setText(kK3, QStringLiteral("0,00"));
    m_f.setText(kK4, QStringLiteral("0,00"));
    m_f.setText(kComi, QStringLiteral("0"));
    m_grid->setRowCount(0);
    m_doc.clear();
    ui::focusLater(m_f.widget(kK1));
}

void KITS::stripe()
{
    ui::stripeGrid(m_grid);
}

// A kit that is found replaces the values and all the lines on screen. A failed read changes
// nothing.
void KITS::loadKit()
{
    const QString name = m_f.text(kK1);
    if (name.isEmpty()) return;
    const auto r = readKit(name);
    if (!ui::said(r, windowTitle())) return;
    // No kit of that name: the lines stay, to be saved under the new name.
    if (!r.value) {
        stripe();
        return;
    }
    const KitRecord& k = r.value->kit;
    m_f.setText(kK3, fmt::money(k.minimum));
    m_f.setText(kK4, fmt::money(k.value));
    m_f.setText(kComi, fmt::number(k.commission, QStringLiteral("###,##0.00")));
    m_grid->setRowCount(0);
    for (const KitLine& l : k.lines) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        m_grid->setItem(row, 0, new QTableWidgetItem(l.quantity));
        m_grid->setItem(row, 1, new QTableWidgetItem(l.description));
        m_grid->setItem(row, 2, new QTableWidgetItem(l.code));
    }
    stripe();
    // The key is the stored name, not the typed one, so that later comparisons and the delete use
    // the stored spelling.
    m_doc.loaded(r.value->snapshot, k.name);
}

// Adds a line only when the description matches a product, whose code goes into the third column.
// After a failed read the typed fields stay for another try; otherwise they are emptied for the
// next line. The same product launched twice gives two lines, as quantities are not merged.
void KITS::lanca()
{
    const QString description = m_f.text(kK2);
    if (m_f.text(kK1).isEmpty() || description.isEmpty()) return;
    QString error;
    const auto p = products::documentProductByDescription(description, &error);
    if (!error.isEmpty()) {
        ui::readFailed(error, windowTitle());
        return;
    }
    if (p) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        m_grid->setItem(row, 0, new QTableWidgetItem(m_f.text(kK5).isEmpty() ? QStringLiteral("0") : m_f.text(kK5)));
        m_grid->setItem(row, 1, new QTableWidgetItem(description));
        m_grid->setItem(row, 2, new QTableWidgetItem(p->code));
    }
    stripe();
    m_f.setText(kK5, QString());
    m_f.setText(kK2, QString());
    // Coming back to the quantity runs its enter handler, which puts a selected 0 in the field
    // just emptied.
    m_f.widget(kK5)->setFocus();
}

void KITS::removeLine(int row)
{
    if (row < 0 || row >= m_grid->rowCount()) return;
    m_grid->removeRow(row);
    stripe();
}

// Collects the screen into a record, saves it and then takes a fresh snapshot. The three values
// share one Reading, so a single test after them stops the save if any could not be read.
void KITS::grava()
{
    ui::Reading reading;
    KitRecord k;
    k.name = m_f.text(kK1);
    k.minimum = m_f.money(reading, kK3);
    k.value = m_f.money(reading, kK4);
    k.commission = m_f.number(reading, kComi);
    if (!reading) return;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        // A grid cell without an item gives a null pointer, read here as empty text. The columns
        // follow the order of KitLine: quantity, description, code.
        const auto cell = [&](int c) { return m_grid->item(r, c) ? m_grid->item(r, c)->text() : QString(); };
        k.lines << KitLine{cell(0), cell(1), cell(2)};
    }
    // The loaded kit is checked only when saved under its own name; another name is a copy.
    const db::Snapshot* loaded = m_doc.has() && sameKitName(m_doc.key(), k.name) ? m_doc.snapshot() : nullptr;
    db::WriteOutcome outcome;
    const bool written = ui::saveChecked([&](bool overwrite) { return saveKit(k, loaded, overwrite); }, windowTitle(),
                                         &outcome);
    if (!written) {
        // A refused save leaves the screen as it was; when the reason is a missing name, the focus
        // goes there.
        if (outcome.result.message == kFillKitName) m_f.widget(kK1)->setFocus();
        return;
    }
    ui::prompter().message(kKitConfirmed, ui::Icon::Information, windowTitle());
    // What is on the screen is now the stored kit.
    const auto again = readKit(outcome.key);
    // The earlier snapshot describes the kit before this save, so a second save would be checked
    // against old data. If the kit cannot be read back, having no snapshot is preferred to keeping
    // the old one.
    if (again.ok() && again.value) m_doc.loaded(again.value->snapshot, outcome.key);
    else m_doc.clear();
}

void KITS::apaga()
{
    // An empty grid is taken as no kit to delete, before anything is asked or read.
    if (m_grid->rowCount() == 0) {
        ui::prompter().message(kNoKitItem, ui::Icon::Information, windowTitle());
        return;
    }
    // The kit the screen loaded, whatever case the name is typed in.
    QString typed = m_f.text(kK1);
    if (m_doc.has() && sameKitName(typed, m_doc.key())) typed = m_doc.key();
    if (!m_doc.ready(typed, [this] { loadKit(); }, {}, windowTitle())) return;
    if (ui::prompter().yesNo(kAskDeleteKit, windowTitle()) != ui::Answer::Yes) return;
    // Dereferenced only after ready has returned true. The copy keeps the snapshot independent of
    // m_doc while the delete runs.
    const db::Snapshot loaded = *m_doc.snapshot();
    if (!ui::actChecked([&] { return deleteKit(loaded); }, windowTitle())) return;
    // The form is cleared only after a successful delete, and the names are read again so the
    // deleted kit leaves the combo.
    limpa();
    NKIT();
    m_f.widget(kK1)->setFocus();
}

// Starts over without asking: lines not yet saved are dropped, while the stored kit is untouched.
void KITS::novo()
{
    NKIT();
    limpa();
    m_f.widget(kK1)->setFocus();
}

void KITS::ajuda()
{
    // The manual, as the operational menu opens it.
    const QString f = shell::manualFile();
    // With an empty path nothing opens and nothing is said.
    if (!f.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(f));
}

} // namespace orders
