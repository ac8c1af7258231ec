#pragma once
// Item entry of the counter sale: code, description, unit price, quantity, stock, location and
// the product's picture.

#include <QWidget>

class QLabel;
class QLineEdit;

namespace frontdesk {

class ItemEntry : public QWidget {
    Q_OBJECT
public:
    explicit ItemEntry(QWidget* parent = nullptr);

    QLineEdit* code = nullptr;         // C1
    QLineEdit* description = nullptr; // A1
    QLineEdit* price = nullptr;        // A3
    QLineEdit* quantity = nullptr;     // C2
    QLabel* stock = nullptr;           // EE
    QLabel* location = nullptr;        // E24
    QLabel* picture = nullptr;         // IMG1

    void showPicture(const QString& path);   // empty or missing file: no picture
    void clearEntry();                       // C1, A1, A3
};

} // namespace frontdesk
