/*
 * Two search dialogs that list stored documents and pass the number of a double-clicked row to
 * their opener through handBack(). In BusPedi the kind in Combo1 decides which fields show and
 * which headings the grid has; query() gathers the fields, search() sends them to openListing()
 * and feeds the result to the paged model and the total labels, and print() sends the same kind of
 * query with the listed rows to a report. busorca reads its listing in one go, by period or by
 * position. The opener has to call setHandBack() before a row is chosen, since without a callback
 * the number goes nowhere.
 */
#include "orders/ui/buspedi.h"
#include "common/fold.h"
#include "common/dates.h"

#include "common/report/report.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"
#include "orders/core/opening.h"
#include "registries/core/customer_search.h"
#include "registries/core/people.h"
#include "shell/core/company.h"
#include "shell/core/picklists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace orders {

namespace {

const QString kSearchCaption = QStringLiteral("Pesquisas");
const QString kBudgetSearchCaption = QStringLiteral("Busca - Orçamentos");
const QString kChooseKind = QStringLiteral("SELECIONE O TIPO E TECLE [ENTER]:");
const QString kChooseOption = QStringLiteral("SELECIONE A OPÇÃO :");
// Marks a supplier row of XX's list, which the customers' pages follow.
const QString kSupplierRow = QStringLiteral("\x1f" "S");

// The label belongs to owner, which deletes it. The font is changed on a copy and has to be set
// back to take effect.
QLabel* caption(QWidget* owner, const QString& text)
{
    auto* l = new QLabel(text, owner);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The period of a listing: an end that is no date is today, a start that is no date 01/01/2000;
// the fields show what was used.
void settlePeriod(ui::FieldSet& f, const QString& fromName, const QString& toName, QDate* from, QDate* to)
{
    *to = std::as_const(f).date(toName);
    // The assignment inside the call gives the caller the same date that the field shows. With
    // both fields blank the period becomes 01/01/2000 to today.
    if (!to->isValid()) f.setDate(toName, *to = dates::currentDate());
    *from = std::as_const(f).date(fromName);
    if (!from->isValid()) f.setDate(fromName, *from = QDate(2000, 1, 1));
}

// XX lists the supplier registry's names and then every customer's, a page at a time.
void fillSuppliersThenCustomers(QComboBox* box)
{
    // Read once and copied into both lambdas, so the row indexes used below keep pointing at the
    // same names even if the registry changes while the box is in use.
    const QStringList suppliers = registries::supplierNames();
    // The first lambda delivers up to n rows that follow the row "after", which is null for the
    // first page. The second finds the full name for a typed prefix.
    ui::pagedCombo(
        box,
        ui::showingFailure([suppliers](const QStringList* after, int n, QString* e) -> std::optional<QList<QStringList>> {
            QList<QStringList> out;
            // The second cell tells the two sources apart. A supplier row as the last one means
            // that suppliers may still be left; another row means the customers have begun.
            const bool inCustomers = after && after->value(1) != kSupplierRow;
            if (!inCustomers) {
                // The third cell is the supplier's index, from which the next page resumes. With
                // 120 suppliers and pages of 50, the third page starts after index 99, adds the 20
                // left and asks the customers for 30.
                for (int i = after ? after->value(2).toInt() + 1 : 0; i < suppliers.size() && out.size() < n; ++i)
                    out << QStringList{suppliers.at(i), kSupplierRow, QString::number(i)};
                // A page filled by suppliers alone ends here, before the customers are asked for
                // zero rows.
                if (out.size() == n) return out;
            }
            // The first customer page gets a null start even when "after" holds a supplier row,
            // because that row is no place in the customers' list.
            const auto page = registries::customerNamesPage(QStringLiteral("A1"), inCustomers ? after : nullptr,
                                                            n - int(out.size()), e);
            // A failed read gives up the whole page, including suppliers already gathered for it,
            // instead of delivering a short page.
            if (!page) return std::nullopt;
            out << *page;
            return out;
        }),
        [suppliers](const QString& prefix) {
            // Suppliers are tried first, in list order, so that the match agrees with the order of
            // the rows; the customers are read only when no supplier fits.
            for (const QString& s : suppliers)
                if (fold::startsWith(s, prefix)) return s;
            return registries::customerNameStartingWith(QStringLiteral("A1"), prefix);
        });
}

} // namespace

// Builds the fields, hides those that depend on the kind and then lets chooseKind() show what the
// first kind needs. chooseKind() uses the grid, the model and the captions, so it can run only
// after they exist.
BusPedi::BusPedi(QWidget* parent) : QDialog(parent)
{
    setObjectName(kOrderSearchScreen);
    setWindowTitle(kSearchCaption);
    auto* root = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    root->setMenuBar(bar);
    m_cmd.wire(bar->addAction(QStringLiteral(">Imprimir")), [this] { print(); });
    m_cmd.wire(bar->addAction(QStringLiteral(">Planilha")), [] { ui::openScreen(QStringLiteral("plani"), true); });
    m_cmd.wire(bar->addAction(QStringLiteral(">Volta")), [this] { close(); });

    auto* company = caption(this, shell::company().nome);
    m_f.add(company, QStringLiteral("NOME"));
    root->addWidget(company);

    auto* form = new QGridLayout;
    QStringList kinds;
    // The names go in the order of listings(), because kind() turns the box's index straight back
    // into a listing. Sorting this box would pair names with the wrong kinds.
    for (Listing l : listings()) kinds << listingName(l);
    auto* kindBox = m_f.combo(QStringLiteral("Combo1"), kChooseKind, false, kinds);
    ui::dropDownOnFocus(kindBox);
    auto* typeBox = m_f.combo(QStringLiteral("Combo2"), kChooseKind, false,
                              {QStringLiteral("ORD.COMPRA"), QStringLiteral("PEDIDO"), QStringLiteral("PROPOSTA")});
    typeBox->setCurrentText(QStringLiteral("PEDIDO"));
    form->addWidget(new QLabel(kChooseKind, this), 0, 0);
    form->addWidget(kindBox, 0, 1);
    form->addWidget(new QLabel(kChooseKind, this), 0, 2);
    form->addWidget(typeBox, 0, 3);

    auto* from = m_f.period(QStringLiteral("a2"), QStringLiteral("DATA INICIAL"), QStringLiteral("01/01/2000"));
    auto* to = m_f.date(QStringLiteral("A3"), QStringLiteral("DATA FINAL:"));
    // The screen opens on today alone, so a first search covers one day. The far start of
    // 01/01/2000 comes back through settlePeriod() when the start is left without a date.
    m_f.setDate(QStringLiteral("a2"), dates::currentDate());
    m_f.setDate(QStringLiteral("A3"), dates::currentDate());
    auto* period = new QHBoxLayout;
    period->addWidget(from);
    period->addWidget(new QLabel(QStringLiteral("DATA FINAL:"), this));
    period->addWidget(to);
    auto* searchButton = new QPushButton(QStringLiteral("< BUSCAR"), this);
    searchButton->setObjectName(QStringLiteral("Command1"));
    m_cmd.wire(searchButton, [this] { search(); });
    period->addWidget(searchButton);
    period->addStretch(1);
    form->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), this), 1, 0);
    form->addLayout(period, 1, 1, 1, 3);

    auto* position = m_f.combo(QStringLiteral("A1"), QStringLiteral("SELECIONE A POSIÇÃO E TECLE [ENTER]:"), true,
                               shell::pickList(kPositionsFile));
    // A filled combo box selects its first item by itself. Dropping the selection and the text
    // lets the screen open with no position chosen.
    position->setCurrentIndex(-1);
    position->clearEditText();
    form->addWidget(new QLabel(QStringLiteral("SELECIONE A POSIÇÃO E TECLE [ENTER]:"), this), 2, 0);
    form->addWidget(position, 2, 1);

    auto* seller = m_f.combo(QStringLiteral("A18"), kChooseOption, true, registries::sellerNames());
    seller->setCurrentIndex(-1);
    seller->clearEditText();
    ui::comboTypeAhead(seller);
    auto* party = m_f.combo(QStringLiteral("XX"), kChooseOption, true);
    // No items are given when this box is made, because its names arrive in pages; XXX beside it
    // takes the supplier names at once.
    fillSuppliersThenCustomers(party);
    auto* supplier = m_f.combo(QStringLiteral("XXX"), kChooseOption, false, registries::supplierNames());
    // The first caption stands before the cell that seller and party share, the second before the
    // supplier box, so chooseKind() switches the captions along with the boxes.
    m_option1 = new QLabel(kChooseOption, this);
    m_option2 = new QLabel(kChooseOption, this);
    auto* options = new QHBoxLayout;
    options->addWidget(seller, 1);
    options->addWidget(party, 1);
    form->addWidget(m_option1, 3, 0);
    form->addLayout(options, 3, 1);
    form->addWidget(m_option2, 3, 2);
    form->addWidget(supplier, 3, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    root->addLayout(form);

    root->addWidget(caption(this, QStringLiteral("PARA CONSULTAR UM PEDIDO, DE UM DUPLO CLIQUE SOBRE O MESMO.")));
    // These headings are provisional: chooseKind() replaces the model before the constructor ends.
    m_model = new ui::PagedModel(listingHeadings(Listing::General), this);
    m_grid = ui::pagedView(this, QStringLiteral("Grid1"), m_model);
    // Connected to the view and not to the model, so the double click keeps working after
    // chooseKind() swaps the model.
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { chosen(i.row()); });
    root->addWidget(m_grid, 1);

    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("NR.DOC.:"), this));
    // Adding the label to m_f lets search() and clearListing() write the total by its name.
    totals->addWidget(m_f.add(ui::totalLabel(this, QStringLiteral("NN"), 60, QStringLiteral("0")), QStringLiteral("NN")));
    m_quantityCaption = new QLabel(QStringLiteral("QUANT.PROD.:"), this);
    totals->addWidget(m_quantityCaption);
    totals->addWidget(m_f.add(ui::totalLabel(this, QStringLiteral("L2"), 80, QStringLiteral("0")), QStringLiteral("L2")));
    m_saleCaption = new QLabel(QStringLiteral("TL.VENDA"), this);
    totals->addWidget(m_saleCaption);
    totals->addWidget(m_f.add(ui::totalLabel(this, QStringLiteral("TL"), 120), QStringLiteral("TL")));
    m_resultCaption = new QLabel(QStringLiteral("TL.RESULTADO"), this);
    totals->addWidget(m_resultCaption);
    totals->addWidget(m_f.add(ui::totalLabel(this, QStringLiteral("TL1"), 120, QStringLiteral("0")), QStringLiteral("TL1")));
    totals->addStretch(1);
    root->addLayout(totals);

    // The kind's lists, totals and headings show once a kind that uses them is chosen.
    for (QWidget* w : QList<QWidget*>{seller, party, supplier, m_option1, m_option2, m_quantityCaption,
                                      findChild<QLabel*>(QStringLiteral("L2")), findChild<QLabel*>(QStringLiteral("TL1")),
                                      m_saleCaption, m_resultCaption})
        w->setVisible(false);
    // Set before the signal is connected, so that chooseKind() runs once, through the direct call
    // below.
    kindBox->setCurrentIndex(0);
    connect(kindBox, &QComboBox::currentIndexChanged, this, [this] { chooseKind(); });
    // The screen opens arranged for the kind it shows, so no total stands without its heading.
    chooseKind();
    ui::onLeave(position, [this] { positionLeft(); });

    ui::installFieldBehaviour(this);
    resize(1100, 640);
    ui::centreOnShow(this);
}

