/*
 * Runs the service invoice screen, whose boxes are named A1 to A70 like the keys of the invoice
 * map, so values pass between store and screen by name. A5 holds the number under which an invoice
 * is read, saved and printed. Two pieces of state decide what a save or a deletion means:
 * m_proposal, the number offered for a new invoice, and m_doc, the snapshot of the one loaded.
 * Loading or saving empties m_proposal, while starting anew sets it and clears m_doc. A small
 * chooser window at the end opens the screen.
 */
#include "documents/ui/nfser2.h"

#include "common/dates.h"
#include "common/report/report.h"
#include "common/ui/forms.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"
#include "documents/core/serviceinvoice.h"
#include "registries/core/customer_search.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace documents {

namespace {

// field(6) gives "A6", the one name used for the widget in m_f, for the key in the invoice map
// and, with A5, for the column in the print formula.
QString field(int n) { return QStringLiteral("A%1").arg(n); }

// A caption above its field.
void place(QGridLayout* g, int row, int col, const QString& caption, QWidget* w, int span = 1)
{
    // A captioned field takes two grid rows, so callers step by two: a block placed at row 4 fills
    // rows 4 and 5, and the next one starts at 6.
    auto* l = new QLabel(caption);
    l->setBuddy(w);
    g->addWidget(l, row, col, 1, span);
    g->addWidget(w, row + 1, col, 1, span);
}

} // namespace

// The order here matters. The pages create the widgets that the Enter order then looks up by name,
// and m_list exists only once firstPage has run. The opening values come last, when all boxes are
// there to receive them.
nfser2::nfser2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Nota Fiscal de Serviço"));
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    outer->setMenuBar(menu);
    // The object name is set apart from the caption, so the caption can change without changing
    // how the action is found. The lambda borrows menu by reference, which is fine because it is
    // used only inside this constructor.
    const auto word = [&](const char* name, const QString& caption, std::function<void()> handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        m_cmd.wire(a, std::move(handler));
    };
    word("mnuGrava", QStringLiteral(">&Grava"), [this] { save(); });
    word("mnuNovo", QStringLiteral(">&Novo"), [this] { novo(); });
    word("mnuExclui", QStringLiteral(">&Exclui"), [this] { remove(); });
    word("mnuImprime", QStringLiteral(">&Imprime"), [this] { print(); });
    word("mnuVolta", QStringLiteral(">&Volta"), [this] { close(); });

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(m_tabs);
    m_tabs->addTab(firstPage(), QStringLiteral("Parte 1"));
    m_tabs->addTab(secondPage(), QStringLiteral("Parte 2"));

    // The number, date and position, which the screen fills itself, come last. Enter brings up
    // the page of the next field, so the service lines follow A15 and A5 follows A70.
    QList<QWidget*> order{m_f.widget(field(1)), m_f.widget(field(2))};
    for (int i = 6; i <= 15; ++i) order << m_f.widget(field(i));
    // The service lines are stored column by column, eight fields to a column, but Enter walks
    // them row by row: A16, A24, A32, A40, A48, then A17, A25 and so on up to A55.
    for (int line = 0; line < 8; ++line)
        for (int first : {16, 24, 32, 40, 48}) order << m_f.widget(field(first + line));
    for (int i = 56; i <= 70; ++i) order << m_f.widget(field(i));
    order << m_f.widget(field(5)) << m_f.widget(field(4)) << m_f.widget(field(3)) << m_list;
    ui::installFieldBehaviour(this);
    ui::setEnterOrder(this, order);
    ui::enterTurnsPages(m_tabs);

    // Opening: a new invoice, its number proposed, the list newest first, every customer offered.
    const ServiceInvoice blank = newServiceInvoice(dates::currentDate());
    // The blank invoice goes in before the number is proposed, so the proposal has the last word
    // in A5. novo works in the opposite order and therefore takes A5 out of the blank first.
    showInvoice(blank);
    proposeNumber();
    fillList(true);
    ui::pagedCombo(m_f.comboBox(field(6)), ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                   }),
                   [](const QString& prefix) { return registries::customerNameStartingWith(QStringLiteral("A1"), prefix); });
    // Emptied after the names are attached, so the screen opens with no company chosen and leaving
    // the box at once looks nothing up.
    m_f.setText(field(6), QString());
    resize(1000, 640);
    ui::centreOnShow(this);
}

