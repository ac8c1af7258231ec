#pragma once
// One row of a captioned form: the caption in the first column, the field (and an optional button
// beside it) in the second.

#include <QDate>
#include <QString>
#include <functional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace ui {

class Commands;

void addFormRow(QGridLayout* form, int& row, QWidget* owner, const QString& caption, QWidget* field,
                QWidget* extra = nullptr);
// A caption standing over its field (the search screens' header rows): a column to add to a row.
QVBoxLayout* captionAbove(QWidget* owner, const QString& caption, QWidget* field);

// A tall form page inside a scroll area, for a screen that must fit a laptop's screen: the area
// asks for the page's whole size up to maxHeight and scrolls below that.
QWidget* scrollingPage(QWidget* page, int maxHeight = 520);

// A sunken, right-aligned box showing a computed total, named for the tests and the screen's code.
QLabel* totalLabel(QWidget* parent, const QString& name, int minWidth, const QString& text = QStringLiteral("0,00"));
// The same as a read-only box (out of the Enter and Tab order), as the report screens show totals.
QLineEdit* totalBox(QWidget* parent, const QString& name, int width = 120, const QString& text = QStringLiteral("0,00"));

// A period bound: a date box of fixed width that is never left without a date (fallback, or
// today when fallback is empty), showing initial when given.
QLineEdit* periodField(QWidget* owner, const QString& name, const QString& fallback = {}, const QString& initial = {},
                       int width = 100);
// Both bounds of a period on one form row: "DATA INICIAL:" [from]  "DATA FINAL:" [to].
struct Period {
    QLineEdit* from = nullptr;
    QLineEdit* to = nullptr;
    // The bounds' dates; a bound without a valid date is set to its fallback first.
    QDate fromDate() const;
    QDate toDate() const;
};
struct PeriodFields {
    QString fromName = QStringLiteral("DT1"), toName = QStringLiteral("DT2");
    QString fromFallback = QStringLiteral("01/01/1900"), toFallback;  // empty: today
    QString fromCaption = QStringLiteral("DATA INICIAL:"), toCaption = QStringLiteral("DATA FINAL:");
};
Period periodRow(QWidget* owner, QGridLayout* form, int& row, const PeriodFields& fields = {});

// The command row of a report screen: "&Imprime", "&Seleciona" (the page printer) and "&Volta"
// (closes the screen), right-aligned, run as commands of cmd's screen.
struct ReportButtonNames {
    QString print = QStringLiteral("SSCommand7"), select = QStringLiteral("SSCommand1"), back = QStringLiteral("SSCommand5");
};
QHBoxLayout* reportButtons(Commands& cmd, std::function<void()> print, std::function<void()> choosePrinter,
                           const ReportButtonNames& names = {});

} // namespace ui