// Relies on Combo1 being filled in the order of listings(). With nothing selected the index is -1
// and the first listing is taken.
Listing BusPedi::kind() const
{
    const int i = m_f.comboBox(QStringLiteral("Combo1"))->currentIndex();
    return listings().value(i < 0 ? 0 : i);
}

// Nothing resets the widgets before the switch: a case changes just those it names, and the others
// stay as they were. That is why the last two cases hide boxes explicitly. A new kind must do the
// same for fields it doesn't want.
void BusPedi::chooseKind()
{
    const Listing k = kind();
    auto show = [this](const QString& name, bool on) { m_f.widget(name)->setVisible(on); };
    auto* quantity = findChild<QLabel*>(QStringLiteral("L2"));
    // The quantity and its caption go together, so that neither shows without the other.
    const auto showQuantity = [&](bool on) {
        quantity->setVisible(on);
        m_quantityCaption->setVisible(on);
    };
    switch (k) {
    case Listing::General:
        showQuantity(true);
        m_saleCaption->setVisible(true);
        break;
    case Listing::Products:
        showQuantity(true);
        findChild<QLabel*>(QStringLiteral("TL"))->setVisible(true);
        findChild<QLabel*>(QStringLiteral("TL1"))->setVisible(true);
        m_saleCaption->setVisible(true);
        m_resultCaption->setVisible(true);
        break;
    case Listing::BySeller:
        show(QStringLiteral("A18"), true);
        m_option1->setVisible(true);
        showQuantity(false);
        break;
    case Listing::ProductsBySeller:
        showQuantity(true);
        show(QStringLiteral("A18"), true);
        m_option1->setVisible(true);
        break;
    case Listing::BySupplier:
        show(QStringLiteral("XX"), true);
        m_option1->setVisible(true);
        findChild<QLabel*>(QStringLiteral("TL"))->setVisible(true);
        m_saleCaption->setVisible(true);
        showQuantity(false);
        m_f.widget(QStringLiteral("XX"))->setFocus();
        break;
    // One arrangement serves both kinds because XX lists suppliers as well as customers.
    case Listing::ProductsBySupplier:
    case Listing::ProductsByCustomer:
        showQuantity(true);
        show(QStringLiteral("XX"), true);
        m_option1->setVisible(true);
        break;
    case Listing::SellerSupplier:
        show(QStringLiteral("A18"), true);
        m_option1->setVisible(true);
        m_option2->setVisible(true);
        show(QStringLiteral("XXX"), true);
        show(QStringLiteral("XX"), false);
        showQuantity(false);
        break;
    case Listing::PositionSupplier:
        show(QStringLiteral("XXX"), true);
        m_option2->setVisible(true);
        show(QStringLiteral("A18"), false);
        show(QStringLiteral("XX"), false);
        m_option1->setVisible(false);
        showQuantity(false);
        break;
    }
    // Headings belong to the model, so a new kind gets a new, empty one. The view is moved to it
    // before the old one is deleted, and m_model must follow, as the search, the print and the
    // double click go through that pointer.
    auto* model = new ui::PagedModel(listingHeadings(k), this);
    m_grid->setModel(model);
    delete m_model;
    m_model = model;
}