QWidget* nfser2::firstPage()
{
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    place(g, 0, 0, QStringLiteral("NATUREZA DA OPERAÇÃO"), m_f.line(field(1), QStringLiteral("NATUREZA DA OPERAÇÃO")), 3);
    place(g, 0, 3, QStringLiteral("PREST. DE SERVIÇOS DE"), m_f.line(field(2), QStringLiteral("PREST. DE SERVIÇOS DE")), 3);
    place(g, 0, 6, QStringLiteral("POSIÇÃO:"), m_f.combo(field(3), QStringLiteral("POSIÇÃO"), false, {kIssued, kCancelled}));
    // A date left that is no date becomes today, as a new invoice starts.
    place(g, 0, 7, QStringLiteral("DATA"), m_f.period(field(4), QStringLiteral("DATA")));
    QLineEdit* number = m_f.line(field(5), QStringLiteral("NÚMERO"));
    // Digits only, of any length, and an empty box is accepted too. The number is brought to its
    // stored form later by invoiceNumberText, in busca, save, remove and print.
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), number));
    place(g, 0, 8, QStringLiteral("NÚMERO"), number);
    auto* search = new QPushButton(QStringLiteral("< BUSCA"));
    search->setObjectName(QStringLiteral("Command1"));
    m_cmd.wire(search, [this] { busca(); });
    m_doc.showOn(this, number, [this] { busca(); });
    g->addWidget(search, 1, 9);

    auto* company = m_f.combo(field(6), QStringLiteral("EMPRESA"));
    ui::onLeave(company, [this] { customerLeft(); });
    place(g, 2, 0, QStringLiteral("EMPRESA:"), company, 10);

    place(g, 4, 0, QStringLiteral("ENDEREÇO"), m_f.line(field(7), QStringLiteral("ENDEREÇO")), 4);
    place(g, 4, 4, QStringLiteral("BAIRRO"), m_f.line(field(8), QStringLiteral("BAIRRO")), 2);
    place(g, 4, 6, QStringLiteral("MUNICÍPIO"), m_f.line(field(9), QStringLiteral("MUNICÍPIO")), 2);
    place(g, 4, 8, QStringLiteral("U.F."), m_f.line(field(10), QStringLiteral("U.F.")));
    QLineEdit* cep = m_f.line(field(11), QStringLiteral("CEP"));
    ui::cepBox(cep);
    place(g, 4, 9, QStringLiteral("CEP"), cep);
    place(g, 6, 0, QStringLiteral("ENDEREÇO COBRANÇA"), m_f.line(field(12), QStringLiteral("ENDEREÇO COBRANÇA")), 4);
    QLineEdit* cnpj = m_f.line(field(13), QStringLiteral("C.N.P.J."));
    ui::fitWidthTo(cnpj, QStringLiteral("00.000.000/0000-00"));
    place(g, 6, 4, QStringLiteral("C.N.P.J."), cnpj, 2);
    place(g, 6, 6, QStringLiteral("I.EST."), m_f.line(field(14), QStringLiteral("I.EST.")), 2);
    place(g, 6, 8, QStringLiteral("I.COM. NR."), m_f.line(field(15), QStringLiteral("I.COM. NR.")), 2);

    auto* title = new QLabel(QStringLiteral("RELAÇÃO DE NOTAS EMITIDAS"));
    title->setAlignment(Qt::AlignCenter);
    g->addWidget(title, 8, 0, 1, 10);
    // The code below relies on this column order: 0 is the number a double click reads back, 2 is
    // the customer, which takes the spare width, and 3 is the value, aligned right.
    m_model = new ui::PagedModel({QStringLiteral("NR."), QStringLiteral("DATA"), QStringLiteral("CLIENTE"),
                                  QStringLiteral("VALOR"), QStringLiteral("POSIÇÃO")},
                                 this);
    m_model->setRightAligned({3});
    m_list = new QTableView;
    m_list->setObjectName(QStringLiteral("Grid1"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    ui::stripeGrid(m_list);
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // The row's number is written to A5 and then loaded by busca, so a double click follows
        // the same path as a typed number. The index is captured by value because the handler
        // receives it only by reference.
        m_cmd.run([this, i] {
            m_f.setText(field(5), m_model->cell(i.row(), 0));
            busca();
        });
    });
    g->addWidget(m_list, 9, 0, 1, 10);
    g->setRowStretch(9, 1);
    for (int c = 0; c < 10; ++c) g->setColumnStretch(c, 1);
    return page;
}

