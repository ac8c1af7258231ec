#pragma once
// Shipping labels: the sender's four lines, the recipient's address from the customer registry,
// and three prints (sender, recipient, recipient with invoice number and volumes).

#include "common/ui/document.h"
#include "common/ui/fieldset.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace products {

class eti2 : public QWidget {
    Q_OBJECT
public:
    explicit eti2(QWidget* parent = nullptr);

private:
    void lookUpRecipient();
    void print(int kind);

    ui::FieldSet m_f{this};
    ui::StandingRecord m_sender;  // R1 .. R4, kept by the sender print
};

} // namespace products
