#pragma once
// The natures of operation registry natu ("Cadastro de Natureza da Operação"), opened modally
// from the goods invoice: inclusion, alteration, deletion and the look-up by code. Every change
// is announced, so an open invoice refills its lists of codes and names together.

#include "common/ui/toolkit.h"

#include <QObject>
#include <QWidget>

namespace documents {

class NatureNotifier : public QObject {
    Q_OBJECT
signals:
    void changed();
};
NatureNotifier* natureNotifier();

class natu : public QWidget {
    Q_OBJECT
public:
    explicit natu(QWidget* parent = nullptr);
    void inclui();
    void altera();
    void exclui();

private:
    void refill();
    void lookUp();
    void clearFields();

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
};

} // namespace documents