QWidget* nfser2::secondPage()
{
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    const QStringList titles{QStringLiteral("UNID"), QStringLiteral("QUANT"), QStringLiteral("DESCRIÇÃO DOS SERVIÇOS"),
                             QStringLiteral("UNITÁRIO"), QStringLiteral("TOTAL")};
    // Start column and width of each heading, shared with the boxes below. The widths 1, 1, 4, 2
    // and 2 fill the ten grid columns, and each start is the sum of the widths before it.
    const int columns[] = {0, 1, 2, 6, 8};
    const int spans[] = {1, 1, 4, 2, 2};
    for (int c = 0; c < 5; ++c) g->addWidget(new QLabel(titles[c]), 0, columns[c], 1, spans[c]);
    for (int line = 0; line < 8; ++line) {
        const QString n = QString::number(line + 1);
        // First field of each column; adding the line index gives the box. The third line (index
        // 2) is A18, A26, A34, A42 and A50. Only the last two columns, A40 to A55, are decimal
        // boxes; unit, quantity and description are plain text.
        const int firsts[] = {16, 24, 32, 40, 48};
        for (int c = 0; c < 5; ++c) {
            const QString name = field(firsts[c] + line);
            const QString caption = titles[c] + QStringLiteral(" (linha ") + n + QLatin1Char(')');
            QLineEdit* box = c >= 3 ? m_f.decimal(name, caption) : m_f.line(name, caption);
            if (c >= 3) ui::setEmptyText(box, QString());  // a blank line stays blank
            g->addWidget(box, line + 1, columns[c], 1, spans[c]);
        }
    }
    // Row 0 has the headings and rows 1 to 8 the service lines, so 9 is the first free row.
    int row = 9;
    place(g, row, 0, QStringLiteral("ALÍQUOTA"), m_f.line(field(56), QStringLiteral("ALÍQUOTA")), 2);
    QLineEdit* value = m_f.decimal(field(57), QStringLiteral("VALOR"));
    ui::setEmptyText(value, QString());
    place(g, row, 2, QStringLiteral("VALOR"), value, 2);
    auto* sum = new QPushButton(QStringLiteral("SOMAR >"));
    sum->setObjectName(QStringLiteral("Command2"));
    m_cmd.wire(sum, [this] { somar(); });
    g->addWidget(sum, row + 1, 5);
    place(g, row, 6, QStringLiteral("VL. DA NOTA"), m_f.decimal(field(58), QStringLiteral("VL. DA NOTA")), 2);
    row += 2;
    place(g, row, 0, QStringLiteral("TRANSPOTADOR"), m_f.line(field(59), QStringLiteral("TRANSPOTADOR")), 6);
    place(g, row, 6, QStringLiteral("PLACA"), m_f.line(field(60), QStringLiteral("PLACA")), 2);
    row += 2;
    place(g, row, 0, QStringLiteral("ENDEREÇO"), m_f.line(field(61), QStringLiteral("ENDEREÇO")), 4);
    place(g, row, 4, QStringLiteral("MUNÍCIPIO"), m_f.line(field(62), QStringLiteral("MUNÍCIPIO")), 3);
    place(g, row, 7, QStringLiteral("ESTADO"), m_f.line(field(63), QStringLiteral("ESTADO")));
    row += 2;
    const QStringList volumes{QStringLiteral("MARCA"), QStringLiteral("NÚMERO"), QStringLiteral("QUANTID."),
                              QStringLiteral("ESPÉCIE"), QStringLiteral("PESO BRUTO"), QStringLiteral("P.LÍQUIDO")};
    // The first box spans columns 0 to 2 and the others take one column each from 3 on: i = 1
    // lands in column 3 and i = 5 in column 7. The fields are A64 to A69.
    for (int i = 0; i < 6; ++i)
        place(g, row, i == 0 ? 0 : i + 2, volumes[i], m_f.line(field(64 + i), volumes[i]), i == 0 ? 3 : 1);
    row += 2;
    place(g, row, 0, QStringLiteral("OBSERVAÇÕES"), m_f.line(field(70), QStringLiteral("OBSERVAÇÕES")), 10);
    // By now row is 17 and the remarks fill 17 and 18, so the spare height goes to the empty row
    // 19 instead of spreading the boxes apart.
    g->setRowStretch(row + 2, 1);
    for (int c = 0; c < 10; ++c) g->setColumnStretch(c, 1);
    return page;
}

