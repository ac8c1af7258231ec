#pragma once
// A screen's declared fields: each field is declared once, by its name (its object name, which
// tests find it by) and caption, and read and written by that name with its type. No screen keeps
// private text/setText pairs or file-local widget factories.
//
//   ui::FieldSet f{this};
//   f.line("A3", "NOME FANTASIA", 40);
//   f.decimal("D5", "VALOR");                      // money box (ui::decimalBox)
//   f.date("A4", "DT.CADASTRO");                   // emptied when it holds no date
//   f.period("DT1", "DATA INICIAL", "01/01/1900"); // never left without a date
//   f.combo("A15", "UF");
//   ...
//   f.setText("A3", r.fantasyName);  QString s = f.text("A3");
//   ui::Reading r;  Money v = f.money(r, "D5");  if (!r) return;

#include "common/money.h"
#include "common/ui/fields.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace ui {

class FieldSet {
public:
    explicit FieldSet(QWidget* screen) : m_screen(screen) {}

    // Declares a field built elsewhere (its parent stays as it is): names it, remembers its caption.
    template <class W>
    W* add(W* w, const QString& name, const QString& caption = {})
    {
        declare(w, name, caption);
        return w;
    }
    QLineEdit* line(const QString& name, const QString& caption = {}, int maxLength = 0);
    QLineEdit* decimal(const QString& name, const QString& caption = {}, Decimal kind = Decimal::Money);
    QLineEdit* date(const QString& name, const QString& caption = {});
    QLineEdit* period(const QString& name, const QString& caption = {}, const QString& fallback = {});
    // An editable combo never inserts what is typed; a list combo starts with nothing chosen.
    QComboBox* combo(const QString& name, const QString& caption = {}, bool editable = true,
                     const QStringList& items = {});
    QPlainTextEdit* memo(const QString& name, const QString& caption = {});
    QCheckBox* check(const QString& name, const QString& caption);

    bool has(const QString& name) const { return m_fields.contains(name); }
    QStringList names() const { return m_order; }
    QString caption(const QString& name) const;
    // The field (a declared name that is missing is a programming error: qFatal).
    QWidget* widget(const QString& name) const;
    QLineEdit* box(const QString& name) const;
    QComboBox* comboBox(const QString& name) const;

    // Text of any kind of field (line, combo's text, memo, label; a check box "1"/"0").
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& text);
    QMap<QString, QString> texts(const QStringList& names = {}) const;
    void setTexts(const QMap<QString, QString>& values);
    // Empties the fields (all declared, or the named ones): boxes and memos emptied, list combos
    // with nothing chosen, checks unticked.
    void clear(const QStringList& names = {});

    // A date box: the date, or a null date when it holds none; "dd/MM/yyyy" or "".
    QDate date(const QString& name) const;
    QString dateText(const QString& name) const;
    void setDate(const QString& name, const QDate& d);

    // A decimal box read through the reading of a save (refused once, focus in the box).
    Money money(Reading& r, const QString& name, Money whenEmpty = Money()) const;
    double number(Reading& r, const QString& name, double whenEmpty = 0) const;
    // The bare reads: nullopt when the text does not read.
    std::optional<Money> money(const QString& name, Money whenEmpty = Money()) const;
    std::optional<double> number(const QString& name, double whenEmpty = 0) const;
    void setMoney(const QString& name, Money m);
    void setNumber(const QString& name, double v, const QString& pattern = QStringLiteral("0.##"));

    bool checked(const QString& name) const;
    void setChecked(const QString& name, bool on);

private:
    void declare(QWidget* w, const QString& name, const QString& caption);
    QWidget* m_screen;
    QMap<QString, QWidget*> m_fields;
    QStringList m_order;
};

} // namespace ui
