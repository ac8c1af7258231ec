#pragma once
// BUSCAIXA ("Busca - Caixa"): the cash book's entries by period, sub-account and order, with the
// period's sums, and the maintenance of the finance area (the wipes of the cash book, the bank
// movements and the accounts, each behind the access word).

#include "cash/core/cashsearch.h"

#include "common/ui/fieldset.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace ui {
class PagedModel;
}

namespace accounts {

class BUSCAIXA : public QWidget {
    Q_OBJECT
public:
    explicit BUSCAIXA(QWidget* parent = nullptr);

    void periodQuery();       // leaving A3
    void subAccountQuery();   // leaving Combo1 with a text
    void orderedQuery();      // choosing an item of Combo2
    void zeraCaixa();         // "ZERA TODOS OS LANÇAMENTOS"
    void zeraBancos();        // "> EXCLUSÃO CONTAS EM BANCO"
    void zeraContas();        // "> EXCLUSÃO CONTAS PAG./REC."
    void alteraSenha();       // changes the access word

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    // The period of the fields, invalid dates made today's.
    void readPeriod(QDate* from, QDate* to);
    // Shows the rows and the sums of a filter (the sums of `sums`, which may differ).
    void list(const cash::SearchFilter& rows, const cash::SearchFilter& sums);
    bool askWord(const QString& title);
    void wiped(const db::Result& r);

    ui::FieldSet m_f{this};
    QLineEdit* m_from = nullptr;    // A2
    QLineEdit* m_to = nullptr;      // A3
    QComboBox* m_plano = nullptr;   // Combo1
    QComboBox* m_order = nullptr;   // Combo2
    QLabel* m_credits = nullptr;    // A8
    QLabel* m_debits = nullptr;     // A7
    QLabel* m_total = nullptr;      // A9
    QTableView* m_grid = nullptr;   // DBGrid1
    ui::PagedModel* m_model = nullptr;
};

} // namespace accounts