// The offer is kept beside the box so that save can tell whether A5 still holds it. It reserves
// nothing: the number can be taken before the save, which is why save compares the key it gets
// back.
void nfser2::proposeNumber()
{
    m_proposal = proposedServiceInvoiceNumber();
    m_f.setText(field(5), m_proposal);
}

void nfser2::fillList(bool newestFirst)
{
    // The model fetches rows page by page through this function after fillList has returned, so
    // newestFirst has to be captured by value.
    m_model->reset(ui::showingFailure([newestFirst](const QStringList* after, int n, QString* e) {
        return serviceInvoicePage(newestFirst, after, n, e);
    }));
}

// Writes only the fields present in the map; a field that is missing keeps what it shows. novo
// depends on this to keep the proposed number.
void nfser2::showInvoice(const QMap<QString, QString>& invoice)
{
    for (auto it = invoice.cbegin(); it != invoice.cend(); ++it) {
        if (it.key() == field(3)) {
            auto* position = m_f.comboBox(field(3));
            // An unknown text gives index -1, which leaves the position box without a choice. An
            // empty position stays that way, while any other text is added to the list below and
            // selected. An added entry remains in the list for the invoices shown afterwards.
            position->setCurrentIndex(position->findText(it.value()));
            if (position->currentIndex() < 0 && !it.value().isEmpty()) {
                // A position stored by another program: shown as it is.
                position->addItem(it.value());
                position->setCurrentIndex(position->count() - 1);
            }
        } else {
            m_f.setText(it.key(), it.value());
        }
    }
}

// Starts a new invoice: with m_doc cleared and a fresh m_proposal, the next save counts as a new
// one. The first page comes up before the focus is set, because A1 lies on it.
void nfser2::novo()
{
    fillList(false);
    proposeNumber();
    ServiceInvoice blank = newServiceInvoice(dates::currentDate());
    // Without this, showInvoice could write over the number just proposed.
    blank.remove(field(5));
    showInvoice(blank);
    m_doc.clear();
    m_tabs->setCurrentIndex(0);
    m_f.widget(field(1))->setFocus();
}

// Loads the invoice numbered in A5, first rewriting the box in the stored form of the number. An
// empty number, a failed read or a number not stored returns early, leaving m_doc, m_proposal and
// the other fields as they were.
void nfser2::busca()
{
    const QString number = invoiceNumberText(m_f.text(field(5)));
    m_f.setText(field(5), number);
    if (number.isEmpty()) return;
    const auto r = readServiceInvoice(number);
    if (!ui::said(r, windowTitle())) return;
    if (!r.value) return;  // not stored: nothing changes
    showInvoice(r.value->invoice);
    // The number now belongs to a stored invoice and is no longer an offer, so save will not treat
    // it as a proposed one.
    m_proposal.clear();
    m_doc.loaded(r.value->snapshot, number + QStringLiteral(" - ") + r.value->invoice.value(field(6)));
}

