#pragma once
// The print windows of orders (IMPEPED) and budgets (IMPEOR) and their e-mail windows (lu,
// ormail). The document screen hands them its document as it stands (setDocument); no window
// reads another's widgets.

#include "orders/core/printing.h"
#include "common/ui/toolkit.h"

#include <QDialog>

class QRadioButton;

namespace orders {

class DocumentPrintWindow : public QDialog {
    Q_OBJECT
public:
    // What the prints show: the document screen's sheet (its number, fields and grid).
    void setDocument(const DocumentSheet& sheet);

    // Public operations of the window.
    void novo();        // F1: the print table and PEDIW in a window
    void withIpi();     // "Imprime Com IPI": PEDIX / PEDI2X
    void dos();         // the dot-matrix document to the receipt printer
    void mail();        // the e-mail window with the customer's registered e-mail

protected:
    DocumentPrintWindow(Copy copy, const QString& caption, QWidget* parent);
    // The title, the page size and the buttons' row; the subclass adds its own between them.
    void buildTitle();
    void buildPageSize();
    void finish();
    DocumentPrint print(bool withIpi, bool withSupplier) const;
    // The stored-document check and the print table filled (or only emptied); false when it said why.
    bool fill(const DocumentPrint& p);
    bool chosen(const QString& option) const;   // a radio button of the window
    bool fullSheet() const;
    void a4(bool withSupplier);   // PEDI / PEDI2, asked, only this document's rows
    void matrix();                // asked first, then dos

    const Copy m_copy;
    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    QBoxLayout* m_root = nullptr;
    QBoxLayout* m_bar = nullptr;
    DocumentSheet m_sheet;
};

class IMPEPED : public DocumentPrintWindow {
    Q_OBJECT
public:
    explicit IMPEPED(QWidget* parent = nullptr);
    void imprimir();   // runs the chosen option
};

class IMPEOR : public DocumentPrintWindow {
    Q_OBJECT
public:
    explicit IMPEOR(QWidget* parent = nullptr);
};

// lu (orders) and ormail (budgets): the recipient, "Com IPI", "&Enviar" and "&Volta".
class DocumentMailWindow : public QDialog {
    Q_OBJECT
public:
    explicit DocumentMailWindow(QWidget* parent = nullptr);
    void setDocument(const DocumentPrint& p, const QString& recipient);
    void enviar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    DocumentPrint m_print;
};

class lu : public DocumentMailWindow {
    Q_OBJECT
public:
    explicit lu(QWidget* parent = nullptr) : DocumentMailWindow(parent) { setObjectName(QStringLiteral("lu")); }
};

class ormail : public DocumentMailWindow {
    Q_OBJECT
public:
    explicit ormail(QWidget* parent = nullptr) : DocumentMailWindow(parent) { setObjectName(QStringLiteral("ormail")); }
};

} // namespace orders
