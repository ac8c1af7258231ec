/*
 * Builds and drives four screens of an appointment book: AGENDA edits one entry beside a day list
 * and three look-ahead lists, AGENDA2 keeps the holidays, AGENDA3 lists and prints a period, and
 * AGENDA4 books repeated entries. The constructors create fields under string names in m_f, and
 * the methods reach them by the same names, so a renamed field must be changed in both. Data comes
 * from free functions such as dayEntries, saveEntry and schedule; a failure is told to the user
 * before the method gives up. In AGENDA, m_loaded is the snapshot of the entry on screen that
 * saving and deleting work from, while m_listed and m_listingAll record what the day list shows,
 * so that it can be read again.
 */
#include "service/ui/agenda.h"
#include "common/ui/unsaved.h"

#include "common/dates.h"
#include "common/report/report.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/screens.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace service {

namespace {

const QString kSuccess = QStringLiteral("Operação realizada com sucesso.");
const QString kCalendarTitle = QStringLiteral("Data p/ Agendamento");

using ui::pagedView;

// "dd/mm-Weekday"
QString dayCaption(const QDate& d)
{
    // Capital MM is the month in a Qt date format; lower-case mm does not stand for it.
    return d.toString(QStringLiteral("dd/MM")) + QStringLiteral("-") + weekdayName(d);
}

// A look-ahead list's title: the days it shows, then its count.
QString aheadTitle(const QDate& first, const QDate& last, int rows)
{
    // A single day is named once, a span by both ends. Seven rows give "007" after the days, since
    // the count is padded with zeros to three digits; a longer count is not cut.
    QString days = dayCaption(first);
    if (last != first) days += QStringLiteral(" a ") + dayCaption(last);
    return days + QStringLiteral(" - Total - ") + QStringLiteral("%1").arg(rows, 3, 10, QLatin1Char('0')) +
           QString(65, QLatin1Char(' '));
}

// NoFocus keeps the cursor in the field being edited when the button is pressed, so a press does
// not by itself count as leaving that field. Captions of up to three characters, such as "..." or
// ">>", get one common width; "HOJE" with four keeps its natural size.
QPushButton* smallButton(QWidget* owner, const QString& name, const QString& text, const QString& tip = {})
{
    auto* b = new QPushButton(text, owner);
    b->setObjectName(name);
    if (!tip.isEmpty()) b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (text.size() <= 3) b->setFixedWidth(36);
    return b;
}

// A failure shows as text in error, which the callers test for being non-empty, so the string
// passed in must start empty.
QStringList listValues(const QString& file, const QString& field, QString* error)
{
    return lists::entries(lists::ListFile{file, kListTable, field}, error);
}

// The date a date box holds (null when none).
QDate dateOf(const ui::FieldSet& f, const QString& name)
{
    return f.date(name);
}

// A date box that is never left without a date: today instead.
QDate dateOrToday(ui::FieldSet& f, const QString& name)
{
    // The replacement is written into the box as well as returned, so the screen and the caller go
    // on with the same date. A valid date is left untouched.
    QDate d = dateOf(f, name);
    if (!d.isValid()) {
        d = dates::currentDate();
        f.setDate(name, d);
    }
    return d;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// AGENDA

AGENDA::AGENDA(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Qt::Window makes this a window of its own even when it has a parent. The opening steps at
    // the end of the constructor write to labels, combos and lists, so they must stay below the
    // code that creates these.
    setObjectName(kAgendaScreen);
    setWindowTitle(QStringLiteral("Agenda"));
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* cmd = new ui::Commands(this);
    cmd->addMenuBar(outer, bar);
    cmd->add(QStringLiteral("Grava"), QStringLiteral("Grava"), [this] { save(); });
    cmd->add(QStringLiteral("Limpa"), QStringLiteral("Limpa"), [this] { limpa(); });
    cmd->add(QStringLiteral("Apaga"), QStringLiteral("Apaga"), [this] { remove(); });
    cmd->add(QStringLiteral("Feriados"), QStringLiteral("Feriados"), [this] { ui::openScreen(kHolidaysScreen, true, this); });
    cmd->add(QStringLiteral("Relanca"), QStringLiteral("Relança"), [this] { ui::openScreen(kSchedulingScreen, true, this); });
    cmd->add(QStringLiteral("Pesquisa"), QStringLiteral("Pesquisa"), [this] { ui::openScreen(kAgendaSearchScreen, true, this); });
    cmd->add(QStringLiteral("Volta"), QStringLiteral("Volta"), [this] { close(); });
    bar->addStretch(1);
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("HORA"));
    m_today = new QLabel(this);
    m_today->setObjectName(QStringLiteral("data"));
    m_weekday = new QLabel(this);
    m_weekday->setObjectName(QStringLiteral("XDD"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("NR"));
    for (QLabel* l : {m_today, m_weekday, m_clock}) bar->addWidget(l);
    bar->addWidget(new QLabel(QStringLiteral("  Registros:"), this));
    bar->addWidget(m_count);
    outer->addLayout(bar);

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);
    auto* left = new QVBoxLayout;
    body->addLayout(left, 3);
    auto* form = new QGridLayout;
    left->addLayout(form);
    int row = 0;
    const auto add = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        ui::addFormRow(form, row, this, caption, w, extra);
    };

