#pragma once
// The papers of a service order. The opening screen hands its order as shown (setOrder) to the
// receipt and order-form screen IMPEOS and to the label etix; the closing screen hands the
// consulted order (handClosingSheet) to the print menu IMPEOSF, which hands it to the individual print
// Impeos2. None of them reads another screen's widgets.

#include "common/ui/toolkit.h"
#include "service/core/printing.h"

#include <QDialog>
#include <optional>

class QLabel;
class QRadioButton;

namespace service {

// "Impressão de Comprovante de Recebimento e Ordem de Serviço".
class IMPEOS : public QDialog {
    Q_OBJECT
public:
    explicit IMPEOS(QWidget* parent = nullptr);
    // The order as the opening screen shows it (CODIGO, O1 .. O22, Text1, SERVI); the order date
    // goes into A3.
    void setOrder(const OrderTexts& shown);

private:
    void paper(OrderPaper paper);
    void textReceipt();
    void backSide();

    ui::FieldSet m_f{this};
    OrderTexts m_order;
    PrintHeading m_heading;
};

// "Dados - Ordem de Serviço": the two standing observation texts.
class DADOS : public QDialog {
    Q_OBJECT
public:
    explicit DADOS(QWidget* parent = nullptr);

private:
    void confirm();
    ui::FieldSet m_f{this};
    std::optional<PrintObservations> m_read;  // the texts as read (none when the read failed)
};

// "Impressão de etiqueta": the label stuck on the machine.
class etix : public QDialog {
    Q_OBJECT
public:
    explicit etix(QWidget* parent = nullptr);
    void setOrder(const OrderTexts& shown) { m_order = shown; }

private:
    void graphic();
    void text();
    OrderTexts m_order;
};

// "Ordem de Serviço - Individual".
class Impeos2 : public QDialog {
    Q_OBJECT
public:
    explicit Impeos2(QWidget* parent = nullptr);
    // The consulted order; its opening date and warranty go into A3 and t16.
    void setOrder(const ClosingSheet& sheet);

private:
    void print();
    ui::FieldSet m_f{this};
    ClosingSheet m_sheet;
    PrintHeading m_heading;
};

// "Ordem de Serviço - Relatórios": a period list, the report told by the menu.
class IMPEOS3 : public QDialog {
    Q_OBJECT
public:
    explicit IMPEOS3(PeriodReport report = PeriodReport::All, QWidget* parent = nullptr);
    PeriodReport report() const { return m_report; }

private:
    void print();
    ui::FieldSet m_f{this};
    PeriodReport m_report;
};

// "Ordem de Serviço": the print menu of the closing screen.
class IMPEOSF : public QDialog {
    Q_OBJECT
public:
    explicit IMPEOSF(QWidget* parent = nullptr);
    // The order consulted on the closing screen comes through handClosingSheet; without one,
    // options 01 and 02 refuse.

private:
    void advance();
    QList<QRadioButton*> m_options;
};

// Registers the print screens under their names.
void registerPrintScreens();

} // namespace service
