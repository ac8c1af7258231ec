#pragma once
// The print screens of products and stock: the product reports and price tables (IMPEESTO,
// opened by the product screen with its chosen group and brand), the movement reports (IMPEMOVI,
// opened by the stock movement screen with its document as shown) and the entry and exit reports
// by group (ENGRU, opened from the movement reports' list with its title).

#include "products/core/reports.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace products {

class IMPEESTO : public QDialog {
    Q_OBJECT
public:
    explicit IMPEESTO(QWidget* parent = nullptr, const QString& group = {}, const QString& brand = {});
    void imprime();

signals:
    // A group or brand option found none chosen: the product screen's field to focus ("E26", "E7").
    void refused(const QString& field);

private:
    QList<QRadioButton*> m_options;
    QLineEdit* m_name = nullptr;
    QLabel* m_rate = nullptr;
    QString m_group, m_brand;
};

class IMPEMOVI : public QDialog {
    Q_OBJECT
public:
    explicit IMPEMOVI(QWidget* parent = nullptr, const MovementOnScreen& screen = {});
    void imprime();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

signals:
    // A report that reads the movement screen found its field empty ("A3", "a2", "Combo1").
    void refused(const QString& field);

private:
    MovementOnScreen m_screen;
    QComboBox* m_report = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
};

class ENGRU : public QDialog {
    Q_OBJECT
public:
    // title: one of the four report titles; any other prints nothing.
    explicit ENGRU(QWidget* parent = nullptr, const QString& title = {});
    void imprime();

private:
    QLabel* m_title = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QComboBox* m_group = nullptr;
};

} // namespace products
