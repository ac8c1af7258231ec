#pragma once
// The tooling model registry `PRODUTO` ("Cadastro de Modelos - Ferramentaria").

#include "common/ui/fieldset.h"
#include "products/core/tooling.h"

#include <QMap>
#include <QWidget>

class QLineEdit;
class QTableWidget;
class QTabWidget;

namespace products {

class PRODUTO : public QWidget {
    Q_OBJECT
public:
    explicit PRODUTO(QWidget* parent = nullptr);
    void limpa();
    void confirma();
    void exclui();

private:
    // The screen field of a stored column.
    static QString fieldOf(const QString& column);
    void loadNumber();
    void search(ModelSearch by, const QString& typed);
    void chooseRow(int row);

    ui::FieldSet m_f{this};
    QTabWidget* m_tabs;
    QTableWidget* m_grid;
    QLineEdit* m_byName;
    QLineEdit* m_byNumber;
    // The model on screen as stored when loaded or saved: Exclui and the save's check act on it.
    std::optional<ToolingModel> m_loaded;
};

} // namespace products
