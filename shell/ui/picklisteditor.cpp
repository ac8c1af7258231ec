/*
 * Edits the entries of one list file, chosen by the editor's name together with the caption shown
 * in the label TT. Showing the window loads the file into the combo box; add() and remove() send
 * the box's text to the file and hand the result to showOutcome(), which reloads after a change.
 * The chosen file is not stored: listFile() works it out from the label each time. A caller of an
 * editor with several lists must therefore set the caption before showing it.
 */
#include "shell/ui/picklisteditor.h"
#include "common/ui/unsaved.h"
#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fields.h"
#include "common/ui/screens.h"
#include "shell/core/picklists.h"
#include "shell/core/picklists_edit.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {
// The editor and caption together are the key and must be unique. The file name does not follow
// the editor's name: C8.Mdb belongs to editor C2, while editor C8 edits C22, C23 and C24.
struct ListRow {
    const char* editor;
    const char* caption;
    const char* file;
};
// The family: which caption of which editor edits which list file.
const ListRow kLists[] = {
    {"C1", "CADASTRO DE CLASSIFICAÇÃO", "C3.Mdb"},
    {"C1", "CADASTRO DE TIPO/REGIÃO", "C2.Mdb"},
    {"C1", "CADASTRO DE PROFISSÃO/ATIVIDADE", "C4.Mdb"},
    {"C1", "CADASTRO DE VENDEDOR/ATENDENTE", "C1.Mdb"},
    {"C1", "CADASTRO DE TRANSPORTADORA", "C5.Mdb"},
    {"C2", "CADASTRO DE TIPO", "C7.Mdb"},
    {"C2", "CADASTRO DE HISTÓRICOS", "C8.Mdb"},
    {"C2", "CADASTRO DE PLANO DE CONTAS", "C6.Mdb"},
    {"CC4", "CADASTRO DE UNIDADE", "C12.Mdb"},
    {"CC4", "CADASTRO DE GRUPO", "C14.Mdb"},
    {"CC4", "CADASTRO DE GRIFE", "GG.Mdb"},
    {"CC4", "CADASTRO DE MARCA", "C13.Mdb"},
    {"C8", "CADASTRO DE EQUIPAMENTOS", "C22.Mdb"},
    {"C8", "CADASTRO DE MARCAS", "C23.Mdb"},
    {"C8", "CADASTRO DE ACESSÓRIOS", "C24.Mdb"},
    {"C5", "Cadastro de Tipo de Atendimento", "C16.Mdb"},
    {"C6", "Cadastro de Posição.", "C18.Mdb"},
    {"PG", "FORMA DE PAGAMENTO:", "PG.mdb"},
};

// These editors have one row each in kLists, so the constructor can fill in the caption itself.
// With a second row, its loop would keep the last caption found.
bool singleList(const QString& editor)
{
    return editor == QLatin1String("C5") || editor == QLatin1String("C6") || editor == QLatin1String("PG");
}
} // namespace


PickListEditor::PickListEditor(const QString& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(editor);
    // For the other editors TT stays empty until the caller writes it, and listFile() returns an
    // empty string until then.
    setWindowFlags(Qt::Dialog);  // a window even when its caller is its parent
    setWindowTitle(QStringLiteral("Cadastro"));
    auto* lay = new QVBoxLayout(this);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("TT"));
    QFont f = m_caption->font();
    f.setBold(true);
    m_caption->setFont(f);
    lay->addWidget(m_caption);
    if (singleList(editor))
        for (const ListRow& r : kLists)
            if (editor == QLatin1String(r.editor)) m_caption->setText(QString::fromUtf8(r.caption));
    if (editor == QLatin1String("PG")) lay->addWidget(new QLabel(QStringLiteral("MÁXIMO DE 16 CARACTERES."), this));
    lay->addWidget(new QLabel(QStringLiteral("Digite a nova opção e inclua:"), this));
    m_box = new QComboBox(this);
    m_box->setObjectName(editor == QLatin1String("PG") ? QStringLiteral("C1") : QStringLiteral("NOME"));
    m_box->setEditable(true);
    // Otherwise Enter would put the typed text into the combo's list without writing it to the
    // file.
    m_box->setInsertPolicy(QComboBox::NoInsert);
    m_box->setMinimumWidth(280);
    lay->addWidget(m_box);
    auto* buttons = new QHBoxLayout;
    auto* addButton = new QPushButton(QStringLiteral("&Inclui"), this);
    addButton->setObjectName(QStringLiteral("Command1"));
    auto* delButton = new QPushButton(QStringLiteral("&Apaga"), this);
    delButton->setObjectName(QStringLiteral("Command2"));
    auto* back = new QPushButton(editor == QLatin1String("PG") ? QStringLiteral("&Volta") : QStringLiteral("Volta"), this);
    back->setObjectName(QStringLiteral("Command3"));
    for (QPushButton* b : {addButton, delButton, back}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    // Enter after the typed option reaches "Inclui", and Enter there adds it.
    ui::setEnterStop(addButton);
    auto* cmd = new ui::Commands(this);
    cmd->wire(addButton, [this] { add(); });
    cmd->wire(delButton, [this] { remove(); });
    cmd->wire(back, [this] { close(); });
    ui::installFieldBehaviour(this);
    ui::holdDocument(this);
    if (editor == QLatin1String("C5")) ui::centreOnShow(this);
}

