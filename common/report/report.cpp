/*
 * Sends reports and plain line documents to a printer, a preview window or a PDF file. Every
 * report goes through run(), which prepares a Job, settles on a device and lets the Job draw on
 * it; runReport and runAsking only choose the output and show a failure. Line documents end in the
 * printLines overload that takes a device. The current and receipt queues are kept by printerport,
 * so a choice made in one dialog carries over to later printing. Replaceable hooks can take the
 * place of the devices.
 */
#include "common/report/report.h"
#include "common/db.h"

#include "common/datafolder.h"
#include "common/report/engine.h"
#include "common/ui/fields.h"
#include "common/ui/prompter.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <memory>
#include <optional>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <future>

namespace report {

namespace {

// A function-local static is built on first use, so a hook can be set even while other statics are
// still being initialised.
DeviceHook& hook()
{
    static DeviceHook h;
    return h;
}

// The printer chosen last, while it is still installed; otherwise the system's default.
void useCurrentQueue(QPrinter& printer)
{
    const QString queue = printerport::currentQueue();
    // The empty test matters: QPrinter given an empty name switches to PDF output instead of
    // keeping the default queue.
    if (!queue.isEmpty() && QPrinterInfo::availablePrinterNames().contains(queue)) printer.setPrinterName(queue);
}

PreviewHook& previewHook()
{
    static PreviewHook h;
    return h;
}

LinesHook& linesHook()
{
    static LinesHook h;
    return h;
}

// Called after Job::prepare, since the fallback title comes from the job's layout.
QString titleOf(const Request& r, const Job& job)
{
    return r.title.isEmpty() ? job.layout().title : r.title;
}

db::Result toPdf(Job& job, const Request& r)
{
    if (r.pdfPath.isEmpty()) return db::Result::failure(QStringLiteral("Arquivo PDF não informado."));
    QPdfWriter writer(r.pdfPath);
    writer.setResolution(300);
    writer.setTitle(titleOf(r, job));
    writer.setCreator(datafolder::appTitle());
    auto res = job.render(writer);
    if (!res) return res;
    // A successful render does not prove that anything reached the disk, so a missing or zero-byte
    // file is turned into a failure.
    if (!QFileInfo(r.pdfPath).exists() || QFileInfo(r.pdfPath).size() == 0)
        return db::Result::failure(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(r.pdfPath));
    return res;
}

} // namespace

// The old hook is handed back so the caller can restore it later by passing it in again. The
// moved-from static is overwritten at once, so its unspecified state is never used.
LinesHook setLinesHook(LinesHook h)
{
    LinesHook previous = std::move(linesHook());
    linesHook() = std::move(h);
    return previous;
}

DeviceHook setDeviceHook(DeviceHook h)
{
    DeviceHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

PreviewHook setPreviewHook(PreviewHook h)
{
    PreviewHook previous = std::move(previewHook());
    previewHook() = std::move(h);
    return previous;
}

// The order is deliberate: prepare comes first, so a bad request fails the same way with or
// without a hook; PDF output comes before the hook, so it is never diverted.
db::Result run(const Request& request)
{
    // Held in an optional so the busy cursor can be dropped while the user works in a dialog and
    // put back afterwards.
    std::optional<ui::BusyCursor> busy(std::in_place);
    Job job;
    if (auto r = job.prepare(request); !r) return r;
    if (request.output == Output::Pdf) return toPdf(job, request);
    if (hook()) return hook()(request);

    const QString title = titleOf(request, job);
    // Tested for direct printing only; the other outputs open a window, which can be used without
    // an installed printer.
    if (request.output == Output::Printer && QPrinterInfo::availablePrinters().isEmpty())
        return db::Result::failure(QStringLiteral("Nenhuma impressora instalada."));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    // The printer chosen last (for a report or a printer-port document) stays the current one.
    useCurrentQueue(printer);
    printer.setPageLayout(job.pageLayout());
    switch (request.output) {
    case Output::ChoosePrinter:
        busy.reset();  // the user works in the dialog
        if (!ui::prompter().choosePrinter(&printer, title)) return db::Result::success();  // cancelled
        busy.emplace();
        // A PDF file picked in the dialog leaves the remembered queue as it was.
        if (printer.outputFormat() == QPrinter::NativeFormat) printerport::setCurrentQueue(printer.printerName());
        // Set again because the dialog can change paper and margins, and the report must keep the
        // page of its layout.
        printer.setPageLayout(job.pageLayout());
        [[fallthrough]];
    case Output::Printer:
        // Without a real queue Qt would write a PDF nowhere and report success.
        if (printer.outputFormat() != QPrinter::NativeFormat && printer.outputFileName().isEmpty())
            return db::Result::failure(QStringLiteral("Nenhuma impressora instalada."));
        return job.render(printer);
    case Output::Preview: {
        db::Result result;
        // Owned by the screen in front (a modal screen included), so it takes the input there.
        QPrintPreviewDialog dialog(&printer, ui::dialogOwner());
        dialog.setWindowTitle(title);
        // Qt emits this whenever it needs the pages, including when the user prints from the
        // preview, so the job may render several times. The last failure is kept: a later
        // successful render does not clear it.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) {
            const auto r = job.render(*p);
            if (!r) result = r;
        });
        busy.reset();  // no hourglass over the preview window
        if (previewHook()) {
            previewHook()(dialog);
            return result;
        }
        // Maximized through its state: shown before exec() it would not be made modal.
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
        dialog.exec();
        return result;
    }
    case Output::Pdf:
        break;
    }
    return db::Result::success();
}

