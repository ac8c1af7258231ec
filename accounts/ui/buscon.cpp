#include "accounts/ui/buscon.h"

#include "accounts/screens.h"
#include "accounts/ui/accountlist.h"
#include "accounts/ui/accreports.h"
#include "accounts/ui/bxx.h"
#include "accounts/ui/conbx.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/ui/commands.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <type_traits>

namespace accounts {

namespace {

const QString kCaption = QStringLiteral("Busca - Contas");
const QString kPayables = QStringLiteral("CONTAS A PAGAR");
const QString kReceivables = QStringLiteral("CONTAS A RECEBER");
const QString kFirstDay = QStringLiteral("01/01/1900");
const QString kLastDay = QStringLiteral("30/12/2999");
enum Column { Due, Document, Amount, Type, Name, Code, History };

} // namespace

QStringList openCells(const StoredAccount& a)
{
    return {dates::toDisplay(a.due), a.document, gridAmount(a.amount), a.type, a.name, a.code, a.history};
}

BUSCON::BUSCON(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QString::fromLatin1(kBusCon));
    setWindowTitle(kCaption);
    auto* root = new QVBoxLayout(this);

    const auto button = [this](const QString& name, const QString& caption, auto run) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        if constexpr (std::is_member_function_pointer_v<decltype(run)>)
            ui::commandsOf(this).wire(b, [this, run] { (this->*run)(); });
        else
            ui::commandsOf(this).wire(b, run);
        return b;
    };
    const auto captioned = [this](const QString& caption, QWidget* w) {
        auto* box = new QVBoxLayout;
        box->setSpacing(2);
        box->addWidget(new QLabel(caption, this));
        box->addWidget(w);
        return box;
    };

    auto* top = new QHBoxLayout;
    m_side = new QComboBox(this);
    m_side->setObjectName(QStringLiteral("A26"));
    m_side->addItems({kPayables, kReceivables});
    m_from = new QLineEdit(this);
    m_from->setObjectName(QStringLiteral("a2"));
    m_to = new QLineEdit(this);
    m_to->setObjectName(QStringLiteral("A3"));
    for (QLineEdit* d : {m_from, m_to}) {
        ui::periodBox(d);
        d->setFixedWidth(100);
    }
    QPushButton* period = button(QStringLiteral("Command1"), QStringLiteral("< Busca"), &BUSCON::searchPeriod);
    m_order = new QComboBox(this);
    m_order->setObjectName(QStringLiteral("Combo1"));
    m_order->addItems(orderEntries());
    m_order->setCurrentIndex(-1);
    top->addLayout(captioned(QStringLiteral("SELECIONE O TIPO DE BUSCA:"), m_side));
    top->addLayout(captioned(QStringLiteral("DATA INICIAL:"), m_from));
    top->addLayout(captioned(QStringLiteral("DATA FINAL:"), m_to));
    top->addWidget(period, 0, Qt::AlignBottom);
    top->addSpacing(20);
    top->addLayout(captioned(QStringLiteral("ORDENAR TABELA POR ORDEM:"), m_order));
    top->addStretch();
    root->addLayout(top);

    auto* searches = new QHBoxLayout;
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("Text1"));
    m_code->setFixedWidth(110);
    m_document = new QLineEdit(this);
    m_document->setObjectName(QStringLiteral("Text2"));
    m_document->setFixedWidth(160);
    QPushButton* byCode = button(QStringLiteral("Command2"), QStringLiteral("< Busca"), &BUSCON::searchCode);
    QPushButton* byDocument = button(QStringLiteral("Command3"), QStringLiteral("< Busca"), &BUSCON::searchDocument);
    searches->addLayout(captioned(QStringLiteral("BUSCA POR CONTROLE:"), m_code));
    searches->addWidget(byCode, 0, Qt::AlignBottom);
    searches->addSpacing(20);
    searches->addLayout(captioned(QStringLiteral("BUSCA POR Nº DOCUMENTO:"), m_document));
    searches->addWidget(byDocument, 0, Qt::AlignBottom);
    searches->addStretch();
    root->addLayout(searches);
    auto* hint = new QLabel(QStringLiteral("PARA BAIXAR, APAGAR OU ALTERAR UMA CONTA, DE UM DUPLO CLIQUE SOBRE A MESMA "
                                           "OU DIGITE O Nº DE CONTROLE."),
                            this);
    root->addWidget(hint);

    m_model = new ui::PagedModel({QStringLiteral("Venc."), QStringLiteral("NºDoc."), QStringLiteral("Valor"),
                                  QStringLiteral("Tipo"), QStringLiteral("Cliente"), QStringLiteral("Controle"),
                                  QStringLiteral("Histórico")},
                                 this);
    m_model->setRightAligned({Amount});
    m_grid = accountGrid(this, m_model, {1400, 1400, 1300, 1100, 2800, 900, 4300});
    m_grid->setToolTip(QStringLiteral("Para apagar, alterar ou baixar uma conta, de um duplo clique sobre a mesma."));
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid()) return;
        openSettlement(paddedCode(m_model->cell(i.row(), Code)));
    });
    root->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(button(QStringLiteral("Command4"), QStringLiteral("Busca &Cliente"),
                             [this] { openByName(kConclie); }));
    bottom->addWidget(button(QStringLiteral("Command5"), QStringLiteral("Busca &Baixas"), [this] { openByName(kConbx); }));
    bottom->addWidget(button(QStringLiteral("Command6"), QStringLiteral("Busca &Plano"), [this] { openByName(kBuspla); }));
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    m_count = new QLabel(QStringLiteral("0"), this);
    m_count->setObjectName(QStringLiteral("NN"));
    m_count->setMinimumWidth(60);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total = new QLabel(QStringLiteral("0,00"), this);
    m_total->setObjectName(QStringLiteral("D11"));
    m_total->setMinimumWidth(130);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setFrameShape(QFrame::StyledPanel);
    bottom->addWidget(m_count);
    bottom->addWidget(m_total);
    bottom->addSpacing(20);
    bottom->addWidget(button(QStringLiteral("Command7"), QStringLiteral("&Volta"), [this] { close(); }));
    root->addLayout(bottom);

    QWidget* chain[] = {m_side, m_from, m_to, period, m_order, m_code, byCode, m_document, byDocument, m_grid};
    for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);

    connect(m_order, qOverload<int>(&QComboBox::activated), this, [this](int) { BUS(); });
    // Enter in a search box runs its search.
    connect(m_code, &QLineEdit::returnPressed, this, &BUSCON::searchCode);
    connect(m_document, &QLineEdit::returnPressed, this, &BUSCON::searchDocument);
    ui::installFieldBehaviour(this);
    ui::keepEnter(m_code);
    ui::keepEnter(m_document);
    resize(1100, 600);
    ui::centreOnShow(this);
    // The side list drops down whenever it gets the focus, the opening included.
    m_side->installEventFilter(this);
    m_side->setFocus();
}