    // A label, so that no code can be typed, but it still carries state: entry() and move() read
    // the code back from it, and an empty text means that no stored entry is shown.
    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("CODIGO"));
    m_code->setMinimumWidth(80);
    add(QStringLiteral("CONTROLE:"), m_code);

    QLineEdit* date = m_f.period(QStringLiteral("a1"), QStringLiteral("DATA"));
    date->setFixedWidth(100);
    auto* dateRow = new QWidget(this);
    auto* dateButtons = new QHBoxLayout(dateRow);
    dateButtons->setContentsMargins(0, 0, 0, 0);
    QPushButton* calendar = smallButton(this, QStringLiteral("Calendario"), QStringLiteral("..."), QStringLiteral("Calendário"));
    QPushButton* hoje = smallButton(this, QStringLiteral("HOJE"), QStringLiteral("HOJE"));
    QPushButton* verHoje = smallButton(this, QStringLiteral("VerHoje"), QStringLiteral("> VER HOJE"));
    for (QPushButton* b : {calendar, hoje, verHoje}) dateButtons->addWidget(b);
    dateButtons->addStretch(1);
    add(QStringLiteral("DATA:"), date, dateRow);
    ui::onLeave(date, [this] { leaveDate(); });

    QComboBox* hour = m_f.combo(QStringLiteral("A2"), QStringLiteral("HORA"), true, hourList());
    hour->setMaxVisibleItems(16);
    add(QStringLiteral("HORA:"), hour);
    QComboBox* group = m_f.combo(QStringLiteral("A3"), QStringLiteral("GRUPO"));
    ui::dropDownOnFocus(group);
    QPushButton* groups = smallButton(this, QStringLiteral("CadGrupos"), QStringLiteral("+"), QStringLiteral("Cadastra Grupos"));
    add(QStringLiteral("GRUPO:"), group, groups);
    QComboBox* position = m_f.combo(QStringLiteral("A4"), QStringLiteral("POSIÇÃO"));
    QPushButton* positions =
        smallButton(this, QStringLiteral("CadPosicoes"), QStringLiteral("+"), QStringLiteral("Cadastra Posições"));
    add(QStringLiteral("POSIÇÃO:"), position, positions);
    ui::onEnter(position, [] { ui::defaultCursor(); });
    QComboBox* event = m_f.combo(QStringLiteral("A5"), QStringLiteral("EVENTO"));
    QPushButton* events = smallButton(this, QStringLiteral("CadEventos"), QStringLiteral("+"), QStringLiteral("Cadastra Eventos"));
    add(QStringLiteral("EVENTO:"), event, events);
    // One line, so that Enter goes on to the next field as everywhere on this screen.
    QLineEdit* comments = m_f.line(QStringLiteral("ob"), QStringLiteral("COMENTÁRIOS"));
    add(QStringLiteral("COMENTÁRIOS:"), comments);

    auto* nav = new QHBoxLayout;
    QPushButton* first = smallButton(this, QStringLiteral("Primeiro"), QStringLiteral("|<"), QStringLiteral("Primeiro"));
    QPushButton* previous = smallButton(this, QStringLiteral("Anterior"), QStringLiteral("<"), QStringLiteral("Anterior"));
    QPushButton* next = smallButton(this, QStringLiteral("Proximo"), QStringLiteral(">"), QStringLiteral("Próximo"));
    QPushButton* last = smallButton(this, QStringLiteral("Ultimo"), QStringLiteral(">|"), QStringLiteral("Último"));
    for (QPushButton* b : {first, previous, next, last}) nav->addWidget(b);
    nav->addStretch(1);
    QPushButton* back = smallButton(this, QStringLiteral("VoltaDia"), QStringLiteral("<<"), QStringLiteral("Volta um dia"));
    QPushButton* forward = smallButton(this, QStringLiteral("AvancaDia"), QStringLiteral(">>"), QStringLiteral("Avança um dia"));
    QPushButton* all = smallButton(this, QStringLiteral("VerTodos"), QStringLiteral("> VER TODOS"));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("CT"));
    m_caption->setMinimumWidth(140);
    for (QWidget* w : std::initializer_list<QWidget*>{back, m_caption, forward, all}) nav->addWidget(w);
    left->addLayout(nav);

    // Other code counts on this column order: the double click takes the entry's code from column
    // 3, and listAll makes its page key from columns 0 and 3. listDay and listAll must both fill
    // their rows in this order.
    m_dayModel = new ui::PagedModel({QStringLiteral("HORA"), QStringLiteral("POSIÇÃO"), QStringLiteral("EVENTO"),
                                     QStringLiteral("CONTROLE")},
                                    this);
    m_day = pagedView(this, QStringLiteral("Grid1"), m_dayModel);
    m_day->setColumnWidth(0, 80);
    m_day->setColumnWidth(1, 120);
    m_day->setColumnWidth(2, 320);
    left->addWidget(m_day, 1);
    connect(m_day, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid()) return;
        // The code is copied out of the model at the double click and held by value, so loading
        // does not depend on the row still being there when the command runs.
        ui::runCommand(this, [this, code = m_dayModel->cell(i.row(), 3)] {
            loadCode(code);
            m_f.widget(QStringLiteral("A4"))->setFocus();
        });
    });

    auto* right = new QVBoxLayout;
    body->addLayout(right, 2);
    // The names run from Grid2 to Grid4, Grid1 being the day list. The third list gets twice the
    // share of the height: lookAhead gives it 28 days, the others one day each.
    for (int i = 0; i < 3; ++i) {
        m_ahead[i] = ui::listGrid(this, QStringLiteral("Grid%1").arg(i + 2), {QString()});
        m_ahead[i]->horizontalHeader()->setStretchLastSection(true);
        m_ahead[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_ahead[i]->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
        right->addWidget(m_ahead[i], i == 2 ? 2 : 1);
    }

    ui::commandsOf(this).wire(calendar, [this] { pickDate(); });
    ui::commandsOf(this).wire(hoje, [this] { today(); });
    // leaveDate is called directly because the button takes no focus, so pressing it does not make
    // the date box lose it. The call reports a holiday and lists the day.
    ui::commandsOf(this).wire(verHoje, [this] {
        m_f.setDate(QStringLiteral("a1"), dates::currentDate());
        leaveDate();
    });
    ui::commandsOf(this).wire(all, [this] { listAll(); });
    ui::commandsOf(this).wire(back, [this] { stepDay(-1); });
    ui::commandsOf(this).wire(forward, [this] { stepDay(1); });
    ui::commandsOf(this).wire(first, [this] { move(Step::First); });
    ui::commandsOf(this).wire(last, [this] { move(Step::Last); });
    ui::commandsOf(this).wire(previous, [this] { move(Step::Previous); });
    ui::commandsOf(this).wire(next, [this] { move(Step::Next); });
    ui::commandsOf(this).wire(positions, [this] {
        editList(kPositionsFile, QStringLiteral("A4"),
                 {QStringLiteral("Cadastro de Posições"), QStringLiteral("Digite a nova posição e clique no botão OK ")});
    });
    ui::commandsOf(this).wire(groups, [this] {
        editList(kGroupsFile, QStringLiteral("A3"),
                 {QStringLiteral("Cadastro de Grupos"), QStringLiteral("Digite o novo grupo e clique no botão OK ")});
    });
    ui::commandsOf(this).wire(events, [this] {
        editList(kEventsFile, QStringLiteral("A5"),
                 {QStringLiteral("Cadastro de Eventos"), QStringLiteral("Digite o novo evento e clique no botão OK ")});
    });

    // The screen opens (and clears) on the position: Enter goes round from there.
    ui::setEnterOrder(this, {position, event, comments, date, hour, group});
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);

    // Opening.
    const auto n = entryCount();
    // A failed count leaves the label blank instead of showing a number that was not read.
    m_count->setText(n ? QString::number(*n) : QString());
    if (!n) ui::said(n, windowTitle());
    fillList(kPositionsFile, QStringLiteral("A4"));
    fillList(kGroupsFile, QStringLiteral("A3"));
    fillList(kEventsFile, QStringLiteral("A5"));
    m_f.setText(QStringLiteral("A4"), kNewPosition);
    m_f.setDate(QStringLiteral("a1"), dates::currentDate());
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this,
            [this] { m_clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); });
    // The clock shows whole seconds, and two ticks a second keep it from lagging noticeably. The
    // label is also set at once, because the first timeout comes only after 500 ms.
    m_timer->start(500);
    m_clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    m_today->setText(dates::today());
    m_weekday->setText(weekdayName(dates::currentDate()));
    // The lists are filled in two steps: listDay fills the day list, and tigri fills the three
    // look-ahead lists without touching it.
    listDay(dates::currentDate());
    tigri();
    ui::centreOnShow(this);
    resize(1200, 660);
    position->setFocus();
}

