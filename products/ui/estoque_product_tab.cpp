/*
 * Builds the product's main entry form in three columns: identification, the price chain, and a
 * last one for the web flag, photo, notes and details. The record's boxes are registered in the
 * shared FieldSet and can be reached there by name, while the detail lines and the picture pass
 * through the tab's own methods. The button that adds a detail is wired here; the other buttons
 * are created without a handler in this class. A click on the photo label leaves as the viewPhoto
 * signal, and a picture is put on show through showPhoto.
 */
#include "products/ui/estoque_fields.h"
#include "products/ui/estoque_tabs.h"
#include "common/ui/commands.h"

#include "common/ui/fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace products {

ProductTab::ProductTab(FieldSet& fields, QWidget* parent) : QWidget(parent), m_fields(fields)
{
    // Its buttons run as commands: the focused field is left first.
    auto* cmd = new ui::Commands(this);
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(3);
    // The add helper below captures this by reference and does not advance it: the caller raises
    // it after each line, or the next box would land in the same cells.
    int row = 0;
    // A caption and its box, with the small buttons that stand beside it.
    auto add = [&](int col, const QString& caption, QWidget* w, const QList<QWidget*>& extra = {}) {
        auto* label = new QLabel(caption, this);
        // The old captions run dots up to their box: clipped, they stay leaders.
        label->setMaximumWidth(col == 0 ? 125 : 175);
        grid->addWidget(label, row, col);
        // Without extra buttons the widget goes straight into its cell; otherwise it shares the
        // cell with them and takes the spare width.
        if (extra.isEmpty()) {
            grid->addWidget(w, row, col + 1);
            return;
        }
        auto* h = new QHBoxLayout;
        h->addWidget(w, 1);
        for (QWidget* e : extra) h->addWidget(e);
        grid->addLayout(h, row, col + 1);
    };
    auto small = [this](const char* name, const QString& caption, const QString& tip = {}) {
        QPushButton* b = commandButton(this, QString::fromLatin1(name), caption, tip);
        b->setFixedWidth(28);
        // Enter walks from field to field; these buttons are for the mouse.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    const QString searchTip = QStringLiteral("Busca pelo campo ao lado.");

    // Identification, in the first column.
    auto* codeSearch = small("Command30", QStringLiteral("?"), searchTip);
    auto* codeOrder = small("Command4", QStringLiteral("<"), QStringLiteral("Coloca em ordem de código"));
    add(0, QStringLiteral("CÓDIGO:"), fields.combo(this, box::code, false), {codeSearch, codeOrder});
    ++row;
    auto* supplierCodeSearch = small("Command31", QStringLiteral("?"), searchTip);
    add(0, QStringLiteral("CÓD. FORNECEDOR:"), fields.box(this, box::supplierCode), {supplierCodeSearch});
    ++row;
    auto* barcodeSearch = small("Command6", QStringLiteral("?"), searchTip);
    add(0, QStringLiteral("CÓD. BARRA:"), fields.box(this, box::barcode), {barcodeSearch});
    ++row;
    QLineEdit* date = fields.box(this, box::date);
    ui::periodBox(date);
    // Room for "dd/MM/yyyy" and no more.
    date->setMaximumWidth(date->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    add(0, QStringLiteral("DATA CADASTRO:"), date);
    ++row;
    auto* descriptionSearch = small("Command2", QStringLiteral("?"), searchTip);
    QComboBox* description = fields.combo(this, box::description, false);
    description->setMinimumWidth(description->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
    add(0, QStringLiteral("DESCRIÇÃO:"), description, {descriptionSearch});
    ++row;
    const QList<std::tuple<const char*, QString, QString, QString>> lists{
        {"Command8", box::unit, QStringLiteral("UNIDADE:"), QStringLiteral("CADASTRO DE UNIDADE")},
        {"Command13", box::brand, QStringLiteral("MARCA:"), QStringLiteral("CADASTRO DE MARCA")},
        {"Command24", box::designerLabel, QStringLiteral("GRIFE:"), QStringLiteral("CADASTRO DE GRIFE")},
        {"Command7", box::group, QStringLiteral("GRUPO:"), QStringLiteral("CADASTRO DE GRUPO")}};
    for (const auto& [button, name, caption, editorCaption] : lists) {
        auto* b = small(button, QStringLiteral("..."));
        // The caption travels on the button as a property, so code that holds only the button can
        // tell which editor it stands for.
        b->setProperty("editorCaption", editorCaption);   // the screen runs it as a command
        add(0, caption, fields.combo(this, name, true), {b});
        ++row;
    }
    add(0, QStringLiteral("FORNECEDOR:"), fields.combo(this, box::supplier, true));
    ++row;
    QComboBox* currency = fields.combo(this, box::currency, false);
    currency->addItems({QStringLiteral("REAL"), QStringLiteral("DÓLAR")});
    // Adding items to an empty combo selects the first one, so without this a blank form would
    // already say REAL. The current index still points at REAL afterwards: read the text, not the
    // index.
    currency->setEditText(QString());
    add(0, QStringLiteral("MOEDA:"), currency);
    ++row;
    add(0, QStringLiteral("LOCAL:"), fields.box(this, QStringLiteral("E24")));
    ++row;
    add(0, QStringLiteral("SIT. TRIBUTÁRIA:"), fields.box(this, esto::taxSituation));
    ++row;
    // A quantity, not a percentage: this maker is used because it keeps what was typed, where an
    // amount box would turn 5 into 5,00 on leaving.
    add(0, QStringLiteral("ESTOQUE MÍNIMO:"), fields.percentBox(this, box::minimum));
    ++row;
    add(0, QStringLiteral("ESTOQUE ATUAL.................."), fields.percentBox(this, box::stock));
    ++row;
    m_inTable = new QCheckBox(QStringLiteral("INCLUIR NA TABELA DE PREÇOS"), this);
    m_inTable->setObjectName(box::inPriceTable);
    // The check box comes from none of the FieldSet makers used above, so it is named and
    // registered by hand. It can be reached by field name as well as through inPriceTable and
    // setInPriceTable.
    fields.add(box::inPriceTable, m_inTable);
    // This is row 15, one below the last line of the price chain, and it covers both the caption
    // and the box column.
    grid->addWidget(m_inTable, row, 0, 1, 2);

    // The price chain, in the second column: amounts show two decimals, percentages as typed.
    row = 0;
    const QList<std::tuple<QString, QString, bool>> chainRows{
        {"E8", "VLR. CUSTO INICIAL.........", false},
        {"E11", "FRETE.............................", true},
        {"E12", "VALOR DO FRETE", false},
        {"E13", "ENCARGOS.........................", true},
        {"E14", "VALOR DOS ENCARGOS", false},
        {"E15", "IPI / ICMS.........................", true},
        {"E17", "COMISSÃO.......................", true},
        {"E19", "VLR. CUSTO FINAL........", false},
        {"e20", "MARGEM DE LUCRO.......", true},
        {"e21", "VALOR DO LUCRO", false},
        {"E22", "VLR. VENDA  - 1..................................", false},
        {"G1", "% SOBRE O CUSTO FINAL - 2", true},
        {"E18", "VLR. VENDA  - 2............", false},
        {"G2", "% SOBRE O CUSTO FINAL - 3", true},
        {"E10", "VLR. VENDA  - 3.............", false}};
    for (const auto& [name, caption, percent] : chainRows) {
        // The flag picks how a box behaves on leaving: E11 is flagged, so 2,5 stays 2,5, while E12
        // is an amount and 2,5 becomes 2,50.
        QLineEdit* b = percent ? fields.percentBox(this, name) : fields.amountBox(this, name);
        // Room for a price with the chain's four decimals ("12.345,6789").
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("000.000,0000")) + 16);
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,0000")) + 16);
        add(2, caption, b);
        ++row;
    }

    // Web-shop flag, photo, notes and details, in the third column.
    auto* right = new QGridLayout;
    right->setVerticalSpacing(3);
    QComboBox* site = fields.combo(this, box::site, false);
    site->addItems({QStringLiteral("SIM"), QStringLiteral("NÃO")});
    site->setEditText(QString());
    right->addWidget(new QLabel(QStringLiteral("VAI PARA O SITE?:"), this), 0, 0);
    right->addWidget(site, 0, 1);
    auto* photoButton = small("Command5", QStringLiteral("..."), QStringLiteral("Localiza foto"));
    auto* see = new QLabel(QStringLiteral("VER"), this);
    see->setObjectName(QStringLiteral("Label4"));
    see->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so its mouse events are watched in eventFilter, which
    // recognises the label by the object name set above.
    see->installEventFilter(this);
    auto* photoRow = new QHBoxLayout;
    photoRow->addWidget(fields.box(this, box::photo), 1);
    photoRow->addWidget(photoButton);
    photoRow->addWidget(see);
    right->addWidget(new QLabel(QStringLiteral("FOTO:"), this), 1, 0);
    right->addLayout(photoRow, 1, 1);
    m_photo = new ScaledPicture(this);
    m_photo->setObjectName(QStringLiteral("IMG1"));
    // The fixed size keeps the form still whatever picture arrives; ScaledPicture fits the picture
    // to this space.
    m_photo->setFixedSize(160, 120);
    m_photo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_photo->setFrameShape(QFrame::Box);
    right->addWidget(m_photo, 2, 1);
    right->addWidget(new QLabel(QStringLiteral("OBSERVAÇÕES:"), this), 3, 0, 1, 2);
    auto* notes = new QPlainTextEdit(this);
    notes->setObjectName(box::notes);
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next widget instead of writing a tab character into the notes.
    notes->setTabChangesFocus(true);
    ui::keepEnter(notes);
    // Four text lines and 10 pixels more: with a line spacing of 15 the box is 70 pixels high.
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 4 + 10);
    fields.add(box::notes, notes);
    right->addWidget(notes, 4, 0, 1, 2);
    right->addWidget(new QLabel(QStringLiteral("DETALHES DO PRODUTO:"), this), 5, 0, 1, 2);
    // This combo stays out of the FieldSet: it only feeds addDetail, and the product's details are
    // the lines of the grid below.
    m_detailName = new QComboBox(this);
    m_detailName->setObjectName(QStringLiteral("Combo1"));
    ui::comboTypeAhead(m_detailName);
    m_detailName->addItems(detailNames());
    m_detailName->setEditText(QString());
    auto* addDetailButton = commandButton(this, QStringLiteral("Command28"), QStringLiteral("< Lança"));
    cmd->wire(addDetailButton, [this] { addDetail(); });
    auto* detailRow = new QHBoxLayout;
    detailRow->addWidget(m_detailName, 1);
    detailRow->addWidget(addDetailButton);
    right->addLayout(detailRow, 6, 0, 1, 2);
    m_details = productGrid(this, QStringLiteral("Grid5"), {QStringLiteral("Detalhe")});
    m_details->horizontalHeader()->setStretchLastSection(true);
    // Takes the line out of the grid only. Nothing is stored here, so the removal shows in what
    // details returns from then on.
    connect(m_details, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { m_details->removeRow(r); });
    right->addWidget(m_details, 7, 0, 1, 2);
    right->setRowStretch(7, 1);
    // Columns 0 to 3 hold the caption and box pairs of the first two columns, so this block starts
    // at 4 and runs beside rows 0 to 14.
    grid->addLayout(right, 0, 4, row, 1);
    // Spare width is shared 3 to 2 between the identification boxes and the right-hand block; the
    // price boxes get no stretch and have a maximum width of their own.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(4, 2);
}

