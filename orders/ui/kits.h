#pragma once
// The kit registry KITS ("Cadastro de Composições"): a kit's lines (quantity, description, code)
// and its dollar values and commission, saved over every row of its name or deleted.

#include "common/ui/toolkit.h"

#include <QWidget>

class QTableWidget;

namespace orders {

class KITS : public QWidget {
    Q_OBJECT
public:
    explicit KITS(QWidget* parent = nullptr);
    void NKIT();       // the kit names anew
    void limpa();      // the screen cleared
    void loadKit();    // leaving K1, or the button beside it
    void lanca();      // "< Lança"
    void grava();
    void apaga();
    void novo();
    void removeLine(int row);

private:
    void stripe();
    void ajuda();

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    ui::LoadedDocument m_doc{this};
    QTableWidget* m_grid = nullptr;
};

} // namespace orders