// Reloads the choices of a combo and keeps what is typed in it. clear() empties the edit text too,
// and adding items can select the first one, so the text is saved before and put back after, even
// when it is not among the new values. The combo is touched only after a good read, so a failure
// leaves the old choices.
void AGENDA::fillList(const QString& file, const QString& field)
{
    QString error;
    // In these list files the table and its field share one name, which is why kListTable is
    // passed as the field too; editList does the same.
    const QStringList values = listValues(file, kListTable, &error);
    if (!error.isEmpty()) {
        ui::readFailed(error, windowTitle());
        return;
    }
    QComboBox* c = m_f.comboBox(field);
    const QString text = c->currentText();
    c->clear();
    c->addItems(values);
    c->setEditText(text);
}

// On ListEdit::Nothing neither the combo nor the focus changes. Otherwise the choices are read
// from the file again instead of being patched in the combo, so they match what is stored.
void AGENDA::editList(const QString& file, const QString& field, const ui::ListEntryWords& words)
{
    const ui::ListEdit r = ui::editListEntry(lists::ListFile{file, kListTable, kListTable},
                                             m_f.text(field), false, words);
    if (r == ui::ListEdit::Nothing) return;
    fillList(file, field);
    m_f.widget(field)->setFocus();
}

// The day, the flag and the caption are set before the read. If the read fails, the rows are
// cleared so that another day's entries do not stand under the new caption, and stepDay still
// counts from the day that was asked for.
void AGENDA::listDay(const QDate& d)
{
    m_listed = d;
    m_listingAll = false;
    m_caption->setText(dayCaption(d));
    const auto rows = dayEntries(d);
    if (!ui::said(rows, windowTitle())) {
        m_dayModel->clear();
        return;
    }
    QList<ui::PagedModel::Row> out;
    out.reserve(rows->size());
    for (const AgendaEntry& e : *rows) out << ui::PagedModel::Row{e.hour, e.position, e.event, e.codigo};
    m_dayModel->setRows(out);
}

// Gives the model a function that fetches the book page by page instead of reading it whole. The
// function captures nothing from this method, so the model can go on calling it after listAll has
// returned. m_listed keeps the last single day, which stepDay then starts from.
void AGENDA::listAll()
{
    m_listingAll = true;
    m_dayModel->reset(ui::showingFailure(
        [](const ui::PagedModel::Row* last, int count, QString* error) -> std::optional<QList<ui::PagedModel::Row>> {
            PageKey key;
            // A page goes on from the last row already held, known by its hour and code. The hour
            // alone would not do: with two entries at 08:00 it could not tell after which of them
            // the page ended. Without a last row, a null key asks for the first page.
            if (last) key = PageKey{last->value(0), last->value(3)};
            const auto page = allEntriesPage(last ? &key : nullptr, count);
            if (!page) {
                *error = page.error;
                // nullopt with the error text set means a failed read; an empty list is a good
                // read that found no rows.
                return std::nullopt;
            }
            QList<ui::PagedModel::Row> out;
            for (const AgendaEntry& e : *page) out << ui::PagedModel::Row{e.hour, e.position, e.event, e.codigo};
            return out;
        }));
}

