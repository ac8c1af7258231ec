#pragma once
// TELA: the deletion of old documents, the orders and purchase orders or the service orders up
// to a date. Built here, above both subsystems it deletes from; each subsystem deletes its own
// documents in its core.

#include "common/ui/toolkit.h"

#include <QWidget>

namespace service {

class TELA : public QWidget {
    Q_OBJECT
public:
    explicit TELA(QWidget* parent = nullptr);

private:
    void purge(bool serviceOrders);

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
};

} // namespace service
