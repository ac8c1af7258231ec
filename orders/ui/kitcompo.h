#pragma once
// The composition slots KITCOMPO ("Kit -> Composição") of the computer-assembly budget: a slot
// name and its product group; each slot listed here is announced to an open budget screen
// (orders::kitSlotNotifier()).

#include "common/ui/toolkit.h"

#include <QWidget>

class QTableWidget;

namespace orders {

class KITCOMPO : public QWidget {
    Q_OBJECT
public:
    explicit KITCOMPO(QWidget* parent = nullptr);
    void adiciona();            // "< ADICIONA"
    void removeSlot(int row);   // double click on a slot

private:
    void fillGroups();
    void fillSlots();

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    QTableWidget* m_grid = nullptr;
};

} // namespace orders
