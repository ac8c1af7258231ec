#pragma once
// The goods invoice mirror NF ("Nota (Espelho)"): three tabs (recipient, products, others), the
// nature of operation by code or name, the recipient by name, CPF or CNPJ, the carrier, loading a
// stored note and clearing for a new one, and the shop's standard lines of additional data.

#include "common/ui/toolkit.h"
#include "documents/core/invoice.h"

#include <QWidget>

class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace documents {

class NF : public QWidget {
    Q_OBJECT
public:
    explicit NF(QWidget* parent = nullptr);
    // "&Novo": clears for a new note.
    void novo();
    // "< BUSCA": loads the note of the number in A1.
    void busca();
    // The ICMS rate of the nature chosen ("0" when it has none): the lines take it.
    QString natureRate() const { return m_natureRate; }
    // "&Inclui", "&Altera", "A&paga".
    void inclui();
    void altera();
    void apaga();
    // "< Lança": the entry becomes a line.
    void lanca();
    void removeLine(int row);
    // "< BUSCA" beside NR.PED.: the order's lines become the note's.
    void importOrder();
    // "I&mprime": the printer dialog, then the note on the screen in the preview.
    void imprime();

private:
    QWidget* recipientPage();
    QWidget* productsPage();
    QWidget* othersPage();
    void refillNatures();
    void natureLeft(bool byCode);
    void chooseNature(const Nature& n);
    void recipientByName();
    void documentEntered();
    void documentLeft();
    void fillRecipient(const QVariantMap& customer, const QString& document);
    void fillCarrier(const QVariantMap& customer, bool withCnpj);
    void carrierByName();
    void carrierByCnpj();
    void freightPayerLeft();
    void showNote(const InvoiceHeader& h);
    void clearLines();
    void addLineRow(const InvoiceLine& l);
    void showLines();
    void productLeft(bool byCode);
    void lineAmount(bool fromQuantity);
    void applyRate(bool icms);
    void sortLines(bool ascending);
    bool shiftTotals(const InvoiceLine& l, int sign);
    void recomputeTotal();
    void rateLeft();
    std::optional<Invoice> noteOnScreen();
    bool headerChecks();
    void store(bool alter);
    bool isLoaded() const;
    void resetTotals();
    void takeNextNumber();
    void storeStandardLines();
    void setDocumentMask(const QString& digits);
    QString documentDigits() const;

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_grid = nullptr;
    QRadioButton* m_out = nullptr;
    QRadioButton* m_in = nullptr;
    QString m_natureRate = QStringLiteral("0");
    double m_quantityTotal = 0;
    Money m_valueTotal;
    // Whether A1 holds the screen's own offer (not typed, not loaded): a save then takes the next
    // free number if another station stored this one meanwhile.
    bool m_proposal = false;
    // The lines as the grid shows them, in its order.
    QList<InvoiceLine> m_lines;
    // The note "< BUSCA" brought up or this screen stored, as stored then: altering and deleting
    // act only on it, and only while it is stored so.
    std::optional<db::Snapshot> m_loaded;
    // The standard lines (Z1 .. Z4) as read for the note shown.
    ui::StandingRecord m_standardLines;
};

} // namespace documents
