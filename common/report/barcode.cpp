#include "common/report/barcode.h"

#include <QPainter>
#include <zint.h>

namespace report {

bool drawBarcode(QPainter& p, const QRectF& box, const QString& data, const QString& symbology, bool showText)
{
    const QByteArray bytes = data.trimmed().toLatin1();
    if (bytes.isEmpty() || box.width() <= 0 || box.height() <= 0) return false;
    zint_symbol* sym = ZBarcode_Create();
    if (!sym) return false;
    sym->symbology = symbology == QLatin1String("ean13") ? BARCODE_EANX : BARCODE_CODE39;
    sym->show_hrt = 0;  // the text is drawn below by us, in the report's font
    const int err = ZBarcode_Encode_and_Buffer_Vector(sym, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                      bytes.size(), 0);
    bool ok = err < ZINT_ERROR && sym->vector && sym->vector->width > 0 && sym->vector->height > 0;
    if (ok) {
        QRectF bars = box;
        QString human;
        if (showText) {
            // EAN-13 shows the check digit zint added.
            human = QString::fromLatin1(reinterpret_cast<const char*>(sym->text));
            if (human.isEmpty()) human = data.trimmed();
            bars.setHeight(box.height() * 0.75);
        }
        const double sx = bars.width() / sym->vector->width;
        const double sy = bars.height() / sym->vector->height;
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (zint_vector_rect* r = sym->vector->rectangles; r; r = r->next)
            p.drawRect(QRectF(bars.left() + r->x * sx, bars.top() + r->y * sy, r->width * sx, r->height * sy));
        p.restore();
        if (showText) {
            const QRectF textBox(box.left(), bars.bottom(), box.width(), box.height() - bars.height());
            p.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter, human);
        }
    }
    ZBarcode_Delete(sym);
    return ok;
}

} // namespace report
