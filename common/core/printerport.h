#pragma once
// Documents for a dot-matrix printer: lines of text at absolute columns, each line started by
// ESC SI (condensed print), DC2 and ESC i where a document asks for them, CR LF line ends,
// encoded as Windows-1252. Sent raw to the current print queue with the lp program (an argument
// list, never a shell line); with no printer the bytes are kept as a file in the data folder.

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

// One line being built: texts placed at 1-based columns, as the old Tab(n) did. Control
// characters (DC2) take no column. A text that would start left of the current position is
// placed after one blank, so nothing is overwritten.
class Line {
public:
    Line& at(int column, const QString& text);
    Line& text(const QString& text);      // at the current position
    Line& dc2();                          // DC2 at the current position
    const QString& str() const { return m_text; }
    int width() const { return m_width; }

private:
    QString m_text;
    int m_width = 0;
};

class Document {
public:
    // A line started with ESC SI (condensed), the default of every printer-port line.
    Document& line(const Line& l);
    Document& line(const QString& text);
    // A line without ESC SI (normal width).
    Document& plainLine(const QString& text);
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

// The queue that stands for "the port of the current printer" (set when the user picks a
// printer); empty means the system's default queue. "LPT1" also means the default queue.
void setCurrentQueue(const QString& queue);
QString currentQueue();

// Sends the document to the queue (empty: the current printer's). Waits for lp to accept it.
SendResult send(const Document& doc, const QString& queue = {}, const QString& title = {});

// Tests: the program used in place of lp ("" restores lp).
void setSpoolProgram(const QString& program);

} // namespace printerport