// Empties the rows, the document count and the sale total. The quantity is reset by search()
// itself.
void BusPedi::clearListing()
{
    m_model->clear();
    m_f.setText(QStringLiteral("NN"), QStringLiteral("0"));
    m_f.setText(QStringLiteral("TL"), QStringLiteral("0,00"));
}

void BusPedi::positionLeft()
{
    // A position that was filled in waits for the search button; just a blank one goes on to
    // refresh the list.
    if (!m_f.text(QStringLiteral("A1")).isEmpty()) return;
    clearListing();
    const Listing k = kind();
    const bool again = k == Listing::General || k == Listing::Products || k == Listing::BySeller ||
                       k == Listing::ProductsBySeller;
    // Both dates must be valid already, because query() would otherwise fill in defaults and list
    // a period nobody entered.
    if (again && std::as_const(m_f).date(QStringLiteral("a2")).isValid() && std::as_const(m_f).date(QStringLiteral("A3")).isValid()) search();
}

// Gathering the query can change the screen, since settlePeriod() writes missing dates into the
// fields. Hidden boxes are read too, so q.kind has to decide which of the values count.
ListingQuery BusPedi::query()
{
    ListingQuery q;
    q.kind = kind();
    q.type = m_f.text(QStringLiteral("Combo2"));
    settlePeriod(m_f, QStringLiteral("a2"), QStringLiteral("A3"), &q.from, &q.to);
    q.position = m_f.text(QStringLiteral("A1"));
    q.seller = m_f.text(QStringLiteral("A18"));
    q.party = m_f.text(QStringLiteral("XX"));
    q.supplier = m_f.text(QStringLiteral("XXX"));
    return q;
}

