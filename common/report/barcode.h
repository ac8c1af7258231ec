#pragma once
// Barcodes drawn from libzint's vector output, scaled into a box.

#include <QRectF>
#include <QString>

class QPainter;

namespace report {

// symbology "code39" or "ean13"; Code 39 data framed by asterisks ("*000123*") is the text between
// them. False when the data cannot be encoded: the text is then drawn in the bars' place.
bool drawBarcode(QPainter& p, const QRectF& box, const QString& data, const QString& symbology, bool showText);

} // namespace report
