#pragma once
#include <optional>
// The customer registry screen: one customer at a time; NN says which row a save replaces
// (empty: a new customer).

#include "registries/core/customer.h"
#include "common/ui/document.h"
#include "common/ui/fieldset.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace registries {

class Cadastro : public QWidget {
    Q_OBJECT
public:
    explicit Cadastro(QWidget* parent = nullptr);

    // Clears every box for a new customer and reloads the name lists.
    void limpa();
    // Writes a stored row into the boxes (absent values empty them, flags ticked for "S").
    void loadRow(const QVariantMap& row);
    // What the boxes hold, as the save reads it.
    CustomerForm form() const;
    // The text of a box by field name ("" for an unknown one).
    QString fieldText(const QString& field) const;

    void save();
    void remove();
    void fillHistory();
    void openQuery();
    void openNameSearch();
    void openReports();
    void importDatabase();

private:
    QWidget* buildMainTab();
    QWidget* buildSecondTab();
    QWidget* buildHistoryTab();
    // Shows a record's value in its box (the reverse of fieldText).
    void showValue(const QString& field, const QString& value);
    void fillLists();
    void fillNameLists();
    void loadByCode();
    void fieldEntered(const QString& name);
    void fieldLeft(const QString& name);
    // The look-up of a field (A1, A2, A4, A5, A23, A24, A25, A27); skip conditions included.
    void lookUp(const QString& field);
    void checkCpfBox(const QString& name);  // A24 (then its look-up) or D10
    void checkCnpjBox();
    void openPickEditor(const QString& caption, const QString& file, QComboBox* target);

    ui::FieldSet m_f{this};  // every box, NN and the contact log included
    QLabel* m_nr = nullptr;
    QLabel* m_shop = nullptr;
    ui::LoadedDocument m_doc{this};  // the customer as loaded: commands act on it, saves compare with it
    QLineEdit* m_barra = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_grid12 = nullptr;
    QTableWidget* m_grid11 = nullptr;
};

} // namespace registries