void BusPedi::search()
{
    m_f.setText(QStringLiteral("L2"), QStringLiteral("0"));
    // Cleared before the read, so that a failed or refused search leaves an empty list and not the
    // rows of the previous one.
    clearListing();
    const ListingQuery q = query();
    db::Read<ListingPages> r;
    {
        // The inner block ends the busy cursor before a message can open.
        ui::BusyCursor busy;
        r = openListing(q);
    }
    if (!ui::said(r, windowTitle())) return;
    // The listing was refused for want of a field. missingField must be a name that m_f knows,
    // since its widget is used at once to take the focus.
    if (!r->missing.isEmpty()) {
        ui::prompter().message(r->missing, ui::Icon::Information, windowTitle());
        m_f.widget(r->missingField)->setFocus();
        return;
    }
    // The model gets a source of pages, not the rows themselves. The count and totals below
    // therefore come from the result: NN may say 340 while the grid holds far fewer rows.
    m_model->reset(ui::showingFailure(r->rows));
    m_f.setText(QStringLiteral("NN"), QString::number(r->count));
    m_f.setText(QStringLiteral("L2"), r->quantity);
    m_f.setText(QStringLiteral("TL"), r->total);
    // The other kinds leave the result total untouched.
    if (q.kind == Listing::Products) m_f.setText(QStringLiteral("TL1"), r->result);
}

