#pragma once
// Payroll receipt screen "Recibo de Pagamento de Salário", and the company-lines screen SALAEM.

#include "common/ui/commands.h"
#include "common/ui/document.h"
#include "common/ui/fieldset.h"
#include "documents/core/payroll.h"

#include <QWidget>

class QTableWidget;

namespace documents {

class salario : public QWidget {
    Q_OBJECT
public:
    explicit salario(QWidget* parent = nullptr);

    // Clears the receipt (the company lines stay).
    void limpa();
    void save();
    void remove();
    void print(bool voucher);

private:
    void employeeByCode();
    void employeeByName();
    void fillEmployee(const QMap<QString, QString>& record, bool withCode);
    void showReceipt(const db::Read<std::optional<StoredReceipt>>& r, const QString& key);
    void addLineLeft();
    void removeLine(int row);
    void editDescriptions();
    void fillDescriptions();
    void setTotals(const PayrollTotals& t);
    QList<PayrollLine> lines() const;
    void appendLine(const PayrollLine& l);

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    ui::LoadedDocument m_doc{this};   // the stored receipt of the employee chosen
    QTableWidget* m_grid = nullptr;
    // The employee last chosen (code and name), so walking through the boxes again keeps the lines.
    QString m_chosenCode, m_chosenName;
};

class SALAEM : public QWidget {
    Q_OBJECT
public:
    explicit SALAEM(QWidget* parent = nullptr);

private:
    void confirm();
    ui::FieldSet m_f{this};
    ui::StandingRecord m_lines;
};

} // namespace documents
