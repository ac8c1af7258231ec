#pragma once
// The print choices of the counter sale ("Impressão"): the two coupons, the A4 sale and the
// instalment booklet of the sale the counter sale screen hands over.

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
    QLineEdit* m_title = nullptr;   // TT
    QLineEdit* m_phone = nullptr;   // X1
    QLineEdit* m_address = nullptr; // X2
};

} // namespace frontdesk
