/*
 * Fills in, stores and prints a promissory note, front and back. Changes to the due date or the
 * value rewrite two hidden fields with the same in words, and leaving a name box looks up its tax
 * number. Printing the front stores the note first, because the preview reads the stored record of
 * this station. The back is previewed from that same record, so a front must have been stored
 * before.
 */
#include "documents/ui/np.h"
#include "common/dates.h"

#include "common/format.h"
#include "common/report/report.h"
#include "common/ui/screens.h"
#include "documents/core/paperwords.h"
#include "documents/core/promissory.h"
#include "documents/ui/paperwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace documents {

namespace {

// Builds a due date list that starts blank. For the months the longest entry has 8 letters, so the
// box is given room for 9 characters.
QComboBox* listBox(ui::FieldSet& f, const QString& name, const QString& caption, const QStringList& items)
{
    QComboBox* c = f.combo(name, caption, true, items);
    // Wide enough for the longest entry ("SETEMBRO").
    int longest = 0;
    // size() may be wider than int, and std::max needs both arguments of one type, hence the cast.
    for (const QString& i : items) longest = std::max(longest, int(i.size()));
    c->setMinimumContentsLength(longest + 1);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // An empty edit text means nothing is chosen yet, where the combo would otherwise show its
    // first entry.
    c->setEditText(QString());
    return c;
}

} // namespace