// Refills the three lists for the days after from, which is itself in none of them. From 10 May
// they cover 11 May, 12 May, and 13 May to 9 June, which is from.addDays(3) to from.addDays(30).
void AGENDA::lookAhead(const QDate& from)
{
    struct Span {
        QDate first, last;
    };
    const Span spans[3] = {{from.addDays(1), from.addDays(1)}, {from.addDays(2), from.addDays(2)},
                           {from.addDays(3), from.addDays(30)}};
    for (int i = 0; i < 3; ++i) {
        QTableWidget* g = m_ahead[i];
        // Emptied before the read, so that a failure cannot leave the rows of an earlier date
        // standing.
        g->setRowCount(0);
        const auto rows = periodEntries(spans[i].first, spans[i].last, Order::ByDate);
        // A failing list is left empty and said; the others are still refreshed.
        if (!ui::said(rows, windowTitle())) continue;
        g->setRowCount(rows->size());
        for (int r = 0; r < rows->size(); ++r) {
            const AgendaEntry& e = rows->at(r);
            // The first two lists cover one day, named in their title, so a line needs only the
            // hour. The third spans many days, so its lines give the date instead.
            const QString text = i < 2 ? QStringLiteral("=> ") + e.hour + QStringLiteral(" - ") + e.event
                                       : QStringLiteral("=> ") + dates::toDisplay(e.date) + QStringLiteral(" - ") + e.event;
            g->setItem(r, 0, new QTableWidgetItem(text));
        }
        g->setHorizontalHeaderLabels({aheadTitle(spans[i].first, spans[i].last, rows->size())});
    }
}

// Puts the date box back to today and renews the look-ahead lists from today. The day list is left
// alone; callers that want it changed call listDay themselves.
void AGENDA::tigri()
{
    m_f.setDate(QStringLiteral("a1"), dates::currentDate());
    lookAhead(dates::currentDate());
}