bool BUSCON::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == m_side && ev->type() == QEvent::FocusIn) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(ev)->reason();
        const bool opening = why == Qt::ActiveWindowFocusReason && !m_shown;
        if (why == Qt::ActiveWindowFocusReason) m_shown = true;
        if (opening || (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason))
            QTimer::singleShot(0, m_side, [c = m_side] {
                if (c->hasFocus() && !c->view()->isVisible()) c->showPopup();
            });
    }
    return QWidget::eventFilter(obj, ev);
}

QString BUSCON::operation() const
{
    if (m_side->currentText() == kPayables) return kPayable;
    if (m_side->currentText() == kReceivables) return kReceivable;
    return {};
}

void BUSCON::fixBounds(const QString& endFallback)
{
    if (!dates::fromDisplay(m_from->text()).isValid()) m_from->setText(kFirstDay);
    if (!dates::fromDisplay(m_to->text()).isValid()) m_to->setText(endFallback);
}

void BUSCON::display(const Listing& listing, bool striped)
{
    m_model->clear();
    m_count->setText(QStringLiteral("0"));
    m_total->setText(QStringLiteral("0,00"));
    QString error;
    const auto totals = listTotals(listing, &error);
    if (!totals) {
        ui::prompter().message(error, ui::Icon::Critical, kCaption);
        return;
    }
    if (!showListing(m_model, listing, openCells, kCaption)) return;
    // The count is of the rows listed, whichever search or order listed them.
    m_count->setText(QString::number(totals->count));
    m_total->setText(fmt::money(totals->amount));
    setStriped(m_grid, striped);
}

void BUSCON::searchPeriod()
{
    ui::BusyCursor busy;
    fixBounds(kLastDay);
    display(openDue(operation(), dates::fromDisplay(m_from->text()), dates::fromDisplay(m_to->text())), true);
}

void BUSCON::BUS()
{
    const auto order = orderOf(m_order->currentText());
    if (!order) return;
    fixBounds(kLastDay);
    display(openDue(operation(), dates::fromDisplay(m_from->text()), dates::fromDisplay(m_to->text()), *order), false);
}

void BUSCON::refresh()
{
    if (!dates::fromDisplay(m_to->text()).isValid()) m_to->setText(dates::today());
    fixBounds(dates::today());
    m_code->clear();
    display(openDue(operation(), dates::fromDisplay(m_from->text()), dates::fromDisplay(m_to->text())), true);
}

void BUSCON::searchCode()
{
    if (m_code->text().isEmpty()) return;
    m_code->setText(paddedCode(m_code->text()));
    openSettlement(m_code->text());
}

void BUSCON::searchDocument()
{
    if (m_document->text().isEmpty()) return;
    ui::BusyCursor busy;
    display(openOfDocument(m_document->text()), false);
    m_code->setFocus();
}

void BUSCON::openSettlement(const QString& code)
{
    auto* s = new bxx(this);
    s->setCode(code);
    connect(s, &bxx::accountsChanged, this, &BUSCON::refresh);
    ui::showScreen(s, true);
}

void BUSCON::openByName(const char* name)
{
    QWidget* w = nullptr;
    {
        ui::BusyCursor busy;
        w = ui::createScreen(QString::fromLatin1(name), this);
    }
    if (!w) return;
    // The settled-account view, opened from the settled search, empties the control number
    // when the user goes back from it.
    if (auto* settled = qobject_cast<CONBX*>(w))
        connect(settled, &CONBX::settledViewLeft, this, [this] { m_code->clear(); });
    if (auto* byName = qobject_cast<CONCLIE*>(w)) connect(byName, &CONCLIE::accountsChanged, this, &BUSCON::refresh);
    ui::showScreen(w, true);
}

} // namespace accounts
