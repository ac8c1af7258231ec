#pragma once
// Pieces the document screens share.

class QComboBox;
class QLabel;
class QWidget;

namespace documents {

// A name box over the customer registry (every class, in name order), read as it is shown.
void customerNameBox(QComboBox* box);
// The hint line under a search grid.
QLabel* hintLabel(QWidget* parent, const char* text);

} // namespace documents
