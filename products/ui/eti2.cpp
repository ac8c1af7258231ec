/*
 * Shows a window for shipping data and prints it as labels. The constructor fills R1 to R4 with
 * the stored sender and hooks the recipient box, so that leaving it looks up the customer's
 * address for R6 to R8. The three print buttons meet in print(), which gathers the fields into one
 * label record, writes it and then runs a report layout. Whether the stored sender could be read
 * is noted once in m_sender and decides later if a sender print may be kept.
 */
#include "products/ui/eti2.h"
#include "common/ui/commands.h"

#include "products/core/labels.h"

#include "registries/core/customer_search.h"

#include "common/report/report.h"
#include "common/ui/fields.h"
#include "common/ui/leaving.h"
#include "common/ui/pagedmodel.h"
#include "common/ui/prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace products {

namespace {
// Goes to print() as a plain int, since this enum is local to the source file and the header
// cannot name it.
enum Kind { SenderLabel, RecipientLabel, RecipientWithData };
} // namespace

eti2::eti2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Buttons, menu words and keys run as commands: the focused field is left first.
    auto* cmd = new ui::Commands(this);
    setObjectName(QStringLiteral("eti2"));
    setWindowTitle(QStringLiteral("Dados para Remessa"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("REMETENTE:"), this), 0, 0);
    // i = 0 makes R1 in row 0 and i = 3 makes R4 in row 3. The names must hold, because the
    // loading below and print() find the fields by them.
    for (int i = 0; i < 4; ++i) g->addWidget(m_f.line(QStringLiteral("R%1").arg(i + 1), QStringLiteral("REMETENTE")), i, 1, 1, 3);
    QComboBox* recipient = m_f.combo(QStringLiteral("R5"), QStringLiteral("DESTINATÁRIO"));
    g->addWidget(new QLabel(QStringLiteral("DESTINATÁRIO:"), this), 4, 0);
    g->addWidget(recipient, 4, 1, 1, 3);
    g->addWidget(m_f.line(QStringLiteral("R6")), 5, 1, 1, 3);
    g->addWidget(m_f.line(QStringLiteral("R7")), 6, 1, 1, 3);
    QLineEdit* cep = m_f.line(QStringLiteral("R8"), QStringLiteral("CEP"));
    ui::cepBox(cep);
    g->addWidget(cep, 7, 1);
    g->addWidget(new QLabel(QStringLiteral("NR. NOTA:"), this), 8, 0);
    g->addWidget(m_f.line(QStringLiteral("R9"), QStringLiteral("NR. NOTA")), 8, 1);
    g->addWidget(new QLabel(QStringLiteral("VOLUME:"), this), 8, 2);
    g->addWidget(m_f.line(QStringLiteral("R10"), QStringLiteral("VOLUME")), 8, 3);

    auto* buttons = new QVBoxLayout;
    cmd->setBar(buttons);
    cmd->button(QStringLiteral("Command4"), QStringLiteral("IMPRIME DADOS DO REMETENTE"), [this] { print(SenderLabel); });
    cmd->button(QStringLiteral("Command2"), QStringLiteral("IMPRIME DADOS DO DESTINÁRIO"), [this] { print(RecipientLabel); });
    cmd->button(QStringLiteral("Command1"), QStringLiteral("IMPRIME DADOS DO DESTINÁRIO / DADOS"),
                [this] { print(RecipientWithData); });
    buttons->addStretch();
    cmd->setBar(nullptr);
    QPushButton* back = cmd->button(QStringLiteral("Command5"), QString(), [this] { close(); });
    back->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    back->setToolTip(QStringLiteral("Volta"));
    buttons->addWidget(back, 0, Qt::AlignRight);
    g->addLayout(buttons, 0, 4, 9, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // Commands leave the focused field first, so a print clicked straight after typing a name has
    // its lookup run before the fields are read.
    ui::onLeave(recipient, [this] { lookUpRecipient(); });

    QString error;
    const Sender s = loadSender(&error);
    for (int i = 0; i < 4; ++i) m_f.setText(QStringLiteral("R%1").arg(i + 1), s.lines[i]);
    // The customers' names are read as the list is shown; the type-ahead asks the registry.
    ui::pagedCombo(recipient, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                   }),
                   [](const QString& prefix) { return registries::customerNameStartingWith(QStringLiteral("A1"), prefix); });
    recipient->setEditText(QString());
    if (!error.isEmpty()) ui::prompter().message(error, ui::Icon::Warning, windowTitle());
    // An empty error text is what counts as a successful read here; print() asks for this state
    // before it lets a sender print be kept.
    m_sender.wasRead(error.isEmpty());

    ui::installFieldBehaviour(this);
    resize(820, 330);
}

// A failed read shows its message and leaves the address as it stands. A name without an address
// also changes nothing, so an unregistered recipient can be typed by hand. When an address is
// found, it replaces whatever R6, R7 and R8 held.
void eti2::lookUpRecipient()
{
    QString error;
    const auto a = recipientAddress(m_f.text("R5"), &error);
    if (!error.isEmpty()) {
        ui::prompter().message(error, ui::Icon::Warning, windowTitle());
        return;
    }
    if (a) {
        m_f.setText("R6", a->street);
        m_f.setText("R7", a->city);
        m_f.setText("R8", a->cep);
    }
}

void eti2::print(int kind)
{
    ShippingLabel l;
    if (kind == SenderLabel) {
        // Sender (R1 to R4) and recipient (R5 to R8) fill the same first four slots, which is why
        // one layout can serve both. The last two slots stay empty unless the print with data sets
        // them.
        l = {m_f.text("R1"), m_f.text("R2"), m_f.text("R3"), m_f.text("R4"), {}, {}};
    } else {
        l = {m_f.text("R5"), m_f.text("R6"), m_f.text("R7"), m_f.text("R8"), {}, {}};
        if (kind == RecipientWithData) {
            l.r9 = m_f.text("R9");
            l.r10 = m_f.text("R10");
        }
    }
    // A sender that could not be read is printed as typed, not kept over the stored one.
    db::Result r = writeShippingLabel(l, kind == SenderLabel && m_sender.isRead());
    // The layout runs only after the record was written. Both steps leave their outcome in r, so
    // the single message at the end covers either failure.
    if (r.ok) {
        report::Request req;
        req.layout = kind == RecipientWithData ? QStringLiteral("ETI3") : QStringLiteral("ETI2");
        req.output = report::Output::Preview;
        req.title = windowTitle();
        r = report::run(req);
    }
    if (!r.ok) ui::prompter().message(r.message, ui::Icon::Warning, windowTitle());
}

} // namespace products
