#pragma once
#include <optional>
// Employee registry screen: employees and salespeople.

#include "registries/core/employees.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace registries {

class SALACAD : public QWidget {
    Q_OBJECT
public:
    explicit SALACAD(QWidget* parent = nullptr);

    // Clears the screen for a new employee.
    void limpa();
    void save();
    void remove();
    void lookUpByName();
    void lookUpByCode();

private:
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& value);
    void fillLists(EmployeeOrder order);
    void offerNextCode();
    void load(const EmployeeRecord& r, bool withName);

    QTabWidget* m_tabs = nullptr;
    QComboBox* m_name = nullptr;    // X2
    QComboBox* m_status = nullptr;  // X4
    QLineEdit* m_code = nullptr;    // X1
    QTableWidget* m_list = nullptr; // Grid1
    std::optional<EmployeeRecord> m_loaded;  // the employee as loaded, for the changed-meanwhile check
    QString m_offeredCode;          // the code put in X1 for a new employee
};

} // namespace registries
