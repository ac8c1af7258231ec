/*
 * Finds a customer by name or nickname and hands the whole record to the code that opened the
 * dialog. Leaving the name box runs the search and fills both lists; a double click in either, or
 * a key in the name list, then reads the record by the chosen text. The record travels in
 * customerChosen, emitted just before the dialog accepts. A read that brings no record leaves the
 * dialog open for another choice.
 */
#include "registries/ui/pescada.h"
#include "common/ui/commands.h"
#include "common/ui/leaving.h"
#include "registries/core/customer.h"
#include "registries/core/customer_search.h"

#include "common/ui/fields.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace registries {

namespace {
constexpr int kPageSize = 100;
}

PESCADA::PESCADA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PESCADA"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("DIGITE O NOME DESEJADO (O MAIS PRÓXIMO POSSÍVEL) E TECLE [ENTER]:")), 0, 0, 1, 2);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("NOME"));
    g->addWidget(m_name, 1, 0, 1, 2);
    // Both lists read their rows as they are shown: "silva" may match a registry's tenth part.
    m_names = new QListView;
    m_names->setObjectName(QStringLiteral("RESU"));
    m_nameRows = new ui::PagedModel({QStringLiteral("Nome")}, m_names);
    m_names->setModel(m_nameRows);
    m_nicknames = new QListView;
    m_nicknames->setObjectName(QStringLiteral("RESU2"));
    m_nicknameRows = new ui::PagedModel({QStringLiteral("Apelido")}, m_nicknames);
    m_nicknames->setModel(m_nicknameRows);
    for (QListView* v : {m_names, m_nicknames}) {
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // One row's size stands for all, so the view need not measure each row of a long result.
        v->setUniformItemSizes(true);
    }
    g->addWidget(m_names, 2, 0);
    g->addWidget(m_nicknames, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("APÓS A PESQUISA, DE UM DUPLO CLIQUE SOBRE O NOME DESEJADO.")), 3, 0);
    auto* back = new QPushButton(QStringLiteral("VOLTA"));
    back->setObjectName(QStringLiteral("Command1"));
    g->addWidget(back, 3, 1, Qt::AlignRight);
    // This box and Text3 belong to the dialog but have no place in its grid; they keep the last
    // name and nickname chosen.
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->hide();
    m_text3 = new QLineEdit(this);
    m_text3->setObjectName(QStringLiteral("Text3"));
    m_text3->hide();

    ui::commandsOf(this).wire(back, [this] { reject(); });
    connect(m_names, &QListView::doubleClicked, this, [this](const QModelIndex& i) { chooseName(i.data().toString()); });
    connect(m_nicknames, &QListView::doubleClicked, this, [this](const QModelIndex& i) { chooseNickname(i.data().toString()); });
    m_name->installEventFilter(this);
    // The nickname list gets no filter, so there a choice takes a double click.
    m_names->installEventFilter(this);
    ui::installFieldBehaviour(this);
    setTabOrder(m_name, m_names);
    setTabOrder(m_names, m_nicknames);
    resize(820, 520);
    ui::defaultCursor();
    m_name->setFocus();
}

// Leaving the name box starts the search, but the event still goes on, so the focus moves as
// usual. A key that chooses a name is consumed, which keeps the list from also handling it.
bool PESCADA::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == m_name && ui::isLeaving(ev)) {
        search();
    } else if (obj == m_names && ev->type() == QEvent::KeyPress) {
        // Any character key in the name list (Enter among them) takes the selected name.
        auto* ke = static_cast<QKeyEvent*>(ev);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        // Enter is tested apart because its text is a control character, not a printable one.
        // Arrow keys carry no text and still move the selection, while a letter or the space bar
        // chooses.
        if ((enter || (!ke->text().isEmpty() && ke->text().at(0).isPrint())) && m_names->currentIndex().isValid()) {
            chooseName(m_names->currentIndex().data().toString());
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

void PESCADA::search()
{
    ui::BusyCursor busy;
    // The first screenful of each list is read now, the rest as the user scrolls.
    m_nameRows->reset(ui::showingFailure(customerNameMatches(m_name->text(), false)), kPageSize);
    m_nicknameRows->reset(ui::showingFailure(customerNameMatches(m_name->text(), true)), kPageSize);
    // With the first row current, Enter takes it at once. With no match there is no valid index,
    // and eventFilter lets the key pass.
    if (m_nameRows->rowCount()) m_names->setCurrentIndex(m_nameRows->index(0, 0));
}

void PESCADA::chooseName(const QString& name)
{
    m_text1->setText(name);
    load(QStringLiteral("A1"), name);
}

void PESCADA::chooseNickname(const QString& nickname)
{
    m_text3->setText(nickname);
    load(QStringLiteral("A2"), nickname);
}

// Reads the customer whose field equals the value: A1 for a name, A2 for a nickname. No row and no
// error text means nobody was found, and the dialog stays open without a message.
void PESCADA::load(const QString& field, const QString& value)
{
    QString error;
    std::optional<QVariantMap> row;
    {
        ui::BusyCursor busy;
        row = customerByField(field, value, &error);
    }
    if (!row) {
        if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Critical);
        return;
    }
    // Emitted before accept(), so directly connected receivers have the record by the time the
    // dialog closes.
    emit customerChosen(*row);
    accept();
}

} // namespace registries
