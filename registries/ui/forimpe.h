#pragma once
// Supplier reports: the summary list, the list of one product line, one supplier's address and
// mailing labels. Reads the code, name and product line of the supplier screen that opened it.

#include "common/report/report.h"

#include <QDialog>

class QRadioButton;

namespace registries {

class FORIMPE : public QDialog {
    Q_OBJECT
public:
    explicit FORIMPE(QWidget* parent = nullptr);

    void print();         // "&Imprime"
    void choosePrinter(); // "&Seleciona"

    // The request of the selected option for the supplier screen's values, or nullopt when no
    // option is selected. message is set when a needed value is missing.
    struct Choice {
        report::Request request;
        QString missing;
    };
    std::optional<Choice> choice() const;

private:
    QString supplierField(const QString& name) const;

    QRadioButton* m_all = nullptr;      // Option1
    QRadioButton* m_line = nullptr;     // Option3
    QRadioButton* m_address = nullptr;  // Option2
    QRadioButton* m_labels = nullptr;   // Option5
};

} // namespace registries
