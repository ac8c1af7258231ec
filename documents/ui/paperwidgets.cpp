#include "documents/ui/paperwidgets.h"

#include "common/ui/pagedmodel.h"
#include "registries/core/customer_search.h"

#include <QComboBox>
#include <QLabel>

namespace documents {

void customerNameBox(QComboBox* box)
{
    box->setMinimumContentsLength(30);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui::pagedCombo(box, ui::showingFailure([](const QStringList* after, int n, QString* e) {
                       return registries::customerNamesPage(QStringLiteral("A1"), after, n, e);
                   }),
                   [](const QString& prefix) { return registries::customerNameStartingWith(QStringLiteral("A1"), prefix); });
}

QLabel* hintLabel(QWidget* parent, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setStyleSheet(QStringLiteral("color: #000080;"));
    return l;
}

} // namespace documents
