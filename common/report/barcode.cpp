#include "common/report/barcode.h"

#include <QPainter>
#include <zint.h>

namespace report {

bool drawBarcode(QPainter& p, const QRectF& box, const QString& data, const QString& symbology, bool showText)
{
    const bool code39 = symbology != QLatin1String("ean13");
    QString value = data.trimmed();
    // Stored "*000123*": the asterisks are Code 39's own start and stop, not data.
    if (code39 && value.size() >= 2 && value.startsWith('*') && value.endsWith('*')) value = value.mid(1, value.size() - 2);
    const QByteArray bytes = value.toLatin1();
    if (value.isEmpty() || box.width() <= 0 || box.height() <= 0) return false;
    zint_symbol* sym = ZBarcode_Create();
    if (!sym) return false;
    sym->symbology = code39 ? BARCODE_CODE39 : BARCODE_EANX;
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
            if (human.isEmpty()) human = value;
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
    // A code the symbology cannot carry still reaches the label, as text in the bars' place.
    if (!ok) p.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWrapAnywhere, value);
    return ok;
}

} // namespace report
