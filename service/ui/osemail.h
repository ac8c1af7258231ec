#pragma once
// OSEMAIL: the service order consulted on the closing screen as an e-mail document for the
// customer, opened in the desktop's mail client.

#include "common/ui/toolkit.h"
#include "service/core/closing.h"

#include <QDialog>
#include <optional>

namespace service {

class OSEMAIL : public QDialog {
    Q_OBJECT
public:
    explicit OSEMAIL(QWidget* parent = nullptr);
    // The order to write and its customer's registered e-mail in TT (the print menu hands it
    // through handClosingSheet before showing the screen; a parent holding one hands it too).
    void setOrder(const ClosingSheet& sheet);
    void enviar();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    std::optional<ClosingSheet> m_sheet;
    QString m_company;
};

} // namespace service
