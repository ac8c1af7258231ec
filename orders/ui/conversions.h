#pragma once
// The three "<<" number boxes above the order screen's tabs: a budget, a computer-assembly budget
// or a consignment copied onto the screen.

class QLayout;

namespace orders {

class DocumentScreen;

// The row of boxes and buttons (nro, Text1, Text2), wired to the screen's showConverted().
QLayout* conversionRow(DocumentScreen* screen);

} // namespace orders
