#pragma once
// The print choices of the counter sale ("Impressão"): the two coupons, the A4 sale and the
// instalment booklet of the sale the counter sale screen hands over.

#include "common/ui/commands.h"
#include "common/ui/fieldset.h"
#include "frontdesk/core/saleprints.h"

#include <QWidget>

class QLineEdit;

namespace frontdesk {

class VENDAIMPE : public QWidget {
    Q_OBJECT
public:
    explicit VENDAIMPE(const SalePrint& sale, QWidget* parent = nullptr);

    void matrixCoupon();   // "> CUPOM  EM IMPRESSORA MATRICIAL"
    void pageCoupon();     // "> CUPOM EM IMPRESSORA J.T. OU LASER"
    void a4Sale();         // "> A4 EM IMPRESSORA J.T. OU LASER"
    void booklet();        // "> IMPRESSÃO DE CARNÊ"

private:
    SalePrint m_sale;
    QString m_companyName;
    ui::FieldSet m_f;  // TT: the title; X1, X2: the shop's phone and address lines
    ui::Commands m_cmd;
};

} // namespace frontdesk
