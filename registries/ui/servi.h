#pragma once
// The services price list: adds and deletes services.

#include <QWidget>

class QLineEdit;
class QTableWidget;

namespace registries {

class SERVI : public QWidget {
    Q_OBJECT
public:
    explicit SERVI(QWidget* parent = nullptr);

    void add();              // "< GRAVA"
    void removeRow(int row); // double click on a row

private:
    void appendRow(const QString& description, const QString& priceText, const QString& code);

    QLineEdit* m_description = nullptr;  // A1
    QLineEdit* m_price = nullptr;        // A2
    QLineEdit* m_code = nullptr;         // COD
    QTableWidget* m_grid = nullptr;      // Grid1
};

} // namespace registries