// The match is exact, including case and punctuation: CC4 with "CADASTRO DE GRUPO" gives C14.Mdb,
// but with "Cadastro de Grupo" it gives an empty string. load(), add() and remove() then leave the
// files alone.
QString PickListEditor::listFile() const
{
    for (const ListRow& r : kLists)
        if (m_editor == QLatin1String(r.editor) && m_caption->text() == QString::fromUtf8(r.caption))
            return QString::fromLatin1(r.file);
    return {};
}

// Loading waits for the show because the caption is set after construction. It runs again at each
// later show, so load() must preserve what was typed.
void PickListEditor::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    load();
    m_box->setFocus();
}

void PickListEditor::load()
{
    const QString file = listFile();
    // Saved first because clear() also empties the edit line.
    const QString typed = m_box->currentText();
    m_box->clear();
    if (!file.isEmpty()) {
        // A list that could not be read is said, never shown as an empty list.
        const auto entries = readPickList(file);
        if (ui::said(entries, windowTitle())) m_box->addItems(*entries);
    }
    // Filling an empty combo selects its first entry, which would look like the user's choice;
    // this undoes that before the typed text returns.
    m_box->setCurrentIndex(-1);
    m_box->setEditText(typed);
    // The opening screen set the hourglass before showing the editor; the list is in now.
    ui::defaultCursor();
}

// An empty text stops here for every editor except C5, which passes it on to addPickEntry(); C6
// also shows a message.
void PickListEditor::add()
{
    const QString file = listFile();
    QString text = m_box->currentText();
    const bool pg = m_editor == QLatin1String("PG");
    if (text.isEmpty()) {
        if (m_editor == QLatin1String("C6"))
            ui::prompter().message(QStringLiteral("Atenção digite o nome antes."));
        if (m_editor != QLatin1String("C5")) {
            m_box->setFocus();
            return;
        }
    }
    if (file.isEmpty()) return;
    if (pg) {
        // Measured before padding and in UTF-16 units, so typed trailing spaces count. A text that
        // is too long is discarded from the box.
        if (text.size() > kPaymentFormWidth) {
            ui::prompter().message(QStringLiteral("Descrição com mais de 16 caracteres."));
            m_box->setEditText(QString());
            m_box->setFocus();
            return;
        }
        text = padPaymentForm(text);
        m_box->setEditText(text);
    }
    ListOutcome r;
    {
        // The inner block ends the busy cursor before showOutcome() can put up a message.
        ui::BusyCursor busy;
        r = addPickEntry(file, text);
    }
    showOutcome(r, QStringLiteral("Inclusão realizada com sucesso."));
}

// Sends the box's text as it stands, without the padding add() applies for PG. Empty text or an
// unknown caption ends it silently.
void PickListEditor::remove()
{
    const QString file = listFile();
    const QString text = m_box->currentText();
    if (text.isEmpty() || file.isEmpty()) return;
    ListOutcome r;
    {
        ui::BusyCursor busy;
        r = removePickEntry(file, text);
    }
    showOutcome(r, QStringLiteral("Exclusão realizada com sucesso."));
}

// After an add or delete: the failure's message, or the list reloaded, the box emptied and the
// success message.
void PickListEditor::showOutcome(const ListOutcome& r, const QString& success)
{
    // A failure leaves the box untouched, so the user can correct the text or try again.
    if (r.change == ListChange::Failed) {
        ui::prompter().message(r.message);
        return;
    }
    // Nothing was written, so there is no reload and no success message.
    if (r.change == ListChange::Unchanged) return;
    // load() puts the typed text back, which is why the box is emptied after it.
    load();
    m_box->setEditText(QString());
    ui::settle(this);
    ui::prompter().message(success);
}

} // namespace shell
