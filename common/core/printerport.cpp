/*
 * Builds raw printer documents and hands them to a print queue. Text placed by Line goes into a
 * Document, which turns it into Windows-1252 bytes; send() then picks the queue, asks queueState()
 * whether it takes jobs, and pipes the bytes to the lp program. Each failure in send() passes
 * through kept(), which tries to write the bytes to a file and words the message. The page-printer
 * queue, spool program and time limit last only as long as the process, while the receipt queue is
 * kept in an ini file.
 */
#include "common/core/printerport.h"

#include "common/datafolder.h"
#include "common/db.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSettings>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <cstring>

#include <cups/cups.h>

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

constexpr int kDefaultTimeLimit = 15000;

int& timeLimit()
{
    static int ms = kDefaultTimeLimit;
    return ms;
}

// This machine's own settings, apart from the shared data folder.
QString stationFile() { return QDir(datafolder::machinePath()).filePath(QStringLiteral("estacao.ini")); }

// Windows-1252 0x80..0x9F.
constexpr char16_t k1252High[32] = {
    0x20AC, 0xFFFF, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFF, 0x017D, 0xFFFF,
    0xFFFF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFF, 0x017E, 0x0178,
};

// On a port line a control code counts as a column; on a page line only characters from 32 up do,
// so DC2 adds 1 in the first case and 0 in the second.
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
    // Characters that could separate folders or be refused in a file name become underscores:
    // "Venda 12/3" gives "Venda_12_3".
    QString stem = title;
    for (QChar& c : stem)
        if (!c.isLetterOrNumber()) c = '_';
    if (stem.isEmpty()) stem = QStringLiteral("documento");
    const QString path = dir.filePath(sub + '/' + stem + '-'
                                      + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))
                                      + QStringLiteral(".prn"));
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // half document under this name.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *error = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path);
        return {};
    }
    return path;
}

// printed stays false here. An empty keptFile tells the caller that the document could not be kept
// either, and the message then carries both reasons.
SendResult kept(const Document& doc, const QString& title, const QString& why)
{
    SendResult r;
    QString error;
    r.keptFile = keepFile(doc.bytes(), title, &error);
    if (r.keptFile.isEmpty())
        r.message = QStringLiteral("%1 %2").arg(why, error);
    else
        r.message = QStringLiteral("%1 O documento foi guardado em %2").arg(why, QDir::toNativeSeparators(r.keptFile));
    return r;
}

} // namespace

QString fromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // 0xFFFF marks a byte without a character; such a byte, like those outside 0x80..0x9F,
        // keeps its own value as the code unit.
        const bool high = b >= 0x80 && b < 0xA0 && k1252High[b - 0x80] != 0xFFFF;
        out.append(QChar(high ? k1252High[b - 0x80] : char16_t(b)));
    }
    return out;
}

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
        // The table is searched by character and the position gives the byte: a match at index 5
        // becomes 0x85. Without a match the '?' stays, so one byte comes out for each UTF-16 unit
        // and the columns counted by Line still hold.
        for (int i = 0; i < 32; ++i)
            if (k1252High[i] == c) { b = char(0x80 + i); break; }
        out.append(b);
    }
    return out;
}

Line& Line::at(int column, const QString& t)
{
    // Columns count from 1, while m_width is the number already used. With width 2, column 10
    // gives target 9 and 7 blanks; with width 12 the line is broken first and 9 blanks follow. A
    // column below 1 is taken as 1.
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
    // The prefix is written once per call. Its two bytes are the width a default Line starts with,
    // so a Line made by plain() belongs in plainLine() instead, or its columns would shift by two.
    m_bytes.append(kEsc).append(kSi);
    return plainLine(text);
}

Document& Document::plainLine(const Line& l)
{
    return plainLine(l.str());
}

