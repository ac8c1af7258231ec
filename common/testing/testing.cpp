/*
 * Lets a test drive the program without a user, a real data folder or a second machine. A
 * ProgramFolder comes first, since the lock and second-station helpers find their database files
 * through datafolder. Questions the program asks go to the ScriptedPrompter that a PrompterScope
 * installs: each is recorded, then answered from a queue. The scope objects change settings shared
 * by the whole process (paths, locale, prompter, busy timeout, date), so their lifetimes decide
 * what the code under test sees.
 */
#include "common/testing/testing.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/testing/stations.h"
#include "common/db.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <sqlite3.h>

namespace testing {

// The paths are set before layOut so that it works in the temporary folders. A failure is only
// kept in ok() and error(), so the test has to check them.
ProgramFolder::ProgramFolder()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    datafolder::setPath(m_dir.path());
    datafolder::setMachinePath(m_machine.path());
    db::Result r = datafolder::layOut();
    m_ok = r.ok;
    m_error = r.message;
}

ProgramFolder::ProgramFolder(const QString& copyOf)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    db::closeAll();
    std::error_code e;
    // QTemporaryDir has already made the target, so the source's contents land directly in it;
    // recursive brings the subfolders too. With the error_code overload a failed copy is reported
    // through e, and the constructor returns before the paths are switched.
    std::filesystem::copy(copyOf.toStdString(), m_dir.path().toStdString(), std::filesystem::copy_options::recursive, e);
    if (e) {
        m_error = QStringLiteral("cópia de %1: %2").arg(copyOf, QString::fromStdString(e.message()));
        return;
    }
    datafolder::setPath(m_dir.path());
    datafolder::setMachinePath(m_machine.path());
    // The copy records the path of the folder it came from: this station takes it over.
    const db::Result r = datafolder::recordStationPath();
    m_ok = r.ok;
    m_error = r.message;
}

// This body runs before the QTemporaryDir members are destroyed, so datafolder has let go of both
// folders by the time they are deleted.
ProgramFolder::~ProgramFolder()
{
    datafolder::setPath(QString());
    datafolder::setMachinePath(QString());
}

QStringList ScriptedPrompter::messages() const
{
    QStringList out;
    for (const Shown& s : shown) out << s.text;
    return out;
}

// Callers push to shown before calling this, because unscripted is given shown.last() as the
// question. Scripted answers go first; with none left and no unscripted set, the invalid QVariant
// makes each caller give its refusing answer.
QVariant ScriptedPrompter::take(const QString& defaultText)
{
    if (answers.empty()) return unscripted && !shown.isEmpty() ? unscripted(shown.last(), defaultText) : QVariant();
    QVariant v = answers.front();
    answers.pop_front();
    return v;
}

// Takes nothing from the queue: an answer scripted before a message box waits for the next
// question.
void ScriptedPrompter::message(const QString& text, ui::Icon icon, const QString& title)
{
    shown.push_back({QStringLiteral("message"), text, icon, title.isEmpty() ? datafolder::appTitle() : title});
}

ui::Answer ScriptedPrompter::askYesNo(const QString& kind, const QString& text, const QString& title)
{
    shown.push_back({kind, text, ui::Icon::Question, title.isEmpty() ? datafolder::appTitle() : title});
    QVariant v = take();
    return v.isValid() ? static_cast<ui::Answer>(v.toInt()) : ui::Answer::No;
}

ui::Answer ScriptedPrompter::yesNo(const QString& text, const QString& title)
{
    return askYesNo(QStringLiteral("yesNo"), text, title);
}

ui::Answer ScriptedPrompter::yesNoDefaultNo(const QString& text, const QString& title)
{
    return askYesNo(QStringLiteral("yesNoDefaultNo"), text, title);
}

// Kept apart from askYesNo because an invalid answer here means Cancel, not No.
ui::Answer ScriptedPrompter::yesNoCancel(const QString& text, const QString& title)
{
    shown.push_back({QStringLiteral("yesNoCancel"), text, ui::Icon::Question, title.isEmpty() ? datafolder::appTitle() : title});
    QVariant v = take();
    return v.isValid() ? static_cast<ui::Answer>(v.toInt()) : ui::Answer::Cancel;
}

