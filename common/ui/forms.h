#pragma once
// One row of a captioned form: the caption in the first column, the field (and an optional button
// beside it) in the second.

#include <QString>

class QGridLayout;
class QWidget;

namespace ui {

void addFormRow(QGridLayout* form, int& row, QWidget* owner, const QString& caption, QWidget* field,
                QWidget* extra = nullptr);

} // namespace ui
