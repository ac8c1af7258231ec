#pragma once
// Documents for a dot-matrix printer: lines of text at absolute columns, each line started by
// ESC SI (condensed print), DC2 and ESC i where a document asks for them, CR LF line ends,
// encoded as Windows-1252. Sent raw to the station's receipt printer with the lp program (an
// argument list, never a shell line); when it cannot be printed the bytes are kept as a file in
// the data folder.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace printerport {

inline constexpr char kEsc = 27;
inline constexpr char kSi = 15;   // condensed printing
inline constexpr char kDc2 = 18;  // back to normal width
inline const QChar kDc2Char = QChar(18);

// Text to Windows-1252; a character it cannot hold becomes '?'.
QByteArray toWindows1252(const QString& text);
// Windows-1252 bytes (a supplier's text file) to text; the five unassigned bytes pass as Latin-1.
QString fromWindows1252(const QByteArray& bytes);

// One line being built: texts placed at 1-based columns, as the old Tab(n) of the text-file print
// did. On a port line every byte is a column, the two bytes of the ESC SI prefix that
// Document::line writes being columns 1 and 2. A column the line has already passed is taken on a
// new line: CR LF, then n - 1 blanks (no prefix again: the printer stays condensed until DC2).
class Line {
public:
    // A port line that Document::line starts with ESC SI.
    Line() = default;
    // A port line written without the prefix (Document::plainLine).
    static Line plain() { return Line(0, true); }
    // A line drawn on a page printer: control codes are not drawn and take no column.
    static Line page() { return Line(0, false); }

    Line& at(int column, const QString& text);
    Line& text(const QString& text);      // at the current position
    Line& dc2();                          // DC2 at the current position
    const QString& str() const { return m_text; }
    int width() const { return m_width; }

private:
    Line(int start, bool controlsTakeColumns) : m_width(start), m_controlsTakeColumns(controlsTakeColumns) {}
    QString m_text;
    int m_width = 2;
    bool m_controlsTakeColumns = true;
};

class Document {
public:
    // A line started with ESC SI (condensed), the default of every printer-port line.
    Document& line(const Line& l);
    Document& line(const QString& text);
    // A line without ESC SI (normal width). Line breaks inside the text (a memo's value) become
    // CR LF, as every line of the document ends.
    Document& plainLine(const QString& text);
    Document& plainLine(const Line& l);
    // Blank lines (one blank each) that move the paper on at the end; no form feed.
    Document& blankLines(int n);
    // ESC i: the paper cut after a coupon.
    Document& cut();
    QByteArray bytes() const { return m_bytes; }
    bool isEmpty() const { return m_bytes.isEmpty(); }

private:
    QByteArray m_bytes;
};

struct SendResult {
    bool printed = false;      // handed to the print queue
    QString keptFile;          // where the document was kept when it could not be printed
    QString message;           // what to tell the user (empty when printed)
};

// The station's receipt printer: the print queue behind "LPT1" and the port of the current
// printer, where every printer-port document goes. A setting of this machine (outside the shared
// data folder), remembered across starts; empty when none was chosen.
QString receiptQueue();
void setReceiptQueue(const QString& queue);

// The page printer of reports chosen last in this session ("Seleciona"); empty means the
// system's default. Printer-port documents never go there.
void setCurrentQueue(const QString& queue);
QString currentQueue();

// What the print system says of a queue, asked through libcups within timeoutMs.
enum class QueueState { Accepting, Refusing, Missing, NoAnswer };
QueueState queueState(const QString& queue, int timeoutMs);

// Sends the document raw to the queue (empty or "LPT1": the receipt printer). Blocks at most the
// time limit (15 s), so run it off the GUI thread. Without a receipt printer, with a queue that
// refuses jobs or is missing, or with a print system that does not answer in time, nothing is
// printed: the document is kept under Impressos/ in the data folder and the message says so.
SendResult send(const Document& doc, const QString& queue = {}, const QString& title = {});

// Tests: the program used in place of lp ("" restores lp); a replaced program also stands in for
// the print system (the queue is not asked first).
void setSpoolProgram(const QString& program);
// Tests: the time limit in milliseconds (0 restores 15 s).
void setTimeLimit(int ms);

} // namespace printerport
