#pragma once
// Barcodes drawn from libzint's vector output, scaled into a box.

#include <QRectF>
#include <QString>

class QPainter;

namespace report {

// symbology "code39" or "ean13". False (nothing drawn) when the data cannot be encoded.
bool drawBarcode(QPainter& p, const QRectF& box, const QString& data, const QString& symbology, bool showText);

} // namespace report