// Although const, this loads the remaining pages into the model that the grid shows, so the grid
// grows as well and a long listing takes time here.
QList<QStringList> BusPedi::gridRows() const
{
    // The print holds every row listed, not only the pages shown so far.
    while (m_model->canFetchMore({})) m_model->fetchMore({});
    QList<QStringList> rows;
    for (int i = 0; i < m_model->rowCount(); ++i) rows << m_model->row(i);
    return rows;
}

void BusPedi::print()
{
    // Read from the fields as they stand at printing, while the rows come from the grid.
    const ListingQuery q = query();
    db::Read<ListingPrint> filled;
    {
        ui::BusyCursor busy;
        filled = fillListingPrint(q, m_f.text(QStringLiteral("NOME")), gridRows());
    }
    // An empty layout means there is nothing to run, and the print ends without a further message.
    if (!ui::said(filled, windowTitle()) || filled->layout.isEmpty()) return;
    report::Request r;
    r.layout = filled->layout;
    r.file = kSearchPrintFile;
    r.table = kSearchPrintTable;
    r.title = windowTitle();
    const db::Result ran = report::run(r);
    // A report that ran says nothing; a failure alone is shown.
    if (!ran.ok) ui::prompter().message(ran.message, ui::Icon::Critical, windowTitle());
}

void BusPedi::chosen(int row)
{
    // Rows of the other kinds hand nothing back, so a double click on them has no effect.
    if (kind() != Listing::General || row < 0 || row >= m_model->rowCount()) return;
    // Column 2, counted from 0, has to stay the document number in the General listing. The opener
    // gets it before the dialog closes.
    handBack(m_model->cell(row, 2));
    close();
}

// ---- busorca

