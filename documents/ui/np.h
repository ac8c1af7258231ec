#pragma once
// The promissory note screen NP: nothing stored per note; the front print keeps this station's
// last note for the back.

#include "common/ui/toolkit.h"

#include <QWidget>

namespace documents {

class NP : public QWidget {
    Q_OBJECT
public:
    explicit NP(QWidget* parent = nullptr);

    void novo();
    void printFront();
    void printBack();

private:
    void dueDateChanged();
    void valueChanged();
    void taxNumber(const QString& nameField, const QString& taxField);
    void startValues();

    ui::FieldSet m_f{this};
    ui::Commands m_cmd{this};
};

} // namespace documents
