#pragma once
// Bulk readjustment or discount of the sale price or cost of one brand or group, and the
// deletion of every product.

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace products {

enum class ReadjustBy;
enum class ReadjustWhat;

class reajuste : public QWidget {
    Q_OBJECT
public:
    explicit reajuste(QWidget* parent = nullptr);
    void deleteAll();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void run(ReadjustBy by, ReadjustWhat what);

    QComboBox* m_brand = nullptr;
    QComboBox* m_group = nullptr;
    QLineEdit* m_brandRaise = nullptr;
    QLineEdit* m_brandDiscount = nullptr;
    QLineEdit* m_groupRaise = nullptr;
    QLineEdit* m_groupDiscount = nullptr;
};

} // namespace products
