#include "common/core/printerport.h"

#include "common/datafolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace printerport {

namespace {

QString& queueSetting()
{
    static QString q;
    return q;
}

QString& spoolProgram()
{
    static QString p;
    return p;
}

// Windows-1252 0x80..0x9F.
constexpr char16_t k1252High[32] = {
    0x20AC, 0xFFFF, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFF, 0x017D, 0xFFFF,
    0xFFFF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFF, 0x017E, 0x0178,
};

int columnsOf(const QString& t, bool controls)
{
    if (controls) return int(t.size());
    int n = 0;
    for (QChar c : t)
        if (c.unicode() >= 32) ++n;
    return n;
}

QString keepFile(const QByteArray& bytes, const QString& title, QString* error)
{
    QDir dir(datafolder::path());
    const QString sub = QStringLiteral("Impressos");
    if (!dir.mkpath(sub)) {
        *error = QStringLiteral("Não foi possível criar a pasta %1.").arg(dir.filePath(sub));
        return {};
    }
    QString stem = title;
    for (QChar& c : stem)
        if (!c.isLetterOrNumber()) c = '_';
    if (stem.isEmpty()) stem = QStringLiteral("documento");
    const QString path = dir.filePath(sub + '/' + stem + '-'
                                      + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))
                                      + QStringLiteral(".prn"));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *error = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path);
        return {};
    }
    return path;
}

} // namespace

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(char(c));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (k1252High[i] == c) { b = char(0x80 + i); break; }
        out.append(b);
    }
    return out;
}

Line& Line::at(int column, const QString& t)
{
    const int target = qMax(1, column) - 1;
    if (m_width > target) {
        m_text += QStringLiteral("\r\n");
        m_width = 0;
    }
    m_text += QString(target - m_width, ' ');
    m_width = target;
    return text(t);
}

Line& Line::text(const QString& t)
{
    m_text += t;
    m_width += columnsOf(t, m_controlsTakeColumns);
    return *this;
}

Line& Line::dc2()
{
    return text(QString(kDc2Char));
}

Document& Document::line(const Line& l)
{
    return line(l.str());
}

Document& Document::line(const QString& text)
{
    m_bytes.append(kEsc).append(kSi);
    return plainLine(text);
}

Document& Document::plainLine(const Line& l)
{
    return plainLine(l.str());
}

Document& Document::plainLine(const QString& text)
{
    m_bytes.append(toWindows1252(text)).append("\r\n");
    return *this;
}

Document& Document::blankLines(int n)
{
    for (int i = 0; i < n; ++i) plainLine(QStringLiteral(" "));
    return *this;
}

Document& Document::cut()
{
    m_bytes.append(kEsc).append('i').append("\r\n");
    return *this;
}

void setCurrentQueue(const QString& queue) { queueSetting() = queue; }
QString currentQueue() { return queueSetting(); }
void setSpoolProgram(const QString& program) { spoolProgram() = program; }

SendResult send(const Document& doc, const QString& queue, const QString& title)
{
    SendResult r;
    QString q = queue.isEmpty() ? currentQueue() : queue;
    if (q.compare(QStringLiteral("LPT1"), Qt::CaseInsensitive) == 0) q.clear();
    const QString program = spoolProgram().isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("lp")) : spoolProgram();
    QString why;
    bool started = false;
    if (!program.isEmpty()) {
        QStringList args {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("raw")};
        if (!q.isEmpty()) args << QStringLiteral("-d") << q;
        if (!title.isEmpty()) args << QStringLiteral("-t") << title;
        QProcess lp;
        lp.start(program, args);
        if (lp.waitForStarted(10000)) {
            started = true;
            lp.write(doc.bytes());
            lp.closeWriteChannel();
            if (lp.waitForFinished(60000) && lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0) {
                r.printed = true;
                return r;
            }
            why = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
            if (lp.state() != QProcess::NotRunning) lp.kill();
        }
    }
    const QString cause = !started ? QStringLiteral("nenhuma impressora disponível")
                          : why.isEmpty()   ? QStringLiteral("a impressora não aceitou o documento")
                                            : QStringLiteral("a impressora não aceitou o documento (%1)").arg(why);
    QString error;
    r.keptFile = keepFile(doc.bytes(), title, &error);
    if (r.keptFile.isEmpty())
        r.message = QStringLiteral("Não foi possível imprimir: %1. %2").arg(cause, error);
    else
        r.message = QStringLiteral("Não foi possível imprimir: %1. O documento foi guardado em %2")
                        .arg(cause, QDir::toNativeSeparators(r.keptFile));
    return r;
}

} // namespace printerport
