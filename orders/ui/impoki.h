#pragma once
// IMPOKI: the supplier's price file imported into the price base (and the products).

#include "common/ui/toolkit.h"

#include <QWidget>

class QLabel;

namespace orders {

inline const QString kPriceImportScreen = QStringLiteral("IMPOKI");

class IMPOKI : public QWidget {
    Q_OBJECT
public:
    explicit IMPOKI(QWidget* parent = nullptr);

private:
    void runImport();
    ui::FieldSet m_f{this};
    QLabel* m_count = nullptr;
};

} // namespace orders
