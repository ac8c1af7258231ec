#pragma once
// PEDI: the tag registry, opened by F1 of the order and budget screens with their document number
// and customer.

#include "common/ui/toolkit.h"

#include <QWidget>

class QTableWidget;

namespace orders {

class PEDI : public QWidget {
    Q_OBJECT
public:
    explicit PEDI(QWidget* parent = nullptr);
    // The opener's document: number and customer; the list starts empty.
    void openFor(const QString& number, const QString& name);

private:
    void grava();
    void busca();
    void remove(int row);

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    QTableWidget* m_list = nullptr;
};

} // namespace orders
