#pragma once
// The maintenance contract screen contr, the contract search and monthly billing busc, and the
// support call log cadaten.

#include "common/ui/toolkit.h"
#include "service/core/contracts.h"
#include "service/core/supportcalls.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QTableWidget;

namespace service {

inline const QString kContractScreen = QStringLiteral("contr");
inline const QString kContractSearchScreen = QStringLiteral("busc");
inline const QString kSupportCallsScreen = QStringLiteral("cadaten");

class busc;

class contr : public QWidget {
    Q_OBJECT
public:
    explicit contr(QWidget* parent = nullptr);
    // Shows the contract of that number (the search hands it over), as leaving C2 does.
    void loadNumber(const QString& number);

private:
    void fillNumbers();
    void leaveNumber();
    void addMachine();
    void showMachines(const QList<ContractMachine>& machines);
    void save();
    void remove();
    void novo();
    void search();
    void clearFields();
    Contract contract(bool& read) const;

    ui::FieldSet m_f{this};
    QTableWidget* m_machines = nullptr;
    QLabel* m_count = nullptr;
    QList<ContractMachine> m_list;
    ui::LoadedDocument m_doc{this};
    QPointer<busc> m_search;
};

class busc : public QWidget {
    Q_OBJECT
public:
    explicit busc(QWidget* parent = nullptr);
    const QList<ContractListRow>& listed() const { return m_rows; }

signals:
    // A listed contract was chosen (double click): the contract screen loads it.
    void contractChosen(const QString& number);

private:
    void list(ContractSearch kind, const QString& value = {});
    void generate();
    void choose(int row);

    ui::FieldSet m_f{this};
    QTableWidget* m_grid = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_total = nullptr;
    QList<ContractListRow> m_rows;
};

class cadaten : public QWidget {
    Q_OBJECT
public:
    explicit cadaten(QWidget* parent = nullptr);

private:
    void listCalls();
    void record();
    void removeCall(int row);
    void appendRow(const SupportCall& c);

    ui::FieldSet m_f{this};
    QTableWidget* m_grid = nullptr;
    QString m_listed;  // the name whose calls the grid shows
};

} // namespace service