// The signals are connected before startValues runs, so setting the year already passes through
// dueDateChanged.
NP::NP(QWidget* parent) : QWidget(parent, Qt::Window)
{
    QVBoxLayout* outer = paperFrame(this, m_cmd, QStringLiteral("Promissória"),
                                    {{QStringLiteral("Novo"), [this] { novo(); }},
                                     {QStringLiteral("Imprime frente"), [this] { printFront(); }},
                                     {QStringLiteral("Imprime verso"), [this] { printBack(); }},
                                     {QStringLiteral("Volta"), [this] { close(); }}});

    auto* g = new QGridLayout;
    outer->addLayout(g);
    QComboBox* a1 = listBox(m_f, QStringLiteral("A1"), QStringLiteral("DIA"), noteDays());
    QComboBox* a2 = listBox(m_f, QStringLiteral("A2"), QStringLiteral("MÊS"), noteMonths());
    QComboBox* a3 = listBox(m_f, QStringLiteral("A3"), QStringLiteral("ANO"), noteYears());
    QLineEdit* code = m_f.line(QStringLiteral("CODi"), QStringLiteral("NÚMERO"), 4);
    code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), code));
    QLineEdit* a4 = m_f.decimal(QStringLiteral("A4"), QStringLiteral("VALOR"));
    ui::setEmptyText(a4, QString());
    QLineEdit* a6 = m_f.line(QStringLiteral("A6"), QStringLiteral("PAGAR"));
    QComboBox* a7 = m_f.combo(QStringLiteral("A7"), QStringLiteral("A"));
    customerNameBox(a7);
    QLineEdit* a8 = m_f.line(QStringLiteral("A8"), QStringLiteral("CPF / CNPJ."));
    QLineEdit* a10 = m_f.line(QStringLiteral("A10"), QStringLiteral("PAGÁVEL EM"));
    QLineEdit* a15 = m_f.line(QStringLiteral("A15"), QStringLiteral("DATA DA EMISSÃO"));
    QComboBox* a11 = m_f.combo(QStringLiteral("A11"), QStringLiteral("EMITENTE"));
    customerNameBox(a11);
    QLineEdit* a12 = m_f.line(QStringLiteral("A12"), QStringLiteral("C.P.F.: / CNPJ.:"));
    QLineEdit* a14 = m_f.line(QStringLiteral("A14"), QStringLiteral("ENDEREÇO"));
    QComboBox* a16 = m_f.combo(QStringLiteral("A16"), QStringLiteral("AVALISTA"));
    customerNameBox(a16);
    QLineEdit* a17 = m_f.line(QStringLiteral("A17"), QStringLiteral("C.P.F.: / CNPJ.:"));
    QComboBox* a18 = m_f.combo(QStringLiteral("A18"), QStringLiteral("AVALISTA"));
    customerNameBox(a18);
    QLineEdit* a19 = m_f.line(QStringLiteral("A19"), QStringLiteral("C.P.F.: / CNPJ.:"));
    // The words, kept with the note and printed, not typed.
    QLineEdit* a5 = m_f.line(QStringLiteral("A5"), QStringLiteral("VENCIMENTO POR EXTENSO"));
    QLineEdit* a9 = m_f.line(QStringLiteral("A9"), QStringLiteral("VALOR POR EXTENSO"));
    // Hidden and left out of the grid, yet still fields of m_f, so they are written, cleared and
    // read by name like the visible ones.
    a5->hide();
    a9->hide();

    int row = 0;
    const auto label = [this](const char* t) { return new QLabel(QString::fromUtf8(t), this); };
    g->addWidget(label("VENCIMENTO:"), row, 0);
    auto* due = new QHBoxLayout;
    due->addWidget(a1);
    due->addWidget(a2);
    due->addWidget(a3);
    due->addStretch(1);
    g->addLayout(due, row, 1);
    g->addWidget(label("NÚMERO:"), row, 2);
    // The last widget of a grid line carries the row++, so the pairs before it share the same row.
    // A widget inserted after it would land one line lower.
    g->addWidget(code, row++, 3);
    g->addWidget(label("VALOR:"), row, 0);
    g->addWidget(a4, row, 1);
    g->addWidget(label("PAGAR:"), row, 2);
    g->addWidget(a6, row++, 3);
    g->addWidget(label("A:"), row, 0);
    g->addWidget(a7, row, 1);
    g->addWidget(label("CPF / CNPJ.:"), row, 2);
    g->addWidget(a8, row++, 3);
    g->addWidget(label("PAGÁVEL EM:"), row, 0);
    g->addWidget(a10, row, 1);
    g->addWidget(label("DATA DA EMISSÃO:"), row, 2);
    g->addWidget(a15, row++, 3);
    g->addWidget(label("EMITENTE:"), row, 0);
    g->addWidget(a11, row, 1);
    g->addWidget(label("C.P.F.: / CNPJ.:"), row, 2);
    g->addWidget(a12, row++, 3);
    g->addWidget(label("ENDEREÇO"), row, 0);
    g->addWidget(a14, row++, 1, 1, 3);
    g->addWidget(label("AVALISTA(S):"), row++, 0);
    g->addWidget(label("NOME:"), row, 0);
    g->addWidget(a16, row, 1);
    g->addWidget(label("C.P.F.: / CNPJ.:"), row, 2);
    g->addWidget(a17, row++, 3);
    g->addWidget(label("NOME:"), row, 0);
    g->addWidget(a18, row, 1);
    g->addWidget(label("C.P.F.: / CNPJ.:"), row, 2);
    g->addWidget(a19, row++, 3);
    g->setColumnMinimumWidth(1, 320);
    g->setColumnMinimumWidth(3, 200);
    outer->addStretch(1);

    // The due date in words never disagrees with the one in figures.
    for (QComboBox* c : {a1, a2, a3}) connect(c, &QComboBox::currentTextChanged, this, [this] { dueDateChanged(); });
    // Runs on each change of the text, typed or set by code, so the words follow the figure while
    // it is being entered.
    connect(a4, &QLineEdit::textChanged, this, [this] { valueChanged(); });
    ui::onLeave(a7, [this] { taxNumber(QStringLiteral("A7"), QStringLiteral("A8")); });
    ui::onLeave(a11, [this] { taxNumber(QStringLiteral("A11"), QStringLiteral("A12")); });
    ui::onLeave(a16, [this] { taxNumber(QStringLiteral("A16"), QStringLiteral("A17")); });
    ui::onLeave(a18, [this] { taxNumber(QStringLiteral("A18"), QStringLiteral("A19")); });
    ui::installFieldBehaviour(this);
    startValues();
    ui::centreOnShow(this);
}

