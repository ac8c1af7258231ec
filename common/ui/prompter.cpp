/*
 * Puts every notice, question and choice to the user through one replaceable Prompter, which is a
 * DialogPrompter over Qt's standard dialogs until setPrompter() swaps it. The short helpers go
 * through prompter() too, so a swap reaches them as well. DialogPrompter gives each dialog the
 * active window as parent and, where it takes a title, the application's when that is empty. A
 * cancelled choice comes back as no value, an empty path or false.
 */
#include "common/ui/prompter.h"
#include "common/datafolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace ui {

// Needs the application object, which owns the translator. Only a success is remembered, so a call
// after a failed load tries again, while one after a success installs nothing twice.
bool loadQtTranslations()
{
    static QTranslator* qt = nullptr;
    if (qt) return true;
    auto* t = new QTranslator(qApp);
    if (!t->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qt = t;
    return true;
}

QWidget* dialogOwner()
{
    // The modal window comes first: a dialog owned by a window it blocks could end up behind it.
    // With no active window the result is null and the dialog has no parent.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

namespace {
// Built on first use, so it does not depend on the order in which static objects are initialised.
std::unique_ptr<Prompter>& current()
{
    static std::unique_ptr<Prompter> p = std::make_unique<DialogPrompter>();
    return p;
}

QString titleOr(const QString& t) { return t.isEmpty() ? datafolder::appTitle() : t; }

QWidget* parentWidget() { return dialogOwner(); }

QMessageBox::Icon toQt(Icon i)
{
    switch (i) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}
} // namespace

// The reference is good only while that prompter is installed or kept by whoever replaced it;
// fetch it anew for each use.
Prompter& prompter() { return *current(); }

// p must not be null, since prompter() dereferences it. The previous prompter goes to the caller,
// who can install it again later.
std::unique_ptr<Prompter> setPrompter(std::unique_ptr<Prompter> p)
{
    std::unique_ptr<Prompter> old = std::move(current());
    current() = std::move(p);
    return old;
}

void info(const QString& text) { prompter().message(text); }
void warn(const QString& text) { prompter().message(text, Icon::Warning); }
// Anything but Yes counts as a refusal.
bool confirm(const QString& text) { return prompter().yesNo(text) == Answer::Yes; }
void notDone() { prompter().message(QStringLiteral("Operação não realizada.")); }

void DialogPrompter::message(const QString& text, Icon icon, const QString& title)
{
    // Takes off one level of override cursor, so the message is not read under an hourglass. It is
    // not put back: a caller with more work to do must set it again.
    QApplication::restoreOverrideCursor();
    QMessageBox box(toQt(icon), titleOr(title), text, QMessageBox::Ok, parentWidget());
    box.exec();
}

Answer DialogPrompter::yesNo(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, titleOr(title), text, QMessageBox::Yes | QMessageBox::No, parentWidget());
    // Named by hand, so the buttons read the same when Qt's own translations did not load. Escape
    // counts as No, the only button with a refusing role.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

Answer DialogPrompter::yesNoDefaultNo(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, titleOr(title), text, QMessageBox::Yes | QMessageBox::No, parentWidget());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    // Enter then answers No, for questions where a hasty key press must not go ahead.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

Answer DialogPrompter::yesNoCancel(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, titleOr(title), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parentWidget());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    const int r = box.exec();
    // Escape or closing the box lands on Cancel, so it is never mistaken for No.
    return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
}

std::optional<QString> DialogPrompter::input(const QString& prompt, const QString& defaultText, const QString& title)
{
    bool ok = false;
    const QString t = QInputDialog::getText(parentWidget(), titleOr(title), prompt, QLineEdit::Normal, defaultText, &ok);
    // Cancel gives no value, while OK on an empty box gives an empty string; callers can tell them
    // apart.
    if (!ok) return std::nullopt;
    return t;
}

std::optional<QString> DialogPrompter::secretInput(const QString& prompt, const QString& title)
{
    bool ok = false;
    const QString t = QInputDialog::getText(parentWidget(), titleOr(title), prompt, QLineEdit::Password, {}, &ok);
    if (!ok) return std::nullopt;
    return t;
}

QString DialogPrompter::openFile(const QString& title, const QString& filter, const QString& dir)
{
    return QFileDialog::getOpenFileName(parentWidget(), titleOr(title), dir, filter);
}

QString DialogPrompter::saveFile(const QString& title, const QString& filter, const QString& dir)
{
    return QFileDialog::getSaveFileName(parentWidget(), titleOr(title), dir, filter);
}

QString DialogPrompter::openFileSelecting(const QString& title, const QString& filter, const QString& dir,
                                         const QString& selected)
{
    // Qt reads the starting filter from this variable and writes the user's final one back; the
    // copy keeps the parameter untouched, and the final filter is not reported.
    QString chosen = selected;
    return QFileDialog::getOpenFileName(parentWidget(), titleOr(title), dir, filter, &chosen);
}

QString DialogPrompter::saveFileSelecting(const QString& title, const QString& filter, const QString& dir,
                                         const QString& selected)
{
    QString chosen = selected;
    return QFileDialog::getSaveFileName(parentWidget(), titleOr(title), dir, filter, &chosen);
}

QString DialogPrompter::chooseFolder(const QString& title, const QString& dir)
{
    return QFileDialog::getExistingDirectory(parentWidget(), titleOr(title), dir);
}

bool DialogPrompter::choosePrinter(QPrinter* printer, const QString& title)
{
    // The dialog works on the caller's printer, so the accepted settings are found there
    // afterwards.
    QPrintDialog d(printer, parentWidget());
    d.setWindowTitle(titleOr(title));
    return d.exec() == QDialog::Accepted;
}

std::optional<QColor> DialogPrompter::chooseColor(const QColor& initial)
{
    const QColor c = QColorDialog::getColor(initial.isValid() ? initial : QColor(Qt::white), parentWidget());
    // The colour dialog reports a cancel as an invalid colour, hence no separate flag.
    if (!c.isValid()) return std::nullopt;
    return c;
}

std::optional<QFont> DialogPrompter::chooseFont(const QFont& initial)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parentWidget());
    // On cancel Qt hands back the initial font, so only the flag tells a cancel from choosing the
    // same font again.
    if (!ok) return std::nullopt;
    return f;
}

} // namespace ui