// Prepares the form for a new entry. m_code and m_loaded must be cleared together: entry() takes
// the code from the label and save passes m_loaded as the snapshot, so clearing just one would mix
// a new entry with the old one. settle stays last, after the fields have been written, as in
// showEntry.
void AGENDA::limpa()
{
    tigri();
    m_f.setText(QStringLiteral("ob"), QString());
    m_f.setText(QStringLiteral("A4"), kNewPosition);
    for (const QString& f : {QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A5")}) m_f.setText(f, QString());
    m_code->clear();
    m_loaded.reset();
    m_f.widget(QStringLiteral("A4"))->setFocus();
    ui::settle(this);
}

// Refreshes the clock, date and weekday labels but keeps a valid date in the box. The look-ahead
// lists count from that date, while the day list is read again only if the date is today. With 10
// May in the box on 3 May, the lists start at 11 May and the day list stays as it was. An empty
// box gets today's date first, so then both are renewed.
void AGENDA::today()
{
    const QDate now = dates::currentDate();
    m_clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    m_today->setText(dates::today());
    m_weekday->setText(weekdayName(now));
    const QDate typed = dateOrToday(m_f, QStringLiteral("a1"));
    if (typed == now) listDay(now);
    lookAhead(typed);
}

// holidayOn gives an optional name inside a result: the outer test tells a failed lookup, the
// inner one a day that is no holiday, and the double dereference reaches the name. Neither a
// failure nor a holiday stops the method, so the day is listed in each case.
void AGENDA::leaveDate()
{
    const QDate d = dateOrToday(m_f, QStringLiteral("a1"));
    const auto holiday = holidayOn(d);
    if (!holiday) ui::said(holiday, windowTitle());
    else if (*holiday) ui::prompter().message(**holiday, ui::Icon::Information, windowTitle());
    listDay(d);
}

// Steps from the day last listed and not from the date box, which keeps its value. With 31/12
// listed, a step of 1 lists 01/01 of the next year. After listAll it steps from the single day
// listed before, and listDay ends the listing of the whole book.
void AGENDA::stepDay(int days)
{
    listDay((m_listed.isValid() ? m_listed : dates::currentDate()).addDays(days));
}

// Opens on the date in the box, or on today if there is none. An invalid date coming back changes
// nothing. The focus returns to the box, so leaving it afterwards runs leaveDate for the new date.
void AGENDA::pickDate()
{
    QLineEdit* box = m_f.box(QStringLiteral("a1"));
    const QDate d = ui::pickDate(dateOf(m_f, QStringLiteral("a1")).isValid() ? dateOf(m_f, QStringLiteral("a1")) : dates::currentDate(), box,
                                 kCalendarTitle);
    if (!d.isValid()) return;
    m_f.setDate(QStringLiteral("a1"), d);
    box->setFocus();
}

// Shows a stored entry for loadCode and move. The snapshot is taken from e and not from the
// fields, so it holds what was read even if a widget shows it differently; save and remove later
// hand it to saveEntry and deleteEntry.
void AGENDA::showEntry(const AgendaEntry& e)
{
    m_code->setText(e.codigo);
    m_f.setDate(QStringLiteral("a1"), e.date);
    m_f.setText(QStringLiteral("A2"), e.hour);
    m_f.setText(QStringLiteral("A3"), e.group);
    m_f.setText(QStringLiteral("A4"), e.position);
    m_f.setText(QStringLiteral("A5"), e.event);
    m_f.setText(QStringLiteral("ob"), e.comments);
    m_loaded = entrySnapshot(e);
    ui::settle(this);
}

// A failed read is told to the user. An entry that is not found changes nothing, so the form keeps
// what it showed.
void AGENDA::loadCode(const QString& codigo)
{
    if (codigo.isEmpty()) return;
    const auto r = entryByCode(codigo);
    if (!ui::said(r, windowTitle())) return;
    if (*r) showEntry(**r);
}

void AGENDA::move(Step step)
{
    const QString code = m_code->text();
    // Previous and Next need an entry to start from, so with no code shown they do nothing. First
    // and Last work from an empty form too. Where entryAt finds no entry, the one on screen stays.
    if ((step == Step::Previous || step == Step::Next) && code.isEmpty()) return;
    const auto r = entryAt(step, code);
    if (!ui::said(r, windowTitle())) return;
    if (*r) showEntry(**r);
}

// Gathers the form without changing it. An invalid date becomes today in the result only:
// dateOrToday would also write to the box, which this const method cannot do. An empty code goes
// along for an entry not yet stored.
AgendaEntry AGENDA::entry() const
{
    AgendaEntry e;
    e.codigo = m_code->text();
    e.date = dateOf(m_f, QStringLiteral("a1"));
    if (!e.date.isValid()) e.date = dates::currentDate();
    e.hour = m_f.text(QStringLiteral("A2"));
    e.group = m_f.text(QStringLiteral("A3"));
    e.position = m_f.text(QStringLiteral("A4"));
    e.event = m_f.text(QStringLiteral("A5"));
    e.comments = m_f.text(QStringLiteral("ob"));
    return e;
}

// Demands an event and a position, in that order, and puts the focus on the first one that is
// missing; hour and group may be empty. save and remove both start here, and as limpa empties the
// event, both stop here on a freshly cleared form.
bool AGENDA::checked()
{
    if (m_f.text(QStringLiteral("A5")).isEmpty()) {
        ui::prompter().message(QStringLiteral("Evento não localizado."), ui::Icon::Information, windowTitle());
        m_f.widget(QStringLiteral("A5"))->setFocus();
        return false;
    }
    if (m_f.text(QStringLiteral("A4")).isEmpty()) {
        ui::prompter().message(QStringLiteral("Posição não localizada."), ui::Icon::Information, windowTitle());
        m_f.widget(QStringLiteral("A4"))->setFocus();
        return false;
    }
    return true;
}

void AGENDA::save()
{
    if (!checked()) return;
    // Collected once, so the lambda below writes the same values whichever overwrite flag it is
    // called with.
    const AgendaEntry e = entry();
    db::WriteOutcome out;
    // A null snapshot tells saveEntry that no stored entry was loaded; otherwise it gets the entry
    // as it was read.
    const bool written = ui::saveChecked(
        [&](bool overwrite) { return saveEntry(e, m_loaded ? &*m_loaded : nullptr, overwrite); }, windowTitle(), &out);
    // Nothing has been reset yet, so the form and its snapshot stay as they were for another try.
    if (!written) return;
    m_code->setText(out.key);
    ui::prompter().message(kSuccess, ui::Icon::Information, windowTitle());
    // The day list is read again, so the saved entry shows where it belongs (today's list, or
    // the day or the whole book the list shows).
    if (e.date == dates::currentDate()) listDay(e.date);
    else if (m_listingAll) listAll();
    else if (m_listed.isValid()) listDay(m_listed);
    // Clearing comes last, since it also renews the look-ahead lists through tigri, and the entry
    // just saved can then appear there.
    limpa();
}

void AGENDA::remove()
{
    if (!checked()) return;
    if (ui::prompter().yesNo(QStringLiteral("Deseja realmente apagar este agendamento?"), windowTitle()) != ui::Answer::Yes)
        return;
    // With no entry loaded there is nothing to delete; the screen is reset all the same.
    if (m_loaded && !ui::actChecked([&] { return deleteEntry(*m_loaded); }, windowTitle())) return;
    m_f.setDate(QStringLiteral("a1"), dates::currentDate());
    // Unlike save, this returns the list to today, whatever day or listing it showed. Like the
    // look-ahead lists that limpa renews, it is read after the deletion, so the deleted entry is
    // not left in them.
    listDay(dates::currentDate());
    limpa();
}

// ---------------------------------------------------------------------------------------------
// AGENDA2: holidays

AGENDA2::AGENDA2(QWidget* parent) : QDialog(parent)
{
    setObjectName(kHolidaysScreen);
    setWindowTitle(QStringLiteral("Cadastro de Feriados"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    outer->addLayout(form);
    int row = 0;
    QLineEdit* date = m_f.line(QStringLiteral("a1"), QStringLiteral("DATA"));
    // In a Qt input mask 0 allows a digit without requiring it, so the date can be left
    // incomplete. There is no year: a holiday is kept by day and month.
    date->setInputMask(QStringLiteral("00/00"));
    date->setFixedWidth(60);
    ui::addFormRow(form, row, this, QStringLiteral("DATA:"), date);
    ui::addFormRow(form, row, this, QStringLiteral("FERIADO:"), m_f.line(QStringLiteral("Text1"), QStringLiteral("FERIADO")));
    m_list = ui::listGrid(this, QStringLiteral("Grid1"), {QStringLiteral("DATA"), QStringLiteral("FERIADO")});
    m_list->setToolTip(QStringLiteral("Para apagar de um duplo clique."));
    m_list->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(m_list, 1);
    auto* bar = new QHBoxLayout;
    auto* cmd = new ui::Commands(this);
    cmd->setBar(bar);
    bar->addStretch(1);
    cmd->button(QStringLiteral("Grava"), QStringLiteral("Grava"), [this] { save(); });
    cmd->button(QStringLiteral("Volta"), QStringLiteral("&VOLTA"), [this] { close(); });
    outer->addLayout(bar);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { ui::runCommand(this, [this, r] { remove(r); }); });
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    fill();
    resize(420, 420);
    ui::centreOnShow(this);
    date->setFocus();
}

void AGENDA2::fill()
{
    // Emptied first, so a failed read shows no holidays instead of old ones.
    m_list->setRowCount(0);
    const auto rows = holidays();
    if (!ui::said(rows, windowTitle())) return;
    m_list->setRowCount(rows->size());
    for (int r = 0; r < rows->size(); ++r) {
        const Holiday& h = rows->at(r);
        // The stored digits shown as "dd/mm"; the item keeps them for the deletion.
        auto* d = new QTableWidgetItem(h.ddmm.size() == 4 ? h.ddmm.left(2) + QStringLiteral("/") + h.ddmm.mid(2) : h.ddmm);
        // "2512" therefore reads "25/12" in the cell, while remove still gets "2512" for
        // deleteHoliday. A value that is not four characters long is shown as stored.
        d->setData(Qt::UserRole, h.ddmm);
        m_list->setItem(r, 0, d);
        m_list->setItem(r, 1, new QTableWidgetItem(h.name));
    }
}

void AGENDA2::save()
{
    const QString name = m_f.text(QStringLiteral("Text1"));
    if (name.isEmpty()) return;
    QString ddmm = m_f.text(QStringLiteral("a1"));
    // Takes the mask's slash and blanks out, so "25/12" becomes "2512", the form that fill splits
    // again for display.
    ddmm.remove(QLatin1Char('/')).remove(QLatin1Char(' '));
    QString error;
    // There are two ways of not adding: no result, with the reason in error, and DateTaken for a
    // date already there. Both return before the fields are cleared, so what was typed stays and
    // can be corrected.
    const auto r = addHoliday({ddmm, name}, &error);
    if (!r) {
        ui::prompter().message(error, ui::Icon::Critical, windowTitle());
        return;
    }
    if (*r == HolidayAdd::DateTaken) {
        ui::prompter().message(QStringLiteral("Data já cadastrada, [Verifique]."), ui::Icon::Information, windowTitle());
        return;
    }
    fill();
    m_f.clear({QStringLiteral("a1"), QStringLiteral("Text1")});
    m_f.widget(QStringLiteral("a1"))->setFocus();
    ui::settle(this);
}

void AGENDA2::remove(int row)
{
    if (row < 0 || !m_list->item(row, 0) || !m_list->item(row, 1)) return;
    // The values are copied out of the cells before the question is asked, so the deletion acts on
    // what the row held when it was double-clicked. The date comes from the stored digits and not
    // from the text with the slash.
    const Holiday h{m_list->item(row, 0)->data(Qt::UserRole).toString(), m_list->item(row, 1)->text()};
    if (ui::prompter().yesNo(QStringLiteral("Deseja apagar este lançamento?"), QStringLiteral("Cadastro de Feriados")) !=
        ui::Answer::Yes)
        return;
    const db::Result r = deleteHoliday(h);
    if (!r) {
        ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
        return;
    }
    // A successful deletion closes the dialog, so the list is not read again here. A declined or
    // failed one leaves it open.
    accept();
}

// ---------------------------------------------------------------------------------------------
// AGENDA3: search and print

AGENDA3::AGENDA3(QWidget* parent) : QDialog(parent)
{
    setObjectName(kAgendaSearchScreen);
    setWindowTitle(QStringLiteral("Pesquisa"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    outer->addLayout(form);
    int row = 0;
    QLineEdit* from = m_f.period(QStringLiteral("a1"), QStringLiteral("DT.INICIAL"));
    QLineEdit* to = m_f.period(QStringLiteral("A2"), QStringLiteral("DT.FINAL"));
    for (QLineEdit* b : {from, to}) b->setFixedWidth(100);
    auto* cal1 = smallButton(this, QStringLiteral("Calendario1"), QStringLiteral("..."), QStringLiteral("Calendário"));
    auto* cal2 = smallButton(this, QStringLiteral("Calendario2"), QStringLiteral("..."), QStringLiteral("Calendário"));
    ui::addFormRow(form, row, this, QStringLiteral("DT.INICIAL:"), from, cal1);
    ui::addFormRow(form, row, this, QStringLiteral("DT.FINAL:"), to, cal2);
    QComboBox* group = m_f.combo(QStringLiteral("A3"), QStringLiteral("GRUPO"));
    ui::addFormRow(form, row, this, QStringLiteral("GRUPO:"), group);
    // The model has a single column: each row is one line of text made by searchRow, and print
    // takes these lines as they stand.
    m_model = new ui::PagedModel({QStringLiteral("Agendamentos") + QString(160, QLatin1Char(' '))}, this);
    m_grid = pagedView(this, QStringLiteral("Grid1"), m_model);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    outer->addWidget(m_grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    m_total = new QLabel(QStringLiteral("0"), this);
    m_total->setObjectName(QStringLiteral("nr"));
    bottom->addWidget(m_total);
    bottom->addStretch(1);
    auto* cmd = new ui::Commands(this);
    cmd->setBar(bottom);
    cmd->button(QStringLiteral("Imprime"), QStringLiteral("&Imprime"), [this] { print(); });
    cmd->button(QStringLiteral("Volta"), QStringLiteral("&Volta"), [this] { reject(); });
    outer->addLayout(bottom);

    cmd->wire(cal1, [this] { pickDate(QStringLiteral("a1")); });
    cmd->wire(cal2, [this] { pickDate(QStringLiteral("A2")); });
    // Going into the first date drops the old result, so rows of the previous period do not stand
    // beside a date being changed, and print finds nothing to print until a new listing is made.
    ui::onEnter(from, [this] { m_model->clear(); m_total->setText(QStringLiteral("0")); });
    ui::onLeave(from, [this] { dateOrToday(m_f, QStringLiteral("a1")); });
    // Leaving the last date starts the search. The empty group means all groups, even if the group
    // box holds a text; that box takes effect when it is left itself.
    ui::onLeave(to, [this] {
        dateOrToday(m_f, QStringLiteral("A2"));
        list({});
    });
    // An empty group does not search again, so the list on screen stays as it is.
    ui::onLeave(group, [this] {
        const QString g = m_f.text(QStringLiteral("A3"));
        if (!g.isEmpty()) list(g);
    });
    ui::installFieldBehaviour(this);
    m_f.setDate(QStringLiteral("a1"), dates::currentDate());
    m_f.setDate(QStringLiteral("A2"), dates::currentDate());
    QString error;
    const QStringList groups = listValues(kGroupsFile, kListTable, &error);
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    group->addItems(groups);
    // Adding items to an empty combo selects the first one, so its text is cleared to open with no
    // group chosen.
    group->setEditText(QString());
    resize(820, 560);
    ui::centreOnShow(this);
    from->setFocus();
}

// As in AGENDA, the focus goes back to the box. For "A2" this means that the list is read again
// when the user then leaves it.
void AGENDA3::pickDate(const QString& field)
{
    QLineEdit* box = m_f.box(field);
    const QDate d = ui::pickDate(dateOf(m_f, field).isValid() ? dateOf(m_f, field) : dates::currentDate(), box, kCalendarTitle);
    if (!d.isValid()) return;
    m_f.setDate(field, d);
    box->setFocus();
}

// The total and rows are cleared before the read, so a failure leaves an empty list that print
// ignores. periodEntries returns the whole period, and the group is filtered here by exact,
// case-sensitive comparison. The total therefore counts the rows kept, not the rows read: 12
// entries with 5 in the group show 5.
void AGENDA3::list(const QString& group)
{
    m_total->setText(QStringLiteral("0"));
    m_model->clear();
    const QDate from = dateOrToday(m_f, QStringLiteral("a1"));
    const QDate to = dateOrToday(m_f, QStringLiteral("A2"));
    const auto rows = periodEntries(from, to, Order::ByHour);
    if (!ui::said(rows, windowTitle())) return;
    QList<ui::PagedModel::Row> out;
    out.reserve(rows->size());
    for (const AgendaEntry& e : *rows)
        if (group.isEmpty() || e.group == group) out << ui::PagedModel::Row{searchRow(e)};
    m_model->setRows(out);
    m_total->setText(QString::number(out.size()));
    // Kept only after a good read, and used by print in place of the boxes, whose contents may
    // have changed since. The printed period and group thus belong to the rows shown.
    m_from = from;
    m_to = to;
    m_group = group;
}

// Prints in two steps: fillAgendaPrint receives the lines on screen, then the report runs on
// kAgendaPrintFile. done carries the result of whichever step ran last, so a failed filling skips
// the report and one message at the end serves both. With no rows nothing happens.
void AGENDA3::print()
{
    if (m_model->rowCount() == 0) return;
    QStringList rows;
    rows.reserve(m_model->rowCount());
    for (int r = 0; r < m_model->rowCount(); ++r) rows << m_model->cell(r, 0);
    db::Result done = fillAgendaPrint(m_from, m_to, m_group, rows);
    if (done) {
        report::Request r;
        r.layout = kAgendaReport;
        r.file = kAgendaPrintFile;
        r.table = kListTable;
        r.title = windowTitle();
        // The printer dialog first; the list is printed from the preview, whatever was chosen.
        report::choosePagePrinter();
        r.output = report::Output::Preview;
        done = report::run(r);
    }
    if (!done) ui::prompter().message(done.message, ui::Icon::Critical, windowTitle());
}

// ---------------------------------------------------------------------------------------------
// AGENDA4: automatic scheduling

AGENDA4::AGENDA4(QWidget* parent) : QDialog(parent)
{
    setObjectName(kSchedulingScreen);
    setWindowTitle(QStringLiteral("Agendamento Automático"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    QLineEdit* base = m_f.period(QStringLiteral("a1"), QStringLiteral("DATA BASE"));
    base->setFixedWidth(100);
    top->addWidget(new QLabel(QStringLiteral("DATA BASE:"), this));
    top->addWidget(base);
    top->addStretch(1);

    QString error;
    const QStringList groups = listValues(kGroupsFile, kListTable, &error);
    // Both reads share error, so the events are read only if the groups were; a second read could
    // otherwise overwrite the first failure. The message waits until the widgets exist.
    const QStringList events = error.isEmpty() ? listValues(kEventsFile, kListTable, &error) : QStringList();
    QStringList days;
    // The days are "01" to "31", with two digits each; byMonthDay relies on that length.
    for (int d = 1; d <= 31; ++d) days << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    // At most five digits, so the largest count is 99999, which fits an int. An empty box is
    // allowed and gives 0 through toInt.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), this);

    // Builds one block of fields for both options. The prefix makes the names: with "C" they are
    // C1 for the weekday, C2 for the count, C3 for the hour, C4 for the group and C5 for the
    // event; the count is numbered 2 though it comes last on screen. chopped(1) drops the colon
    // from the caption for the field's own name. The button is returned because the commands it is
    // wired to are created only later.
    const auto option = [&](const QString& heading, const QString& p, const QString& firstCaption,
                            const QStringList& firstItems, const QString& confirmName) {
        auto* grid = new QGridLayout;
        auto* title = new QLabel(heading, this);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        outer->addWidget(title);
        outer->addLayout(grid);
        int r = 0;
        ui::addFormRow(grid, r, this, firstCaption, m_f.combo(p + QStringLiteral("1"), firstCaption.chopped(1), true, firstItems));
        ui::addFormRow(grid, r, this, QStringLiteral("HORA:"), m_f.combo(p + QStringLiteral("3"), QStringLiteral("HORA"), true, hourList()));
        ui::addFormRow(grid, r, this, QStringLiteral("GRUPO:"), m_f.combo(p + QStringLiteral("4"), QStringLiteral("GRUPO"), true, groups));
        ui::addFormRow(grid, r, this, QStringLiteral("EVENTO:"), m_f.combo(p + QStringLiteral("5"), QStringLiteral("EVENTO"), true, events));
        QLineEdit* count = m_f.line(p + QStringLiteral("2"), QStringLiteral("QTDA. DE VEZES P/ AGENDAR"));
        count->setValidator(digits);
        count->setFixedWidth(80);
        auto* confirm = new QPushButton(QStringLiteral("&Confirma"), this);
        confirm->setObjectName(confirmName);
        ui::addFormRow(grid, r, this, QStringLiteral("QTDA. DE VEZES P/ AGENDAR:"), count, confirm);
        return confirm;
    };
    QPushButton* c = option(QStringLiteral("1º OPÇÃO - AGENDAMENTO POR DIA DA SEMANA"), QStringLiteral("C"),
                            QStringLiteral("POR DIA DA SEMANA:"), weekdayNames(), QStringLiteral("Confirma1"));
    QPushButton* d = option(QStringLiteral("2º OPÇÃO - AGENDAMENTO POR DIA DO MÊS"), QStringLiteral("D"),
                            QStringLiteral("POR DIA DO MÊS:"), days, QStringLiteral("Confirma2"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Dias:"), this));
    m_walked = new QLabel(QStringLiteral("0"), this);
    m_walked->setObjectName(QStringLiteral("CC"));
    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("codigo"));
    m_xc = new QLabel(this);
    m_xc->setObjectName(QStringLiteral("XC"));
    for (QLabel* l : {m_walked, m_code, m_xc}) bottom->addWidget(l);
    bottom->addStretch(1);
    auto* cmd = new ui::Commands(this);
    cmd->setBar(bottom);
    cmd->button(QStringLiteral("Volta"), QStringLiteral("&Volta"), [this] { close(); });
    outer->addLayout(bottom);
    cmd->wire(c, [this] { byWeekday(); });
    cmd->wire(d, [this] { byMonthDay(); });

    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    if (!error.isEmpty()) ui::readFailed(error, windowTitle());
    m_f.setDate(QStringLiteral("a1"), dates::currentDate());
    m_f.setText(QStringLiteral("C1"), weekdayNames().first());
    m_f.setText(QStringLiteral("D1"), days.first());
    // Hour, group and event start empty so that they have to be chosen; byWeekday and byMonthDay
    // refuse a blank one.
    for (const QString& f : {QStringLiteral("C3"), QStringLiteral("C4"), QStringLiteral("C5"), QStringLiteral("D3"),
                             QStringLiteral("D4"), QStringLiteral("D5")})
        m_f.setText(f, QString());
    m_f.setText(QStringLiteral("C2"), QStringLiteral("0"));
    m_f.setText(QStringLiteral("D2"), QStringLiteral("0"));
    ui::centreOnShow(this);
    base->setFocus();
}

void AGENDA4::byWeekday()
{
    // indexOf gives -1 for a text that is not a weekday name, so adding 1 makes 0 mean none and
    // numbers the names from 1: the third name has index 2 and gives 3.
    const int weekday = int(weekdayNames().indexOf(m_f.text(QStringLiteral("C1")))) + 1;
    const struct {
        QString field, message;
        bool empty;
    } checks[] = {
        {QStringLiteral("C1"), QStringLiteral("Dia da semana não pode ficar em branco."), weekday == 0},
        {QStringLiteral("C3"), QStringLiteral("Hora não pode ficar em branco."), m_f.text(QStringLiteral("C3")).isEmpty()},
        {QStringLiteral("C4"), QStringLiteral("Grupo não pode ficar em branco."), m_f.text(QStringLiteral("C4")).isEmpty()},
        {QStringLiteral("C5"), QStringLiteral("Evento não pode ficar em branco."), m_f.text(QStringLiteral("C5")).isEmpty()},
    };
    // The conditions were worked out when the table was built; the loop reports the first that
    // fails, in table order, and puts the focus on its field.
    for (const auto& c : checks)
        if (c.empty) {
            ui::prompter().message(c.message, ui::Icon::Information, windowTitle());
            m_f.widget(c.field)->setFocus();
            return;
        }
    // Only weekday is set here and only monthDay in byMonthDay; the other member keeps its
    // default.
    Schedule s;
    s.weekday = weekday;
    s.count = m_f.text(QStringLiteral("C2")).toInt();
    s.hour = m_f.text(QStringLiteral("C3"));
    s.group = m_f.text(QStringLiteral("C4"));
    s.event = m_f.text(QStringLiteral("C5"));
    run(s, m_code);
}

void AGENDA4::byMonthDay()
{
    bool isNumber = false;
    const QString dayText = m_f.text(QStringLiteral("D1"));
    // "07" passes. "7" fails on its length, "32" on its range, and "ab" because toInt reports that
    // it is no number.
    const int day = dayText.toInt(&isNumber);
    // Only a listed day: any other text is taken as an empty field.
    const bool listed = isNumber && day >= 1 && day <= 31 && dayText.size() == 2;
    const std::pair<QString, bool> checks[] = {{QStringLiteral("D1"), !listed},
                                                {QStringLiteral("D3"), m_f.text(QStringLiteral("D3")).isEmpty()},
                                                {QStringLiteral("D4"), m_f.text(QStringLiteral("D4")).isEmpty()},
                                                {QStringLiteral("D5"), m_f.text(QStringLiteral("D5")).isEmpty()}};
    // Unlike byWeekday this shows no message; only the focus moves to the first field that fails.
    for (const auto& [field, empty] : checks)
        if (empty) {
            m_f.widget(field)->setFocus();
            return;
        }
    Schedule s;
    s.monthDay = day;
    s.count = m_f.text(QStringLiteral("D2")).toInt();
    s.hour = m_f.text(QStringLiteral("D3"));
    s.group = m_f.text(QStringLiteral("D4"));
    s.event = m_f.text(QStringLiteral("D5"));
    run(s, m_xc);
}

// Runs a rule from either option. The caller fills in all but the base date, which is taken from
// the box here, and passes the label that is to show the last code: m_code for weekdays, m_xc for
// days of the month.
void AGENDA4::run(Schedule s, QLabel* code)
{
    s.base = dateOrToday(m_f, QStringLiteral("a1"));
    ScheduleOutcome out;
    {
        // Lives only in this inner block, so the normal cursor is back before a message is shown.
        ui::BusyCursor busy;
        m_walked->setText(QStringLiteral("0"));
        out = schedule(s, [this](int walked) {
            m_walked->setText(QString::number(walked));
            // The work runs inside this call without returning to the event loop, where setText
            // alone would leave the drawing; repaint draws the number at once.
            m_walked->repaint();
        });
    }
    if (!out.result) {
        ui::prompter().message(out.result.message, ui::Icon::Critical, windowTitle());
        return;
    }
    // The date box moves on to out.next, so confirming again continues from there instead of
    // starting over at the old base date. With a count of 0 the date and the code label stay as
    // they are.
    if (s.count > 0) {
        m_f.setDate(QStringLiteral("a1"), out.next);
        code->setText(out.lastCode);
    }
    ui::settle(this);
    ui::prompter().message(QStringLiteral("Agendamento realizado com sucesso."), ui::Icon::Information, windowTitle());
}

} // namespace service
