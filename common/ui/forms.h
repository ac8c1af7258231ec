#pragma once
// One row of a captioned form: the caption in the first column, the field (and an optional button
// beside it) in the second.

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

namespace ui {

void addFormRow(QGridLayout* form, int& row, QWidget* owner, const QString& caption, QWidget* field,
                QWidget* extra = nullptr);

// A tall form page inside a scroll area, for a screen that must fit a laptop's screen: the area
// asks for the page's whole size up to maxHeight and scrolls below that.
QWidget* scrollingPage(QWidget* page, int maxHeight = 520);

// A sunken, right-aligned box showing a computed total, named for the tests and the screen's code.
QLabel* totalLabel(QWidget* parent, const QString& name, int minWidth, const QString& text = QStringLiteral("0,00"));

} // namespace ui
