#pragma once
// The four tabs of the product screen, one small widget each. They make their boxes in the
// screen's FieldSet (object names are the field names) and keep their own grids and lists; the
// screen runs the record's commands over them.

#include "common/money.h"
#include "common/ui/document.h"
#include "products/core/product.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTableView;
class QTableWidget;
namespace ui { class PagedModel; }

namespace products {

class FieldSet;
class ScaledPicture;
enum class ListFilter;

// "&Cadastro do Produto": the record's fields, the price chain, notes, details and photo.
class ProductTab : public QWidget {
    Q_OBJECT
public:
    ProductTab(FieldSet& fields, QWidget* parent);
    QStringList details() const;
    void setDetails(const QStringList& lines);
    void showPhoto(const QPixmap& pic);
    bool inPriceTable() const;
    void setInPriceTable(bool on);

signals:
    void viewPhoto();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void addDetail();

    FieldSet& m_fields;
    QCheckBox* m_inTable = nullptr;
    QComboBox* m_detailName = nullptr;
    QTableWidget* m_details = nullptr;
    ScaledPicture* m_photo = nullptr;
};

// "Fornecedor(es) do Produto ": the supplier quotations, stored as soon as they are posted.
class QuotationTab : public QWidget {
    Q_OBJECT
public:
    QuotationTab(FieldSet& fields, QWidget* parent);
    void load(const QString& code);
    void clear();
    // The leaving rule of a box of this tab; false when the box is not one of its own.
    bool fieldLeft(const QString& name);

private:
    void post();
    void remove(int row);

    FieldSet& m_fields;
    QTableWidget* m_quotes = nullptr;
};

// "Composição": the components of a composed product (stored with the record) and the code mode.
class CompositionTab : public QWidget {
    Q_OBJECT
public:
    CompositionTab(FieldSet& fields, QWidget* parent);
    // The stored lines of a code; a failure to read leaves the grid and sets *error.
    void load(const QString& code, QString* error = nullptr);
    void clear();
    const QList<Component>& components() const { return m_components; }
    QString codeMode() const;
    // The mode as read when the screen opened; a mode that could not be read shows none, and "<"
    // stores none until one is picked.
    void setCodeMode(const QString& mode);
    void codeModeUnread();
    bool fieldLeft(const QString& name);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void add();
    void remove(int row);
    void showTotal();

    FieldSet& m_fields;
    QTableWidget* m_parts = nullptr;
    QLabel* m_total = nullptr;
    QComboBox* m_codeMode = nullptr;
    ui::StandingRecord m_storedMode;
    QList<Component> m_components;
    Money m_sum;
};

// "Pesquisa": the stock listing with its totals.
class ListingTab : public QWidget {
    Q_OBJECT
public:
    explicit ListingTab(QWidget* parent);
    void setGroups(const QStringList& groups);

private:
    void run(ListFilter filter);

    QComboBox* m_group = nullptr;
    QTableView* m_listing = nullptr;
    ui::PagedModel* m_model = nullptr;
    QLabel* m_quantity = nullptr;
    QLabel* m_cost = nullptr;
    QLabel* m_sale = nullptr;
};

} // namespace products