// Sets the year, number and issue date of a new note. Day and month are not touched: they are
// blank when the screen opens and keep their choice after novo.
void NP::startValues()
{
    m_f.setText(QStringLiteral("A3"), QString::number(dates::currentDate().year()));
    m_f.setText(QStringLiteral("CODi"), QStringLiteral("0001"));
    m_f.setText(QStringLiteral("A15"), issueDateText(dates::currentDate()));
}

void NP::dueDateChanged()
{
    m_f.setText(QStringLiteral("A5"), dueDateWords(m_f.text(QStringLiteral("A1")), m_f.text(QStringLiteral("A2")),
                                                   m_f.text(QStringLiteral("A3"))));
}

// Writes the value in words to A9. An empty or unreadable value empties A9, so words from an
// earlier figure do not stay beside a new one.
void NP::valueChanged()
{
    const QString text = m_f.text(QStringLiteral("A4"));
    const auto value = m_f.money(QStringLiteral("A4"));
    m_f.setText(QStringLiteral("A9"), text.isEmpty() || !value ? QString() : wrappedAmountWords(*value, WordsWrap::Note));
}

// Looks up the tax number for the name in one field and puts it in its partner, such as A7 into
// A8. A name that is not found gives no value and no error, and the partner keeps what was typed;
// a failed read is reported. A number found replaces the one there.
void NP::taxNumber(const QString& nameField, const QString& taxField)
{
    const QString name = m_f.text(nameField);
    if (name.isEmpty()) return;
    QString error;
    const auto t = noteTaxNumber(name, &error);
    if (!t) {
        if (!error.isEmpty()) ui::readFailed(error, windowTitle());
        return;
    }
    m_f.setText(taxField, *t);
}

void NP::novo()
{
    // A3, CODi and A15 are not listed because startValues overwrites them. A1 and A2 are not
    // listed either, so the due day and month carry over to the next note.
    m_f.clear({"A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11", "A12", "A14", "A16", "A17", "A18", "A19"});
    startValues();
    m_f.widget(QStringLiteral("A1"))->setFocus();
}

// Stores the note and then previews its front. The order is essential: the report takes its data
// from the table, and a failed store returns before any preview.
void NP::printFront()
{
    if (m_f.text(QStringLiteral("A4")).isEmpty() || m_f.text(QStringLiteral("A7")).isEmpty()) {
        ui::prompter().message(kNoteIncomplete, ui::Icon::Information, windowTitle());
        return;
    }
    ui::Reading r;
    const Money value = m_f.money(r, QStringLiteral("A4"));
    if (!r) return;
    // Puts the figure in its standard format before the fields are collected, so the stored text
    // agrees with value. If the text changes, valueChanged renews the words as well.
    m_f.setText(QStringLiteral("A4"), fmt::money(value));
    // Needed although the lists already trigger it: novo empties A5 but keeps day and month, and
    // if the year is unchanged too, no signal brings the words back.
    dueDateChanged();
    QMap<QString, QString> fields;
    for (const QString& c : noteColumns()) fields[c] = m_f.text(c);
    const db::Result stored = storeNoteFront(fields, value);
    if (!stored) {
        ui::readFailed(stored.message, windowTitle());
        return;
    }
    // The formula picks the record by station, so the preview shows the note just stored here and
    // not one from another station.
    previewPaper(QStringLiteral("P1IMP"), kNoteFile, kNoteTable,
                 report::equalityFormula(kNoteTable, kNoteStationColumn, noteStation()), windowTitle());
}

// Previews the back of the note last stored by this station. Nothing is stored here, so changes
// made on the screen since the front was printed play no part.
void NP::printBack()
{
    QString error;
    const auto has = hasNoteFront(&error);
    // The read has three outcomes: a failure leaves no value and is reported by said, false means
    // this station has no front stored, and only true goes on to the preview. said is tested
    // first, so the value is looked at only when there is one.
    if (!ui::said(has, error, windowTitle()) || !*has) return;
    previewPaper(QStringLiteral("P2IMP"), kNoteFile, kNoteTable,
                 report::equalityFormula(kNoteTable, kNoteStationColumn, noteStation()), windowTitle());
}

} // namespace documents