// Fills in the address fields from the customer's record. A blank or unknown company returns
// before anything is written, so an address typed by hand stays; a known one replaces it.
void nfser2::customerLeft()
{
    const QString name = m_f.text(field(6));
    if (name.trimmed().isEmpty()) return;
    const auto r = customerAddressBlock(name);
    if (!ui::said(r, windowTitle())) return;
    if (!r.value) return;
    for (auto it = r.value->cbegin(); it != r.value->cend(); ++it) m_f.setText(it.key(), it.value());
}

// Adds up the line totals into A58. The texts are gathered in the order of serviceLineTotalFields,
// so the index of an invalid one leads straight back to its box; A58 then keeps its old value.
void nfser2::somar()
{
    QStringList totals;
    for (const QString& f : serviceLineTotalFields()) totals << m_f.text(f);
    const InvoiceSum s = sumLineTotals(totals);
    if (s.invalid >= 0) {
        QWidget* box = m_f.widget(serviceLineTotalFields().at(s.invalid));
        // The page is turned first, since a box on a hidden page could not show the focus.
        m_tabs->setCurrentIndex(1);
        ui::refuseValue(box);
        return;
    }
    m_f.setText(field(58), s.total.toString());
    // A line total of nothing (typed 0, shown 0,00) is emptied, so blank lines stay blank.
    for (const QString& f : serviceLineTotalFields()) {
        const auto v = Money::parse(m_f.text(f).trimmed());
        if (!m_f.text(f).trimmed().isEmpty() && v && v->isZero()) m_f.setText(f, QString());
    }
}

// Checks, writes, then reads the invoice back so that the screen holds a snapshot of what is now
// stored. Any refusal on the way returns with m_proposal and m_doc untouched, so the user can
// correct the form and save again.
void nfser2::save()
{
    if (m_f.text(field(6)).trimmed().isEmpty()) {
        ui::prompter().message(kCompanyRequired);
        m_tabs->setCurrentIndex(0);
        m_f.widget(field(6))->setFocus();
        return;
    }
    ui::Reading read;
    ServiceInvoice form;
    for (const QString& f : serviceInvoiceFields()) {
        form[f] = m_f.text(f);
        // Blank amounts are skipped and stored blank; only a text that is there has to read as
        // money.
        if (isServiceInvoiceAmount(f) && !form[f].trimmed().isEmpty()) {
            // The decimal boxes of this screen are all built by secondPage, hence page index 1
            // below.
            QLineEdit* box = m_f.box(f);
            // A refusal puts the focus in the box: its page comes up then, and only then.
            if (!ui::readMoney(box)) m_tabs->setCurrentIndex(1);
            read.money(box);
            if (!read) return;
        }
    }
    const QString number = invoiceNumberText(form.value(field(5)));
    // Offered 120, A5 still 120 and nothing loaded: proposed is true, and the save may come back
    // with another key, such as 121. With 95 typed over the offer it is false, and no notice about
    // a taken number follows.
    const bool proposed = !m_proposal.isEmpty() && number == m_proposal && !m_doc.has();
    db::WriteOutcome out;
    const QDate today = dates::currentDate();
    if (!ui::saveChecked([&](bool overwrite) { return saveServiceInvoice(form, proposed, m_doc.snapshot(), overwrite, today); },
                         windowTitle(), &out))
        return;
    // Must come before m_proposal is cleared, as both the test and the notice use it.
    if (proposed && out.key != m_proposal) ui::prompter().message(numberTakenNotice(m_proposal, out.key));
    m_proposal.clear();
    m_f.setText(field(5), out.key);
    // The date is shown as stored, and the fresh snapshot lets a second save or a deletion start
    // from this write instead of the state before it.
    const auto stored = readServiceInvoice(out.key);
    if (stored.ok() && stored.value) {
        m_f.setText(field(4), stored.value->invoice.value(field(4)));
        m_doc.loaded(stored.value->snapshot, out.key + QStringLiteral(" - ") + form.value(field(6)));
    } else {
        // The write succeeded but could not be read back. An older snapshot would no longer match
        // the store, so none is kept.
        m_doc.clear();
    }
    ui::prompter().message(QStringLiteral("Operação realizada com sucesso."));
}

