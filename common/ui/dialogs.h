#pragma once
// The common dialogs behind one set of settings and one entry point: open and save file,
// colour, font, printer, about box and folder browser, all through the Prompter. The old shell
// dialogs (help file, drive format, icon picker, properties, control-panel applets, restart, run,
// shut down) have no counterpart here: dlgShow answers NotAvailable for them.

#include <QColor>
#include <QPageLayout>
#include <QString>

namespace ui::dialogs {

// The error number a cancelled dialog reports when cancelError is set (the common dialog's own).
inline constexpr int kCancelError = 32755;

struct Settings {
    bool cancelError = false;
    QString fileName;        // chosen file (full path); preselected when set
    QString fileTitle;       // name part of the chosen file
    QString filter;          // "Description|pattern|Description|pattern", patterns split by ';'
    int filterIndex = 1;     // the filter shown first (1 = the first pair)
    QString defaultExt;      // added to a saved name without extension
    QString initDir;         // empty: the data folder; the folder browser stores its result here
    QString title;
    QString prompt;          // about box text, folder browser title
    QString aboutTitle;
    QColor color = Qt::black;
    QString fontName = QStringLiteral("DejaVu Sans");
    int fontSize = 9;
    bool fontBold = false, fontItalic = false, fontUnderline = false, fontStrikethru = false;
    // Printer dialog results, for the caller's next print.
    int copies = 1;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    void setIconSize(int size) { m_iconSize = size == 16 ? 16 : 32; }
    int iconSize() const { return m_iconSize; }

private:
    int m_iconSize = 32;
};

Settings& settings();

enum class Outcome { Done, Cancelled, NotAvailable };

// 1 open, 2 save, 3 colour, 4 font, 5 printer, 7 about, 8 folder; 6 and 9..14 are not
// available here; any other action does nothing (Done).
Outcome dlgShow(int action);
Outcome dlgShowOpen();
Outcome dlgShowSave();
Outcome dlgShowColor();
Outcome dlgShowFont();
Outcome dlgShowPrinter();
Outcome dlgShowAbout();
Outcome dlgBrowseFolder();
// The error number of the last dialog: kCancelError after a Cancel with cancelError set, else 0.
int lastError();

// "Imagens|*.jpg;*.bmp|Todos|*.*" -> "Imagens (*.jpg *.bmp);;Todos (*.*)".
QString qtFilter(const QString& pairs);

} // namespace ui::dialogs
