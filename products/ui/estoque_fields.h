#pragma once
// The named boxes of the product screen, shared by its tabs: each tab makes its boxes here, and
// the screen reads and writes any of them by its field name.

#include "common/ui/fieldset.h"

#include <QList>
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

// The product screen's declared fields: the toolkit's FieldSet, with the makers its tabs share (a
// box made under the tab that shows it, the screen's combo settings) and reads that tolerate the
// product columns the screen shows in no field.
class FieldSet : public ui::FieldSet {
public:
    explicit FieldSet(QWidget* screen) : ui::FieldSet(screen) {}
    // A text box (the one already declared under the name, if any); an amount box shows
    // "#,##0.00" on leaving (more decimals kept), a percentage or quantity box keeps what was typed.
    QLineEdit* box(QWidget* parent, const QString& name);
    QLineEdit* amountBox(QWidget* parent, const QString& name);
    QLineEdit* percentBox(QWidget* parent, const QString& name);
    QComboBox* combo(QWidget* parent, const QString& name, bool typeAhead);
    void add(const QString& name, QWidget* w) { ui::FieldSet::add(w, name); }

    // A name of no field: nothing (a product column no field shows).
    QWidget* widget(const QString& name) const { return has(name) ? ui::FieldSet::widget(name) : nullptr; }
    QComboBox* comboBox(const QString& name) const;
    QString text(const QString& name) const;
    // A masked (date) box takes the date text through its mask.
    void setText(const QString& name, const QString& value);
    void focus(const QString& name) const;
    QList<QWidget*> all() const;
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