std::optional<QString> ScriptedPrompter::input(const QString& prompt, const QString& defaultText, const QString& title)
{
    shown.push_back({QStringLiteral("input"), prompt, ui::Icon::None, title});
    QVariant v = take(defaultText);
    // Cancel and empty text differ: answerCancel() gives nullopt, answerText("") gives an empty
    // string.
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

QString ScriptedPrompter::openFile(const QString& title, const QString&, const QString&)
{
    shown.push_back({QStringLiteral("openFile"), title, ui::Icon::None, title});
    // An invalid answer turns into a null string, which is how a cancelled file box reads.
    return take().toString();
}

QString ScriptedPrompter::saveFile(const QString& title, const QString&, const QString&)
{
    shown.push_back({QStringLiteral("saveFile"), title, ui::Icon::None, title});
    return take().toString();
}

QString ScriptedPrompter::chooseFolder(const QString& title, const QString&)
{
    shown.push_back({QStringLiteral("folder"), title, ui::Icon::None, title});
    return take().toString();
}

bool ScriptedPrompter::choosePrinter(QPrinter* printer, const QString& title)
{
    shown.push_back({QStringLiteral("printer"), title, ui::Icon::None, title});
    const QVariant v = take();
    // A file name answers as the dialog's "print to file" would.
    if (v.typeId() == QMetaType::QString && printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(v.toString());
        return true;
    }
    return v.toBool();
}

std::optional<QColor> ScriptedPrompter::chooseColor(const QColor&)
{
    shown.push_back({QStringLiteral("color"), {}, ui::Icon::None, {}});
    QVariant v = take();
    if (!v.isValid()) return std::nullopt;
    return v.value<QColor>();
}

std::optional<QFont> ScriptedPrompter::chooseFont(const QFont&)
{
    shown.push_back({QStringLiteral("font"), {}, ui::Icon::None, {}});
    QVariant v = take();
    if (!v.isValid()) return std::nullopt;
    return v.value<QFont>();
}

// Ownership passes to ui::setPrompter; m_p only observes, and stays usable until the destructor
// puts the previous prompter back.
PrompterScope::PrompterScope()
{
    auto p = std::make_unique<ScriptedPrompter>();
    m_p = p.get();
    m_previous = ui::setPrompter(std::move(p));
}

PrompterScope::~PrompterScope()
{
    // A test that has already failed often stops before its later questions, so leftovers are
    // reported only when nothing else failed.
    if (!m_p->answers.empty() && !QTest::currentTestFailed()) {
        QStringList left;
        for (const QVariant& v : m_p->answers) left << v.toString();
        const QByteArray why = "scripted answers left unused: " + left.join(QLatin1String(" | ")).toUtf8();
        QTest::qFail(why.constData(), __FILE__, __LINE__);
    }
    ui::setPrompter(std::move(m_previous));
}

void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        // Plain letters go through keyClick with their own key code; "ç" (U+00E7, 231) takes the
        // other branch, where the event carries it as text.
        if (c.unicode() < 128 && c.isPrint()) {
            QTest::keyClick(w, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::KeyAction::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::KeyAction::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void pressEnter(QWidget* w)
{
    QTest::keyClick(w, Qt::Key_Return);
    settle();
}

void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(w, static_cast<Qt::Key>(key), mods);
    settle();
}

// The final "-" sends the text to standard output. Waits at most 30 seconds; if pdftotext cannot
// start, the result is empty.
QString textOfPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Handling one event can make others due, hence several passes. The count is fixed, so work on a
// longer timer may still be pending.
void settle()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The connection stays registered under m_name after the local handle goes, which keeps the
// exclusive transaction open until the destructor. The name includes the file, so different files
// can be locked at once.
FileLock::FileLock(const QString& file) : m_name(QStringLiteral("testing-lock-") + file)
{
    db::setBusyTimeout(100);
    db::closeAll();  // the short timeout takes effect on connections opened from now on
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    other.setDatabaseName(datafolder::dbPath(file));
    m_ok = other.open() && QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE"));
}

bool otherStationExec(const QString& file, const QString& sql)
{
    const QString name = QStringLiteral("testing-station2");
    bool ok = false;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(datafolder::dbPath(file));
        if (other.open() && db::registerFunctions(other)) {
            QSqlQuery q(other);
            ok = q.exec(sql);
            if (!ok) qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        }
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The lock is released first; then the longer timeout is set and connections closed, so that those
// opened later use it.
FileLock::~FileLock()
{
    {
        QSqlDatabase other = QSqlDatabase::database(m_name, false);
        QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    db::setBusyTimeout(5000);
    db::closeAll();
}

} // namespace testing

namespace testing {
TodayIs::TodayIs(const QDate& d) { dates::setCurrentDateForTesting(d); }
// A null date gives the clock back. Scopes do not stack: when an inner one ends, the outer one's
// date is gone too.
TodayIs::~TodayIs() { dates::setCurrentDateForTesting({}); }
void TodayIs::set(const QDate& d) { dates::setCurrentDateForTesting(d); }
} // namespace testing

namespace testing {
// nth counts from 0, as it is used as the OFFSET. The database is only read through SQLite and is
// closed before the bytes are overwritten directly in the file.
bool damageLeafPage(const QString& path, const QString& table, int nth, int offset, int bytes)
{
    sqlite3* h = nullptr;
    int page = 0, pageSize = 0;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT pageno, pgsize FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' "
                                  "ORDER BY pageno LIMIT 1 OFFSET ?2", -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray name = table.toUtf8();
            sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, nth);
            if (sqlite3_step(st) == SQLITE_ROW) {
                page = sqlite3_column_int(st, 0);
                pageSize = sqlite3_column_int(st, 1);
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    // page stays 0 when the open, the query or the search for a row fails. The sum keeps the
    // damage inside one page.
    if (page <= 0 || offset + bytes > pageSize) return false;
    QFile f(path);
    // SQLite numbers pages from 1: page 3 of 4096 bytes with offset 100 starts writing at 2 * 4096
    // + 100 = 8292.
    return f.open(QIODevice::ReadWrite) && f.seek(qint64(page - 1) * pageSize + offset) &&
           f.write(QByteArray(bytes, '\xA5')) == bytes;
}
} // namespace testing