busorca::busorca(QWidget* parent) : QDialog(parent)
{
    setObjectName(kBudgetSearchScreen);
    setWindowTitle(kBudgetSearchCaption);
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    auto* from = m_f.period(QStringLiteral("A1"), QStringLiteral("DATA INICIAL"));
    auto* to = m_f.period(QStringLiteral("a2"), QStringLiteral("DATA FINAL:"));
    // Both ends start at today, so the first search by period covers a single day.
    m_f.setDate(QStringLiteral("A1"), dates::currentDate());
    m_f.setDate(QStringLiteral("a2"), dates::currentDate());
    auto* byPeriod = new QPushButton(QStringLiteral("< BUSCA"), this);
    byPeriod->setObjectName(QStringLiteral("Command1"));
    m_cmd.wire(byPeriod, [this] { list(false); });
    form->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), this), 0, 0);
    form->addWidget(from, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("DATA FINAL:"), this), 0, 2);
    form->addWidget(to, 0, 3);
    form->addWidget(byPeriod, 0, 4);
    // Kept because its size picks the initial selection: five positions select index 4, and an
    // empty list gives -1, which selects none.
    const QStringList positions = shell::pickList(kPositionsFile);
    auto* position = m_f.combo(QStringLiteral("A22"), QStringLiteral("POSIÇÃO DO ORÇAMENTO:"), true, positions);
    // The list ends up showing the last position of its order.
    position->setCurrentIndex(int(positions.size()) - 1);
    auto* byPosition = new QPushButton(QStringLiteral("< BUSCA"), this);
    byPosition->setObjectName(QStringLiteral("Command2"));
    m_cmd.wire(byPosition, [this] { list(true); });
    form->addWidget(new QLabel(QStringLiteral("POSIÇÃO DO ORÇAMENTO:"), this), 1, 0);
    form->addWidget(position, 1, 1, 1, 3);
    form->addWidget(byPosition, 1, 4);
    form->setColumnStretch(5, 1);
    root->addLayout(form);
    root->addWidget(caption(this, QStringLiteral("PARA VER O ORÇAMENTO DE UM DUPLO CLIQUE SOBRE O MESMO")));
    // chosen() takes the number from column 1 and the amount in column 3 is aligned right, so
    // moving a heading means changing both.
    m_model = new ui::PagedModel({QStringLiteral("DATA"), QStringLiteral("NR.ORÇ."), QStringLiteral("CLIENTE"), QStringLiteral("VALOR")}, this);
    m_model->setRightAligned({3});
    auto* grid = ui::pagedView(this, QStringLiteral("Grid1"), m_model);
    connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { chosen(i.row()); });
    root->addWidget(grid, 1);
    auto* back = new QHBoxLayout;
    back->addStretch(1);
    auto* volta = new QPushButton(QStringLiteral("Volta"), this);
    volta->setObjectName(QStringLiteral("Command5"));
    m_cmd.wire(volta, [this] { close(); });
    back->addWidget(volta);
    root->addLayout(back);
    ui::installFieldBehaviour(this);
    resize(760, 520);
    ui::centreOnShow(this);
}

void busorca::list(bool byPosition)
{
    // Emptied first, so a failed read doesn't leave the former rows under the new criteria.
    m_model->clear();
    const QString position = m_f.text(QStringLiteral("A22"));
    // A null position asks for the period alone. The pointer is to a local string, valid just for
    // this call. The dates go as the fields give them, with no defaults filled in.
    const auto r = budgetListing(std::as_const(m_f).date(QStringLiteral("A1")), std::as_const(m_f).date(QStringLiteral("a2")), byPosition ? &position : nullptr);
    if (!ui::said(r, windowTitle())) return;
    // The whole result is set at once, unlike the paged order search.
    m_model->setRows(r.value);
}

void busorca::chosen(int row)
{
    if (row < 0 || row >= m_model->rowCount()) return;
    handBack(m_model->cell(row, 1));
    close();
}

} // namespace orders
