/*
 * Runs the open, save, colour, font, printer, about and folder dialogs through the prompter, with
 * one process-wide Settings as both input and output. A caller fills settings(), calls a dialog
 * function or dlgShow with its number, and reads the choice back from the same place; a cancelled
 * dialog leaves the settings as they were. Each dialog function zeroes the error number first, and
 * cancelled() sets it again when cancelError is on. Because choices stay in the settings, they
 * become the starting point of the next dialog.
 */
#include "common/ui/dialogs.h"

#include "common/core/printerport.h"
#include "common/datafolder.h"
#include "common/ui/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPrinter>

namespace ui::dialogs {

namespace {

// Not reset by the actions dlgShow answers itself (6, 9 to 14 or an unknown one): the value of the
// dialog before stays.
int g_lastError = 0;

Outcome cancelled()
{
    if (settings().cancelError) g_lastError = kCancelError;
    return Outcome::Cancelled;
}

QString startPath()
{
    const Settings& s = settings();
    const QString dir = s.initDir.isEmpty() ? datafolder::path() : s.initDir;
    if (s.fileName.isEmpty()) return dir;
    return QFileInfo(s.fileName).isAbsolute() ? s.fileName : QDir(dir).filePath(s.fileName);
}

// The entry of the filter that filterIndex (1 = the first) names.
QString selectedFilter(const QString& filter)
{
    // A filterIndex of 0 or less counts as 1, and one past the end gives an empty string, as
    // value() does out of range.
    return filter.split(QStringLiteral(";;")).value(qMax(1, settings().filterIndex) - 1);
}

Outcome takeFile(QString chosen, bool save)
{
    if (chosen.isEmpty()) return cancelled();
    Settings& s = settings();
    // With defaultExt "txt" or ".txt", "report" becomes "report.txt", while "report.csv" keeps its
    // suffix. Done before the name is stored, so fileTitle carries the extension too.
    if (save && !s.defaultExt.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += '.' + (s.defaultExt.startsWith('.') ? s.defaultExt.mid(1) : s.defaultExt);
    s.fileName = chosen;
    s.fileTitle = QFileInfo(chosen).fileName();
    return Outcome::Done;
}

} // namespace

Settings& settings()
{
    static Settings s;
    return s;
}

int lastError()
{
    return g_lastError;
}

QString qtFilter(const QString& pairs)
{
    const QStringList parts = pairs.split('|');
    QStringList out;
    // Parts are taken in pairs, so a description without a pattern is dropped: "A|*.a|B" yields "A
    // (*.a)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(' '));
    }
    return out.join(QStringLiteral(";;"));
}

Outcome dlgShowOpen()
{
    g_lastError = 0;
    const QString filter = qtFilter(settings().filter);
    return takeFile(prompter().openFileSelecting(settings().title, filter, startPath(), selectedFilter(filter)), false);
}

Outcome dlgShowSave()
{
    g_lastError = 0;
    const QString filter = qtFilter(settings().filter);
    return takeFile(prompter().saveFileSelecting(settings().title, filter, startPath(), selectedFilter(filter)), true);
}

Outcome dlgShowColor()
{
    g_lastError = 0;
    const auto c = prompter().chooseColor(settings().color);
    if (!c) return cancelled();
    settings().color = *c;
    return Outcome::Done;
}

Outcome dlgShowFont()
{
    g_lastError = 0;
    Settings& s = settings();
    QFont initial(s.fontName);
    // pointSize() is -1 for a font sized in pixels and may have been stored by an earlier choice;
    // 9 stands in for it.
    initial.setPointSize(s.fontSize > 0 ? s.fontSize : 9);
    initial.setBold(s.fontBold);
    initial.setItalic(s.fontItalic);
    initial.setUnderline(s.fontUnderline);
    initial.setStrikeOut(s.fontStrikethru);
    const auto f = prompter().chooseFont(initial);
    if (!f) return cancelled();
    s.fontName = f->family();
    s.fontSize = f->pointSize();
    s.fontBold = f->bold();
    s.fontItalic = f->italic();
    s.fontUnderline = f->underline();
    s.fontStrikethru = f->strikeOut();
    return Outcome::Done;
}

Outcome dlgShowPrinter()
{
    g_lastError = 0;
    QPrinter printer;
    if (!printerport::currentQueue().isEmpty()) printer.setPrinterName(printerport::currentQueue());
    if (!prompter().choosePrinter(&printer, settings().title)) return cancelled();
    // The chosen printer becomes the page printer of the reports that follow.
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
        printerport::setCurrentQueue(printer.printerName());
    // Stored for any output format, while the queue above changes only for a named native printer.
    settings().copies = printer.copyCount();
    settings().orientation = printer.pageLayout().orientation();
    return Outcome::Done;
}

Outcome dlgShowAbout()
{
    g_lastError = 0;
    const Settings& s = settings();
    prompter().message(s.prompt, Icon::Information, s.aboutTitle.isEmpty() ? datafolder::appTitle() : s.aboutTitle);
    return Outcome::Done;
}

Outcome dlgBrowseFolder()
{
    g_lastError = 0;
    const QString dir = prompter().chooseFolder(settings().prompt, settings().initDir.isEmpty() ? datafolder::path()
                                                                                                 : settings().initDir);
    if (dir.isEmpty()) return Outcome::Cancelled;  // the old browser raised no error
    // startPath() reads initDir too, so later open and save dialogs start here unless fileName is
    // absolute.
    settings().initDir = dir;
    return Outcome::Done;
}

Outcome dlgShow(int action)
{
    switch (action) {
    case 1: return dlgShowOpen();
    case 2: return dlgShowSave();
    case 3: return dlgShowColor();
    case 4: return dlgShowFont();
    case 5: return dlgShowPrinter();
    case 7: return dlgShowAbout();
    case 8: return dlgBrowseFolder();
    case 6:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: return Outcome::NotAvailable;
    default: return Outcome::Done;
    }
}

} // namespace ui::dialogs
