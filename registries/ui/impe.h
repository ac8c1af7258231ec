#pragma once
// Customer lists, labels, the e-mail file and the record sheet; reads the customer screen's
// fields at the moment of printing.

#include "registries/core/customer_reports.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QRadioButton;

namespace registries {

class Impe : public QWidget {
    Q_OBJECT
public:
    // source: the customer screen whose fields the filters read (may be null).
    explicit Impe(QWidget* source = nullptr);

    // The customer screen's return date when the report screen opens.
    void setReturnDate(const QString& ddmmyyyy);
    // The two print buttons: the first does nothing without a marked option and writes the
    // "A/C.: " line of the seller labels; the second asks for an option and writes no such line.
    void print(bool second);
    void selectPrinter();

private:
    ReportContext context() const;
    void runLayout(const QString& layout);

    QPointer<QWidget> m_source;
    QList<QRadioButton*> m_options;
    QLineEdit* m_hidden[5];
    QLineEdit* m_dr;
};

// Birth-month labels.
class NAS : public QDialog {
    Q_OBJECT
public:
    explicit NAS(QWidget* parent = nullptr);
    void print();

private:
    QLineEdit* m_month;
};

// Asks the preview question and runs a layout on this station's rows of Rela; a failure says so.
void printCustomerLabels(const QString& layout);

} // namespace registries