void nfser2::remove()
{
    const QString number = invoiceNumberText(m_f.text(field(5)));
    if (!m_doc.has()) {
        // A new invoice: nothing stored to delete, the screen is cleared as Novo does.
        if (ui::prompter().yesNo(QStringLiteral("Confirma exclusão?"), windowTitle()) != ui::Answer::Yes) return;
        novo();
        return;
    }
    if (!m_doc.ready(number, {}, {}, windowTitle())) return;
    if (!ui::confirmDeletion(m_doc.caption(), windowTitle())) return;
    // Deletes by the snapshot, not by the text in A5. The snapshot exists here because has() was
    // checked above, and the screen is cleared only once the deletion has succeeded.
    if (!ui::actChecked([this] { return deleteServiceInvoice(*m_doc.snapshot()); }, windowTitle())) return;
    novo();
}

void nfser2::print()
{
    // The invoice stored under the number shown: what has not been saved is not printed, and the
    // screen stays as it is.
    const QString number = invoiceNumberText(m_f.text(field(5)));
    if (number.isEmpty()) {
        ui::prompter().message(ui::kNothingLoaded, ui::Icon::Information, windowTitle());
        return;
    }
    if (!ui::storedToPrint(readServiceInvoice(number), number, windowTitle())) return;
    report::choosePagePrinter();
    report::Request r;
    r.layout = QStringLiteral("SERVI2");
    r.file = kServiceInvoiceFile;
    r.table = kServiceInvoiceTable;
    // The report reads the stored table itself, and this formula narrows it to the record whose A5
    // equals the number; nothing typed on the screen is passed on apart from the number.
    r.formula = report::equalityFormula(kServiceInvoiceTable, field(5), number);
    r.output = report::Output::Preview;
    r.title = windowTitle();
    const db::Result done = report::run(r);
    if (!done.ok) ui::prompter().message(done.message, ui::Icon::Critical);
}

modnf::modnf(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Menu Modelos"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Marque a opção desejada e clique em avançar:")));
    QList<QRadioButton*> options;
    // The captions hold accented letters in UTF-8, so they go through fromUtf8 below and not
    // fromLatin1.
    const char* captions[] = {"01> NOTA DE SERVIÇO MOD.1", "02> NOTA DE SERVIÇO MOD.2", "03> NOTA DE SERVIÇO MOD.3"};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(captions[i]));
        o->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        lay->addWidget(o);
        options << o;
    }
    auto* row = new QHBoxLayout;
    auto* next = new QPushButton(QStringLiteral("&AVANÇAR >>"));
    next->setObjectName(QStringLiteral("Command1"));
    auto* back = new QPushButton;
    back->setObjectName(QStringLiteral("Command2"));
    back->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    back->setToolTip(QStringLiteral("Volta"));
    row->addStretch(1);
    row->addWidget(next);
    row->addWidget(back);
    lay->addLayout(row);
    // The system has one service invoice model: each option opens it.
    ui::commandsOf(this).wire(next, [options, this] {
        // The buttons share one parent, so Qt lets at most one be checked. With none checked the
        // loop ends and the window simply stays open.
        for (QRadioButton* o : options)
            if (o->isChecked()) {
                ui::openScreen(QStringLiteral("nfser2"), true, this);
                return;
            }
    });
    ui::commandsOf(this).wire(back, [this] { close(); });
    ui::installFieldBehaviour(this);
    ui::centreOnShow(this);
}

} // namespace documents