Document& Document::plainLine(const QString& text)
{
    // A value typed on several lines (a complaint, an observation) ends each of its lines as the
    // document does: a bare LF would only feed the paper on some printers.
    QString lines = text;
    // CR LF is reduced to LF first; turning each CR into LF before that would make two line breaks
    // out of one. After this step each LF stands for one break and can become CR LF.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    m_bytes.append(toWindows1252(lines)).append("\r\n");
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
void setTimeLimit(int ms) { timeLimit() = ms > 0 ? ms : kDefaultTimeLimit; }

QString receiptQueue()
{
    QSettings ini(stationFile(), QSettings::IniFormat);
    return ini.value(QStringLiteral("impressoras/cupons")).toString();
}

void setReceiptQueue(const QString& queue)
{
    QDir().mkpath(datafolder::machinePath());
    QSettings ini(stationFile(), QSettings::IniFormat);
    if (queue.isEmpty()) ini.remove(QStringLiteral("impressoras/cupons"));
    else ini.setValue(QStringLiteral("impressoras/cupons"), queue);
}

QueueState queueState(const QString& queue, int timeoutMs)
{
    cupsSetServer(nullptr);  // the server as the environment names it now (CUPS_SERVER, client.conf)
    const QByteArray server = cupsServer();
    const int ms = std::max(timeoutMs, 1);
    http_t* http = httpConnect2(server.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ms, nullptr);
    if (!http) return QueueState::NoAnswer;
    // Without a callback the wait ends the request as a failure when the time is up.
    httpSetTimeout(http, ms / 1000.0, nullptr, nullptr);
    cups_dest_t* dest = cupsGetNamedDest(http, queue.toUtf8().constData(), nullptr);
    QueueState state = QueueState::Missing;
    if (dest) {
        const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        // Only an explicit "false" counts as refusing; a queue that does not report the option is
        // taken as accepting.
        state = accepting && strcmp(accepting, "false") == 0 ? QueueState::Refusing : QueueState::Accepting;
        cupsFreeDests(1, dest);
    } else {
        // No destination can mean an unknown queue or a server that failed to answer; the last
        // CUPS error tells them apart.
        const ipp_status_t e = cupsLastError();
        if (e == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || e == IPP_STATUS_ERROR_INTERNAL || e == IPP_STATUS_ERROR_TIMEOUT)
            state = QueueState::NoAnswer;
    }
    httpClose(http);
    return state;
}

SendResult send(const Document& doc, const QString& queue, const QString& title)
{
    QString q = queue;
    if (q.isEmpty() || q.compare(QStringLiteral("LPT1"), Qt::CaseInsensitive) == 0) q = receiptQueue();
    if (q.isEmpty())
        return kept(doc, title, QStringLiteral("Nenhuma impressora de cupons foi escolhida nesta estação."));

    const int limit = timeLimit();
    QElapsedTimer clock;
    clock.start();
    // Time left of the whole limit, never below 0: after 4000 ms of 15000 the next step gets
    // 11000.
    auto left = [&] { return int(std::max<qint64>(0, limit - clock.elapsed())); };
    const QString noAnswer = QStringLiteral("Não foi possível imprimir: o sistema de impressão não respondeu em %1 segundos.")
                                 .arg(limit / 1000);
    const bool realSpool = spoolProgram().isEmpty();
    if (realSpool) {
        // A queue that refuses jobs would take the document and print nothing: asked first.
        // libcups may hold on well past its own time-outs (a server that takes the connection
        // and never answers): asked on a thread of its own, which is left behind when time is up.
        auto asked = std::make_shared<std::promise<QueueState>>();
        std::future<QueueState> answer = asked->get_future();
        // The thread holds its own copies of the promise's shared pointer, the queue name and the
        // time, since it may outlive this call; nothing in it may refer to locals of send().
        std::thread([asked, q, ms = left()] { asked->set_value(queueState(q, ms)); }).detach();
        if (answer.wait_for(std::chrono::milliseconds(left())) != std::future_status::ready)
            return kept(doc, title, noAnswer);
        switch (answer.get()) {
        case QueueState::Accepting:
            break;
        case QueueState::Refusing:
            return kept(doc, title, QStringLiteral("Não foi possível imprimir: a impressora %1 não está aceitando documentos.").arg(q));
        case QueueState::Missing:
            return kept(doc, title, QStringLiteral("Não foi possível imprimir: a impressora %1 não existe no sistema de impressão.").arg(q));
        case QueueState::NoAnswer:
            return kept(doc, title, noAnswer);
        }
        // The answer may have used up the time; stopping here avoids starting lp with none left.
        if (left() == 0) return kept(doc, title, noAnswer);
    }

    const QString program = realSpool ? QStandardPaths::findExecutable(QStringLiteral("lp")) : spoolProgram();
    if (program.isEmpty())
        return kept(doc, title, QStringLiteral("Não foi possível imprimir: o programa de impressão (lp) não está instalado."));
    // The raw option has the bytes passed on unfiltered, so the ESC codes reach the printer as
    // they were written.
    QStringList args {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-d"), q};
    if (!title.isEmpty()) args << QStringLiteral("-t") << title;
    QProcess lp;
    lp.start(program, args);
    // Starting is allowed at least one second, even when less is left.
    if (!lp.waitForStarted(std::max(left(), 1000)))
        return kept(doc, title, QStringLiteral("Não foi possível imprimir: o programa de impressão (lp) não pôde ser iniciado."));
    lp.write(doc.bytes());
    // lp reads the document from standard input until it ends; with the channel left open it would
    // wait for more until the time ran out.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(std::max(left(), 1))) {
        // Stopped before it handed the job over, so a kept document is never printed twice.
        lp.kill();
        lp.waitForFinished(1000);
        return kept(doc, title, noAnswer);
    }
    // A crash is a failure whatever exit code is reported, so both are tested.
    if (lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0) return SendResult{true, {}, {}};
    // lp speaks English: its words go to the failure log, not to the shop.
    db::logFailure(QString(), QStringLiteral("impressão em %1").arg(q),
                   QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
    return kept(doc, title, QStringLiteral("Não foi possível imprimir: a impressora %1 não aceitou o documento.").arg(q));
}

} // namespace printerport