// Gives the lines in grid order, so what setDetails put in comes back in the same order, less the
// removed lines and with the added ones at the end. An empty grid gives an empty list.
QStringList ProductTab::details() const
{
    QStringList out;
    for (int r = 0; r < m_details->rowCount(); ++r) out << cell(m_details, r, 0);
    return out;
}

void ProductTab::setDetails(const QStringList& lines)
{
    // Emptied first, so the new lines replace those of the product shown before; an empty list
    // just clears the grid.
    m_details->setRowCount(0);
    for (const QString& d : lines) appendRow(m_details, {d});
}

void ProductTab::showPhoto(const QPixmap& pic) { m_photo->setPicture(pic); }

bool ProductTab::inPriceTable() const { return m_inTable->isChecked(); }
void ProductTab::setInPriceTable(bool on) { m_inTable->setChecked(on); }

// An empty name is ignored, and a name already in the grid is added again as a further line. The
// box is then blanked and focused, ready for the next detail.
void ProductTab::addDetail()
{
    const QString d = m_detailName->currentText();
    if (d.isEmpty()) return;
    appendRow(m_details, {d});
    m_detailName->setEditText(QString());
    m_detailName->setFocus();
}

// Turns the release of a mouse button on the photo label into viewPhoto and returns true, so the
// label does not handle that event further. Other events take the normal path.
bool ProductTab::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj->objectName() == QLatin1String("Label4") && ev->type() == QEvent::MouseButtonRelease) {
        emit viewPhoto();
        return true;
    }
    return QWidget::eventFilter(obj, ev);
}

} // namespace products
