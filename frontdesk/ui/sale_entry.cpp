/*
 * Builds the strip where one item of a sale is typed, with its stock, location and picture beside
 * it. The constructor makes the widgets and publishes them as plain pointers; whoever uses the
 * strip fills and reads them directly, and no value is checked here. The two other methods only
 * act on those widgets: one swaps the picture, the other empties part of the entry.
 */
#include "frontdesk/ui/sale_entry.h"

#include "common/ui/fields.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace frontdesk {

ItemEntry::ItemEntry(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* g = new QGridLayout;
    auto box = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    code = box("C1");
    description = box("A1");
    // Text set from code still shows, but Tab and clicks pass the box by.
    description->setReadOnly(true);
    description->setFocusPolicy(Qt::NoFocus);
    price = box("A3");
    quantity = box("C2");
    QFont big = code->font();
    big.setPointSize(big.pointSize() + 4);
    for (QLineEdit* e : {code, description, price, quantity}) e->setFont(big);
    price->setAlignment(Qt::AlignRight);
    quantity->setAlignment(Qt::AlignRight);
    stock = new QLabel(this);
    stock->setObjectName(QStringLiteral("EE"));
    location = new QLabel(this);
    location->setObjectName(QStringLiteral("E24"));

    g->addWidget(new QLabel(QStringLiteral("Código produto"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Quantidade"), this), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor unitário"), this), 0, 2);
    g->addWidget(code, 1, 0);
    g->addWidget(quantity, 1, 1);
    g->addWidget(price, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Descrição"), this), 2, 0);
    g->addWidget(description, 3, 0, 1, 3);
    auto* info = new QHBoxLayout;
    info->addWidget(new QLabel(QStringLiteral("Estoque:"), this));
    info->addWidget(stock);
    info->addSpacing(20);
    info->addWidget(new QLabel(QStringLiteral("Localização:"), this));
    info->addWidget(location);
    info->addStretch(1);
    g->addLayout(info, 4, 0, 1, 3);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    outer->addLayout(g, 1);

    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("IMG1"));
    // The fixed size gives showPicture a known box to scale into, even before the layout has run.
    picture->setFixedSize(150, 120);
    picture->setFrameShape(QFrame::Box);
    picture->setAlignment(Qt::AlignCenter);
    outer->addWidget(picture);
}

void ItemEntry::showPicture(const QString& path)
{
    QPixmap p;
    if (!path.isEmpty() && QFileInfo(path).isFile()) p.load(path);
    // p is still null after an empty path, a folder, a missing file or one Qt cannot decode, and
    // the previous picture is then removed. Otherwise the image fits 150 x 120 undistorted: 300 x
    // 300 becomes 120 x 120.
    if (p.isNull()) picture->clear();
    else picture->setPixmap(p.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Quantity, stock, location and picture keep what they show.
void ItemEntry::clearEntry()
{
    code->clear();
    description->clear();
    price->clear();
}

} // namespace frontdesk
