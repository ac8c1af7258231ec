#pragma once
#include <optional>
// Employee registry screen: employees and salespeople.

#include "registries/core/employees.h"
#include "common/ui/document.h"
#include "common/ui/fieldset.h"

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
    void fillLists(EmployeeOrder order);
    void offerNextCode();
    void load(const EmployeeDocument& d, bool withName);
    // Empties the record's boxes (not the code box), for a code that could not be read.
    void clearRecord();

    ui::FieldSet m_f{this};
    ui::LoadedDocument m_doc{this};  // the employee shown as loaded: commands act on it, saves compare with it
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_name = nullptr;    // X2
    QComboBox* m_status = nullptr;  // X4
    QLineEdit* m_code = nullptr;    // X1
    QTableWidget* m_list = nullptr; // Grid1
    QString m_offeredCode;          // the code put in X1 for a new employee
};

} // namespace registries
