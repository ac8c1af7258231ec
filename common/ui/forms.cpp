#include "common/ui/forms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace ui {

void addFormRow(QGridLayout* form, int& row, QWidget* owner, const QString& caption, QWidget* field, QWidget* extra)
{
    form->addWidget(new QLabel(caption, owner), row, 0);
    if (extra) {
        auto* h = new QHBoxLayout;
        h->addWidget(field, 1);
        h->addWidget(extra);
        form->addLayout(h, row, 1);
    } else {
        form->addWidget(field, row, 1);
    }
    ++row;
}

} // namespace ui