// The thread works on its own copies of the arguments. Its result is fetched with get(), which
// also rethrows here an exception raised there.
printerport::SendResult sendDocument(const printerport::Document& doc, const QString& queue, const QString& title)
{
    // The print system may take up to its time limit to answer: the job runs on a thread of its
    // own while a modal wait window keeps this one painted and takes no input.
    auto job = std::async(std::launch::async, [doc, queue, title] { return printerport::send(doc, queue, title); });
    // A job done within 150 ms returns without a wait window flashing up.
    if (job.wait_for(std::chrono::milliseconds(150)) == std::future_status::ready) return job.get();
    ui::BusyCursor busy;
    QProgressDialog wait(QStringLiteral("Imprimindo %1...").arg(title.isEmpty() ? QStringLiteral("o documento") : title),
                         QString(), 0, 0, ui::dialogOwner());
    wait.setWindowTitle(datafolder::appTitle());
    wait.setWindowModality(Qt::ApplicationModal);
    // Without this QProgressDialog would hold itself back for its default delay; the 0 to 0 range
    // makes it show activity instead of a percentage.
    wait.setMinimumDuration(0);
    wait.setCancelButton(nullptr);
    wait.show();
    QEventLoop loop;
    QTimer poll;
    // A std::future sends no signal, so a timer looks every 50 ms and ends the loop once the
    // result is there.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (job.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready) loop.quit();
    });
    poll.start(50);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.get();
}

// An empty queue and "LPT1" in any letter case both mean the receipt printer; any other name is
// used as given.
bool printDocument(const printerport::Document& doc, const QString& queue, const QString& title, bool silent)
{
    // The station's receipt printer is chosen once, the first time a document goes to it.
    const bool toReceiptPrinter = queue.isEmpty() || queue.compare(QStringLiteral("LPT1"), Qt::CaseInsensitive) == 0;
    // The answer is not checked: if the user cancels, the document is still sent, and sendDocument
    // reports the outcome. A silent call never opens the dialog.
    if (toReceiptPrinter && !silent && printerport::receiptQueue().isEmpty()) choosePortPrinter();
    const auto r = sendDocument(doc, queue, title);
    if (!r.printed && !silent) ui::prompter().message(r.message, ui::Icon::Warning);
    return r.printed;
}

bool choosePortPrinter()
{
    QPrinter printer;
    const QString queue = printerport::receiptQueue();
    if (!queue.isEmpty() && QPrinterInfo::availablePrinterNames().contains(queue)) printer.setPrinterName(queue);
    if (!ui::prompter().choosePrinter(&printer, QStringLiteral("Impressora de cupons"))) return false;
    // Output to a file counts as no choice, since only a real queue can be remembered as the
    // receipt printer.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty()) return false;
    printerport::setReceiptQueue(printer.printerName());
    return true;
}

bool choosePagePrinter()
{
    QPrinter printer;
    useCurrentQueue(printer);
    if (!ui::prompter().choosePrinter(&printer)) return false;
    if (printer.outputFormat() == QPrinter::NativeFormat) printerport::setCurrentQueue(printer.printerName());
    return true;
}

