#pragma once
// Report running: a layout file of the data folder's reports/ (named after the old report file:
// "INDI", "R4"), filled from one table of one database file, narrowed by a selection formula of
// the two shapes the old formulas use (equality and date range, joined by "and"), which is parsed
// into bound conditions and never pasted into SQL. The layout format is in reports/README.md.

#include "common/core/printerport.h"
#include "common/result.h"

#include <QDate>
#include <QMap>
#include <functional>
#include <QString>

class QPagedPaintDevice;
class QPrintPreviewDialog;

namespace report {

enum class Output {
    Preview,        // preview window; the user may print from it
    Printer,        // the current printer
    ChoosePrinter,  // the printer dialog first
    Pdf             // a PDF file (pdfPath)
};

struct Request {
    QString layout{};                 // "INDI" (or "\\INDI.rpt"): reports/INDI.json in the data folder
    QString file{};                   // database file, "Rela.Mdb" or "\\Rela.Mdb" (empty: the layout's own)
    QString table{};                  // table to read (empty: the layout's own)
    QString formula{};                // selection formula, e.g. "{CADA.CODIGO} = '0001'"
    QMap<QString, QString> formulas{};  // named formula values shown by the layout ("NOME", "ENDE")
    Output output = Output::Preview;
    QString pdfPath{};                // for Output::Pdf
    QString title{};                  // window / job title
    // Page margins in millimetres handed over by a screen (the label sheet's stored margins);
    // negative keeps the layout's own.
    double marginTop = -1;
    double marginLeft = -1;
    double marginRight = -1;
};

// The selection formulas as the screens write them, with the value made a literal that cannot
// end early (a quote doubled): "{CADA.CODIGO} = 'D''Ávila'" and
// "{DP.A5} >= Date ( 2021,1,5) and  {DP.A5} <= Date ( 2021,1,15)".
QString equalityFormula(const QString& table, const QString& field, const QString& value);
QString dateRangeFormula(const QString& table, const QString& field, const QDate& from, const QDate& to);
// A named value as the old screens set it, with its quotes doubled: "NOME = 'Ótica D''Ávila'"
// (the layout's formula item shows Ótica D'Ávila).
QString namedFormula(const QString& name, const QString& value);

// Runs the report. Errors (missing layout, refused formula, no printer) come back as messages.
db::Result run(const Request& request);

// The old shared routine: window flag 1 previews, anything else prints on the current printer.
// A failure is shown in a message box and returned.
db::Result runReport(Request request, int windowFlag);

// The shared print question: "Deseja visualizar a impressão?" Yes -> preview, No -> printer;
// with cancel, Cancel prints nothing. Returns the result of the run (success when cancelled).
// A failure is also shown in a message box, so a screen's print is one call.
db::Result runAsking(Request request, bool withCancel = false);

// A printer-port document sent to the station's receipt printer (or the queue given), off the GUI
// thread with a wait window; when it cannot be printed, the message says why and where it was
// kept. silent: nothing is shown (the price labels).
bool printDocument(const printerport::Document& doc, const QString& queue = {}, const QString& title = {},
                   bool silent = false);
printerport::SendResult sendDocument(const printerport::Document& doc, const QString& queue = {},
                                     const QString& title = {});
// The printer dialog for printer-port documents: the chosen printer becomes this station's receipt
// printer, remembered across starts. False when cancelled.
bool choosePortPrinter();
// "Seleciona" of a report screen: the page printer for the reports that follow in this session.
bool choosePagePrinter();

// A line document drawn on the current printer in a bold fixed-pitch font of 9 points (the
// coupon printed on a page printer): each line as built with printerport::Line, control codes
// left out (a page printer has no paper cut to give). pdfPath: drawn into that PDF file instead.
// The page keeps only the device's own margins (what the printer cannot reach), not a fixed one.
db::Result printLines(const QStringList& lines, const QString& title = {}, const QString& pdfPath = {});
db::Result printLines(const QStringList& lines, QPagedPaintDevice& device);
// The printer dialog, then the line document: on the printer chosen there, or into the PDF file
// chosen there; cancelled, it goes to the current printer as the old screens went on whatever
// was done in the dialog.
db::Result printLinesChoosing(const QStringList& lines, const QString& title = {});

// Tests and batch runs: replaces the preview window and the printers by a function that gets the
// request with its chosen output (Preview, Printer or ChoosePrinter); PDF output is never
// diverted. Returns the previous one; an empty function restores the real devices.
using DeviceHook = std::function<db::Result(const Request&)>;
DeviceHook setDeviceHook(DeviceHook hook);

// Tests: gets the preview window, built and wired to draw the report, in place of showing it
// and waiting for the user, so no test ever waits on a window. Returns the previous one.
using PreviewHook = std::function<void(QPrintPreviewDialog&)>;
PreviewHook setPreviewHook(PreviewHook hook);

// Tests and batch runs: gets the line documents meant for a printer (printLines without a PDF
// file) in place of the printer, as the device hook does for reports. Returns the previous one.
using LinesHook = std::function<db::Result(const QStringList& lines, const QString& title)>;
LinesHook setLinesHook(LinesHook hook);

} // namespace report
