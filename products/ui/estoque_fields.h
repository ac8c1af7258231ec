#pragma once
// The named boxes of the product screen, shared by its tabs: each tab makes its boxes here, and
// the screen reads and writes any of them by its field name.

#include <QMap>
#include <QPixmap>
#include <QLabel>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace products {

// The boxes that the screen's rules reason about, by what they hold.
namespace box {
inline const QString code = QStringLiteral("E1");
inline const QString supplierCode = QStringLiteral("E2");
inline const QString barcode = QStringLiteral("E3");
inline const QString date = QStringLiteral("E4");
inline const QString description = QStringLiteral("E5");
inline const QString unit = QStringLiteral("E6");
inline const QString initialCost = QStringLiteral("E8");
inline const QString finalCost = QStringLiteral("E19");
inline const QString salePrice = QStringLiteral("E22");
inline const QString brand = QStringLiteral("E7");
inline const QString currency = QStringLiteral("E23");
inline const QString minimum = QStringLiteral("E25");
inline const QString group = QStringLiteral("E26");
inline const QString notes = QStringLiteral("E27");
inline const QString inPriceTable = QStringLiteral("E28");
inline const QString photo = QStringLiteral("E29");
inline const QString stock = QStringLiteral("E30");
inline const QString supplier = QStringLiteral("K1");
inline const QString designerLabel = QStringLiteral("K2");
inline const QString status = QStringLiteral("ST");
inline const QString site = QStringLiteral("S1");
inline const QString quoteProductCode = QStringLiteral("P1");
inline const QString quoteProduct = QStringLiteral("P2");
inline const QString quoteSupplier = QStringLiteral("P5");
inline const QString quotePhone = QStringLiteral("P6");
inline const QString quoteContact = QStringLiteral("P7");
inline const QString quoteValue = QStringLiteral("P8");
inline const QString quoteDelivery = QStringLiteral("P9");
inline const QString quoteCondition = QStringLiteral("P10");
inline const QString quoteNumber = QStringLiteral("NN");
inline const QString partSupplier = QStringLiteral("XF");
inline const QString partCode = QStringLiteral("C3");
inline const QString partDescription = QStringLiteral("C4");
inline const QString partQuantity = QStringLiteral("C1");
inline const QString partUnit = QStringLiteral("C2");
inline const QString partValue = QStringLiteral("VC");
} // namespace box

inline const QString kZeroAmount = QStringLiteral("0,00");

class FieldSet {
public:
    // A text box; an amount box shows "#,##0.00" on leaving (more decimals kept), a percentage or
    // quantity box keeps what was typed.
    QLineEdit* box(QWidget* parent, const QString& name);
    QLineEdit* amountBox(QWidget* parent, const QString& name);
    QLineEdit* percentBox(QWidget* parent, const QString& name);
    QComboBox* combo(QWidget* parent, const QString& name, bool typeAhead);
    void add(const QString& name, QWidget* w) { m_fields[name] = w; }

    QWidget* widget(const QString& name) const { return m_fields.value(name); }
    QComboBox* comboBox(const QString& name) const;
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& value);
    void focus(const QString& name) const;
    const QMap<QString, QWidget*>& all() const { return m_fields; }

private:
    QMap<QString, QWidget*> m_fields;
};

// Small helpers of the tabs.
QPushButton* commandButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip = {});
QTableWidget* productGrid(QWidget* parent, const QString& name, const QStringList& headers);
void appendRow(QTableWidget* g, const QStringList& cells);
QString cell(const QTableWidget* g, int r, int c);
// Refills a combo's list and keeps what is typed in it.
void refillCombo(QComboBox* c, const QStringList& items);

// A picture scaled, whole, to the space its label has; it never asks for the picture's own size.
class ScaledPicture : public QLabel {
public:
    explicit ScaledPicture(QWidget* parent = nullptr);
    void setPicture(const QPixmap& pic);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* ev) override;

private:
    void rescale();
    QPixmap m_picture;
};

} // namespace products
