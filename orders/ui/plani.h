#pragma once
// The order follow-up sheet plani ("Planilha de Acompanhamento de Pedido") and its payment
// dialog PLANIX ("Movimento").

#include "orders/core/searches.h"
#include "common/ui/toolkit.h"

#include <QDialog>

namespace ui {
class PagedModel;
}

namespace orders {

inline const QString kFollowUpScreen = QStringLiteral("plani");
inline const QString kFollowUpPaymentScreen = QStringLiteral("PLANIX");

class plani : public QDialog {
    Q_OBJECT
public:
    explicit plani(QWidget* parent = nullptr);
    void list(bool bySupplier);

private:
    void chosen(int row);

    ui::FieldSet m_f{this};
    ui::PagedModel* m_model = nullptr;
};

class PLANIX : public QDialog {
    Q_OBJECT
public:
    explicit PLANIX(QWidget* parent = nullptr);
    void setOrder(const QString& number, const QString& customer);
    void confirm();  // "&CONFIRMA"

private:
    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
};

} // namespace orders
