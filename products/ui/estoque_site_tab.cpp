/*
 * Lets the user fill in the product's web-shop fields and start the actions on the site: choosing
 * photo names, opening the upload page, exporting the products and opening the site management
 * screen. The three photo rows share locatePhoto and sendPhoto, told apart by the field name each
 * button carries. The site actions take the address from the SITE box at the moment of the click,
 * so an edit there takes effect at once.
 */
#include "products/ui/estoque_site_tab.h"
#include "common/ui/commands.h"
#include "products/core/webshop.h"
#include "products/ui/estoque_fields.h"
#include "products/screens.h"

#include "common/ui/helpers.h"
#include "common/ui/prompter.h"
#include "common/ui/screens.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace products {

SiteTab::SiteTab(FieldSet& fields, QWidget* parent) : QWidget(parent), m_fields(fields)
{
    // Its buttons run as commands: the focused field is left first.
    auto* cmd = new ui::Commands(this);
    auto* g = new QGridLayout(this);
    int row = 0;
    // Each row gives the field name, its caption, and the object names of the button that finds
    // the photo and the one that sends it.
    const QList<std::tuple<QString, QString, const char*, const char*>> photos{
        {QStringLiteral("S5"), QStringLiteral("FOTO 1: ( 81 x 81 x 16 m )"), "Command16", "Command19"},
        {QStringLiteral("S2"), QStringLiteral("FOTO 2:  ( 217 x 235 x 16 m )"), "Command22", "Command20"},
        {QStringLiteral("S4"), QStringLiteral("FOTO 3: ( 217 x 235 x 16 m )"), "Command18", "Command21"}};
    for (const auto& [field, caption, locate, send] : photos) {
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(fields.box(this, field), row, 1);
        auto* find = commandButton(this, QString::fromLatin1(locate), QStringLiteral("..."), QStringLiteral("Localiza foto"));
        find->setFixedWidth(28);
        // The button stays out of the Tab order, so the keyboard goes from the photo name straight
        // to the send button.
        find->setFocusPolicy(Qt::NoFocus);
        // Copied because a structured binding cannot be captured by a lambda before C++20; both
        // handlers of the row take their own copy.
        const QString f = field;
        cmd->wire(find, [this, f] { locatePhoto(f); });
        g->addWidget(find, row, 2);
        auto* upload = commandButton(this, QString::fromLatin1(send), QStringLiteral("< ENVIAR A FOTO PARA O SITE"));
        cmd->wire(upload, [this, f] { sendPhoto(f); });
        g->addWidget(upload, row, 3);
        ++row;
    }
    g->addWidget(new QLabel(QStringLiteral("OBSERVAÇÕES DO PRODUTO PARA O SITE:"), this), row++, 0, 1, 4);
    g->addWidget(fields.box(this, QStringLiteral("S3")), row++, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("DESTAQUE? 1º Pag.:"), this), row, 0);
    QComboBox* featured = fields.combo(this, QStringLiteral("S6"), false);
    featured->addItems({QStringLiteral("SIM"), QStringLiteral("NÃO")});
    // Adding the items selected SIM; blanking the text keeps a fresh form from marking the product
    // as featured.
    featured->setEditText(QString());
    featured->setMinimumWidth(featured->fontMetrics().horizontalAdvance(QStringLiteral("NÃO")) + 48);
    g->addWidget(featured, row++, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("ENDEREÇO DO SITE:"), this), row, 0);
    QLineEdit* site = fields.box(this, QStringLiteral("SITE"));
    // Only a starting value: the box can be edited, and the handlers read the box, not the
    // company's setting.
    site->setText(companySite());
    g->addWidget(site, row, 1);
    auto* update = commandButton(this, QStringLiteral("Command17"), QStringLiteral(">> ATUALIZAR SITE"));
    cmd->wire(update, [this] {
        const QString address = m_fields.text(QStringLiteral("SITE"));
        // The export is handed over as a function, so the helper decides when it runs and gets its
        // result.
        ui::exportThenOpen(address, sitePage(address, kSiteProductPage), [] { return db::Result(exportToSite()); });
    });
    g->addWidget(update, row, 3);
    ++row;
    auto* manage = commandButton(this, QStringLiteral("Command38"), QStringLiteral("Gerenciamento do Site"));
    cmd->wire(manage, [] { ui::openScreen(screens::sites); });
    g->addWidget(manage, row, 3);
    g->setColumnStretch(1, 1);
    // The empty row below the last button takes the spare height, which keeps the rows above
    // packed at the top.
    g->setRowStretch(row + 1, 1);
}

// Only the file name is kept, without its folder: /fotos/anel.jpg becomes anel.jpg. A cancelled
// dialog gives an empty name and leaves the field as it was.
void SiteTab::locatePhoto(const QString& field)
{
    const QString chosen = ui::prompter().openFile(QStringLiteral("Localiza foto"));
    if (chosen.isEmpty()) return;
    m_fields.setText(field, QFileInfo(chosen).fileName().trimmed());
}

// The address is checked before the photo name, and the first one found blank gets a message and
// the focus. Blanks alone count as empty.
void SiteTab::sendPhoto(const QString& field)
{
    const QString site = m_fields.text(QStringLiteral("SITE"));
    if (site.trimmed().isEmpty()) {
        ui::prompter().message(QStringLiteral("Não foi encontrado o site para o envio."));
        m_fields.focus(QStringLiteral("SITE"));
        return;
    }
    if (m_fields.text(field).trimmed().isEmpty()) {
        ui::prompter().message(QStringLiteral("Não foi encontrado o nome da foto para o envio."));
        m_fields.focus(field);
        return;
    }
    // This opens the site's upload page, and a false result is reported as an invalid address.
    if (!ui::openWebPage(sitePage(site, kSiteUploadPage)))
        ui::prompter().message(QStringLiteral("Endereço do site inválido."), ui::Icon::Warning);
}

} // namespace products
