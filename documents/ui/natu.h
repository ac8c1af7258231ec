#pragma once
// The natures of operation registry natu ("Cadastro de Natureza da Operação"), opened modally
// from the goods invoice: inclusion, alteration, deletion and the look-up by code. Every change
// is announced, so an open invoice refills its lists of codes and names together.

#include "common/ui/toolkit.h"

#include <QObject>
#include <QWidget>

class QComboBox;

namespace documents {

class NatureNotifier : public QObject {
    Q_OBJECT
signals:
    void changed();
};
NatureNotifier* natureNotifier();

// Fills a list of codes and a list of names with every nature, in order of name (the typed texts
// stay); false when the read failed (said under the title).
bool fillNatureLists(QComboBox* codes, QComboBox* names, const QString& title);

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
