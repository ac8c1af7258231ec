#pragma once
// The bank slip screen BLOQUETO and its settings dialog Blo.

#include "common/core/printerport.h"
#include "common/ui/toolkit.h"

#include <QDialog>
#include <QWidget>

namespace documents {

class BLOQUETO : public QWidget {
    Q_OBJECT
public:
    explicit BLOQUETO(QWidget* parent = nullptr);

    void print();      // Imprime
    void limpa();      // Limpa
    void configure();  // Configura
    // The slip as the screen holds it now, as it goes to the port.
    printerport::Document document() const;
    // The settings as stored now (after "&Confirma" in Blo).
    void loadSettings();

private:
    void payerLeft();
    void orderLeft();

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
};

class Blo : public QDialog {
    Q_OBJECT
public:
    explicit Blo(QWidget* parent = nullptr);
    void confirm();

private:
    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
};

} // namespace documents
