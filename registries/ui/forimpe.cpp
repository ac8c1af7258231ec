/*
 * Offers four supplier reports as radio options and runs the chosen one. The constructor builds
 * the options and buttons; print() asks choice() for the report request and passes it to the
 * report engine. choice() takes the values it needs from the parent screen through
 * supplierField(), so the dialog must be opened with the supplier screen as its parent. Those
 * values are read at the moment of printing, not when the dialog opens.
 */
#include "registries/ui/forimpe.h"
#include "common/ui/commands.h"
#include "common/ui/screens.h"

#include "common/ui/fields.h"
#include "common/ui/prompter.h"
#include "registries/core/people.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace registries {

namespace {
// A text value inside a selection formula: quotes doubled, so a typed line cannot end it.
QString quoted(const QString& v) { return QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }
}

FORIMPE::FORIMPE(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Fornecedores -> Relatórios"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Marque a opção desejada e clique em imprimir:"), this));
    // The options share this dialog as parent, so Qt makes them exclusive: checking one unchecks
    // the others, and choice() can test them in turn.
    const auto option = [&](const QString& name, const QString& caption) {
        auto* o = new QRadioButton(caption, this);
        o->setObjectName(name);
        outer->addWidget(o);
        return o;
    };
    m_all = option(QStringLiteral("Option1"), QStringLiteral("> RELATÓRIO RESUMIDO DE FORNECEDORES"));
    m_line = option(QStringLiteral("Option3"), QStringLiteral(">  RELATÓRIO RESUMIDO DE FORNECEDORES POR LINHA"));
    m_address = option(QStringLiteral("Option2"), QStringLiteral("> ENDEREÇO INDIVIDUAL"));
    m_labels = option(QStringLiteral("Option5"), QStringLiteral("> ETIQUETAS PARA MALA DIRETA"));
    auto* bar = new QHBoxLayout;
    const auto button = [&](const QString& name, const QString& caption, std::function<void()> f) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        b->setAutoDefault(false);
        ui::commandsOf(this).wire(b, f);
        bar->addWidget(b);
    };
    button(QStringLiteral("SSCommand7"), QStringLiteral("&Imprime"), [this] { print(); });
    button(QStringLiteral("SSCommand1"), QStringLiteral("&Seleciona"), [this] { choosePrinter(); });
    button(QStringLiteral("SSCommand5"), QStringLiteral("&Volta"), [this] { close(); });
    outer->addLayout(bar);
    ui::installFieldBehaviour(this);
    // Focus on the first option selects it.
    m_all->setChecked(true);
    m_all->setFocus();
}

// Looks a box up by object name anywhere under the parent. No parent, no such widget, or a widget
// that is neither a line edit nor a combo all give an empty string, the same as an empty box.
QString FORIMPE::supplierField(const QString& name) const
{
    QWidget* screen = parentWidget();
    if (!screen) return {};
    QWidget* w = screen->findChild<QWidget*>(name);
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->text();
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    return {};
}

// Fills the request even when a value is lacking, so a caller has to test missing before running
// it. With A20 holding D'OR the line report gets the formula {CLI.A20} = 'D''OR'; the summary and
// the labels carry no formula.
std::optional<FORIMPE::Choice> FORIMPE::choice() const
{
    Choice c;
    c.request.file = kSupplierFile;
    c.request.table = QStringLiteral("CLI");
    c.request.title = windowTitle();
    if (m_all->isChecked()) {
        c.request.layout = QStringLiteral("FORNE1");
    } else if (m_line->isChecked()) {
        const QString line = supplierField(QStringLiteral("A20"));
        if (line.isEmpty()) c.missing = QStringLiteral("Para está impressão você deve selecionar a linha de produtos antes.");
        c.request.layout = QStringLiteral("FORNE2");
        c.request.formula = QStringLiteral("{CLI.A20} = ") + quoted(line);
    } else if (m_address->isChecked()) {
        // a2 only tells whether a supplier is on the screen; the record itself is selected by the
        // code in A1.
        if (supplierField(QStringLiteral("a2")).isEmpty())
            c.missing = QStringLiteral("Para está impressão você deve selecionar o fornecedor antes.");
        c.request.layout = QStringLiteral("FOR3");
        c.request.formula = QStringLiteral("{CLI.A1} = ") + quoted(supplierField(QStringLiteral("A1")));
    } else if (m_labels->isChecked()) {
        c.request.layout = QStringLiteral("FOR4");
    } else {
        return std::nullopt;
    }
    return c;
}

void FORIMPE::print()
{
    const auto c = choice();
    if (!c) return;
    if (!c->missing.isEmpty()) {
        ui::prompter().message(c->missing);
        // The value has to be filled in on the supplier screen, so the dialog gets out of the way.
        // Cancel at the next question, by contrast, leaves it open.
        close();
        return;
    }
    report::Request request = c->request;
    const ui::Answer a = ui::prompter().yesNoCancel(QStringLiteral("Deseja visualizar a impressão?"));
    if (a == ui::Answer::Cancel) return;
    if (a == ui::Answer::Yes) request.output = report::Output::Preview;
    else request.output = report::Output::Printer;
    const db::Result r = report::run(request);
    if (!r) ui::prompter().message(r.message, ui::Icon::Critical, windowTitle());
}

void FORIMPE::choosePrinter()
{
    // The chosen printer becomes the current one, used by the print and by the preview's print.
    report::choosePagePrinter();
}

} // namespace registries
