#pragma once
#include <optional>
// The customer registry screen: one customer at a time; NN says which row a save replaces
// (empty: a new customer).

#include "registries/core/customer.h"
#include "common/ui/document.h"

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

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QWidget* buildMainTab();
    QWidget* buildSecondTab();
    QWidget* buildHistoryTab();
    QLineEdit* line(const QString& name);
    QComboBox* combo(const QString& name, const QStringList& items = {});
    QLineEdit* dateLine(const QString& name, bool todayWhenEmpty = false);
    QLineEdit* moneyLine(const QString& name);
    QPushButton* small(const QString& name, const QString& tip);
    void setFieldText(const QString& field, const QString& text);
    void fillLists();
    void fillNameLists();
    void loadByCode();
    void fieldLeft(QWidget* w);
    // The look-up of a field (A1, A2, A4, A5, A23, A24, A25, A27); skip conditions included.
    void lookUp(const QString& field);
    void checkCpfBox(QLineEdit* box, bool thenLookUp);
    void checkCnpjBox();
    void openPickEditor(const QString& caption, const QString& file, QComboBox* target);

    QHash<QString, QWidget*> m_fields;
    QLineEdit* m_nn = nullptr;
    QLabel* m_nr = nullptr;
    QLabel* m_shop = nullptr;
    ui::LoadedDocument m_doc;  // the customer as loaded: commands act on it, saves compare with it
    QLineEdit* m_barra = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_cc1 = nullptr;
    QLineEdit* m_c2 = nullptr;
    QTableWidget* m_grid12 = nullptr;
    QTableWidget* m_grid11 = nullptr;
    QHash<QObject*, QString> m_hints;
};

} // namespace registries