db::Result printLines(const QStringList& lines, const QString& title, const QString& pdfPath)
{
    // Asked before any printer is looked for, so a hook works on a machine with none installed.
    if (pdfPath.isEmpty() && linesHook()) return linesHook()(lines, title);
    std::unique_ptr<QPagedPaintDevice> device;
    if (!pdfPath.isEmpty()) {
        auto pdf = std::make_unique<QPdfWriter>(pdfPath);
        pdf->setResolution(300);
        pdf->setTitle(title);
        device = std::move(pdf);
    } else {
        if (QPrinterInfo::availablePrinters().isEmpty())
            return db::Result::failure(QStringLiteral("Nenhuma impressora instalada."));
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        useCurrentQueue(*printer);
        printer->setDocName(title);
        if (printer->outputFormat() != QPrinter::NativeFormat && printer->outputFileName().isEmpty())
            return db::Result::failure(QStringLiteral("Nenhuma impressora instalada."));
        device = std::move(printer);
    }
    return printLines(lines, *device);
}

db::Result printLinesChoosing(const QStringList& lines, const QString& title)
{
    QPrinter printer(QPrinter::HighResolution);
    useCurrentQueue(printer);
    printer.setDocName(title);
    const bool chosen = ui::prompter().choosePrinter(&printer);
    if (chosen && printer.outputFormat() != QPrinter::NativeFormat && !printer.outputFileName().isEmpty()) {
        // A file chosen in the dialog is written, never diverted; Qt says nothing when it fails.
        const QString file = printer.outputFileName();
        const db::Result r = printLines(lines, printer);
        // Looked at only after a successful drawing, so an earlier failure keeps its own message.
        if (r && (!QFileInfo(file).exists() || QFileInfo(file).size() == 0))
            return db::Result::failure(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file));
        return r;
    }
    // The choice travels through the stored queue: the printLines call below builds a new QPrinter
    // and picks the name up there, so it must be stored first.
    if (chosen && printer.outputFormat() == QPrinter::NativeFormat) printerport::setCurrentQueue(printer.printerName());
    return printLines(lines, title);
}

db::Result printLines(const QStringList& lines, QPagedPaintDevice& device)
{
    // The coupon's columns start where the printer can first print: its minimum margins, not the
    // 10 points (3,5 mm) a page device starts with.
    const QPageLayout layout = device.pageLayout();
    // Must precede begin() and the reading of device.height(), since margins change the printable
    // height.
    device.setPageMargins(layout.minimumMargins(), layout.units());
    QPainter p;
    if (!p.begin(&device)) return db::Result::failure(QStringLiteral("Não foi possível iniciar a impressão."));
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(9);
    font.setBold(true);
    p.setFont(font);
    // Measured against the device, so spacing comes in its own units and not in screen pixels.
    const QFontMetricsF m(font, &device);
    const double lineHeight = m.lineSpacing();
    const double pageHeight = device.height();
    // drawText takes the baseline, so the first one lies one ascent below the top edge.
    double y = m.ascent();
    QStringList drawn;
    // One entry may hold several lines joined by CR LF. An empty entry splits into one empty
    // string and so still takes up a blank line.
    for (const QString& l : lines) drawn << l.split(QStringLiteral("\r\n"));
    for (const QString& raw : drawn) {
        QString text;
        for (QChar c : raw)
            if (c.unicode() >= 32) text += c;
        // Tested before drawing, so a full last page is not followed by a blank one. With ascent
        // 80, spacing 100 and height 1000, baselines run from 80 to 980; the eleventh would be
        // 1080, so it starts a new page at 80.
        if (y > pageHeight) {
            device.newPage();
            y = m.ascent();
        }
        p.drawText(QPointF(0, y), text);
        y += lineHeight;
    }
    if (!p.end()) return db::Result::failure(QStringLiteral("Falha ao concluir a impressão."));
    return db::Result::success();
}

db::Result runReport(Request request, int windowFlag)
{
    request.output = windowFlag == 1 ? Output::Preview : Output::Printer;
    const auto r = run(request);
    if (!r) ui::prompter().message(r.message, ui::Icon::Critical);
    return r;
}

db::Result runAsking(Request request, bool withCancel)
{
    const QString question = QStringLiteral("Deseja visualizar a impressão?");
    const ui::Answer a = withCancel ? ui::prompter().yesNoCancel(question) : ui::prompter().yesNo(question);
    if (a == ui::Answer::Cancel) return db::Result::success();
    // Replaces whatever output the caller had set; anything but Yes or Cancel prints.
    request.output = a == ui::Answer::Yes ? Output::Preview : Output::Printer;
    const auto r = run(request);
    if (!r) ui::prompter().message(r.message, ui::Icon::Critical);
    return r;
}

} // namespace report
