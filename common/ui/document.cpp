/*
 * Keeps track of which stored record a screen shows and decides whether a command may act on it.
 * loaded(), clear() and absent() move a LoadedDocument between its states, and ready() and
 * readyForSave() compare the typed key with that state, running the screen's load routine once
 * when they differ. saveChecked() and actChecked() then run the write and turn its outcome into a
 * question or a message. Declared hangs the key box and load routine on the screen as a child
 * object, where documentOn() finds them.
 */
#include "common/ui/document.h"
#include "common/ui/prompter.h"
#include "common/ui/unsaved.h"

#include <QPointer>
#include <QWidget>

namespace ui {

namespace {
// Rides on the screen, so the declaration lives and dies with it.
class Declared : public QObject {
public:
    Declared(QWidget* screen, DocumentOnScreen d) : QObject(screen), m_keyField(d.keyField), m_d(std::move(d))
    {
        setObjectName(QStringLiteral("oticaDocument"));
    }
    DocumentOnScreen get() const
    {
        DocumentOnScreen d = m_d;
        // The QPointer turns null when the box is destroyed, so the caller gets nullptr instead of
        // the dangling raw pointer still held in m_d.
        d.keyField = m_keyField.data();
        return d;
    }

private:
    QPointer<QWidget> m_keyField;
    DocumentOnScreen m_d;
};
} // namespace

void declareDocument(QWidget* screen, QWidget* keyField, std::function<QString()> loadedKey, std::function<void()> load)
{
    // The screen owns the new object as its parent, so no pointer is kept here.
    new Declared(screen, {keyField, std::move(loadedKey), std::move(load)});
}

void LoadedDocument::showOn(QWidget* screen, QWidget* keyField, std::function<void()> load)
{
    // The lambda holds this, so the LoadedDocument must stay at its address for as long as
    // loadedKey can be called.
    declareDocument(screen, keyField, [this] { return key(); }, std::move(load));
}

std::optional<DocumentOnScreen> documentOn(const QWidget* screen)
{
    // Only Declared bears this name.
    const QObject* o = screen->findChild<QObject*>(QStringLiteral("oticaDocument"), Qt::FindDirectChildrenOnly);
    if (!o) return std::nullopt;
    // Declared has no Q_OBJECT, so qobject_cast cannot recognise it; the cast relies on the name
    // alone.
    return static_cast<const Declared*>(o)->get();
}

LoadedDocument::LoadedDocument(QWidget* screen) : m_screen(screen) { holdDocument(screen); }

void LoadedDocument::loaded(const db::Snapshot& s, const QString& caption)
{
    m_snapshot = s;
    m_caption = caption;
    m_absent.clear();
    settle(m_screen);
}

void LoadedDocument::clear()
{
    m_snapshot.reset();
    m_caption.clear();
    m_absent.clear();
    settle(m_screen);
}

void LoadedDocument::stored() { settle(m_screen); }

void LoadedDocument::absent(const QString& key)
{
    // The boxes stay as typed: a new record may be saved from them.
    m_snapshot.reset();
    m_caption.clear();
    // Trimmed because readyForSave() compares it with a trimmed key. Unlike clear(), this does not
    // settle the screen, as the typed input is still unsaved.
    m_absent = key.trimmed();
}

bool LoadedDocument::ready(const QString& typedKey, const std::function<void()>& load, const QString& emptyMessage,
                           const QString& title)
{
    const QString typed = typedKey.trimmed();
    if (typed.isEmpty() && !has()) {
        prompter().message(emptyMessage.isEmpty() ? kNothingLoaded : emptyMessage, Icon::None, title);
        return false;
    }
    // An empty key box means the loaded document. With "000001" loaded and "000002" typed, load()
    // runs, and the command goes on only if key() is "000002" afterwards.
    if (has() && (typed.isEmpty() || typed == key())) return true;
    if (load && !typed.isEmpty()) {
        load();
        if (has() && key() == typed) return true;
    }
    prompter().message(kNotLoaded, Icon::Warning, title);
    return false;
}

bool LoadedDocument::readyForSave(const QString& typedKey, const std::function<void()>& load, const QString& title)
{
    const QString typed = typedKey.trimmed();
    if (typed.isEmpty()) return true;  // a new record: the save takes the next key
    if (has() && typed == key()) return true;
    // m_absent is empty when no key was found missing, and typed is not empty here, so the two
    // cannot match by accident.
    if (!has() && typed == m_absent) return true;
    if (load) {
        load();
        if (has() && key() == typed) return true;
        // load() may have found no such record and called absent(), which makes the key good for a
        // new one.
        if (!has() && typed == m_absent) return true;
    }
    prompter().message(kNotLoaded, Icon::Warning, title);
    return false;
}

void sayNotStoredToPrint(const QString& number, const QString& title)
{
    prompter().message(notStoredToPrint(number), Icon::Information, title);
}

bool confirmDeletion(const QString& what, const QString& title)
{
    return prompter().yesNoDefaultNo(QStringLiteral("Confirma exclusão de %1?").arg(what), title) == Answer::Yes;
}

namespace {
bool sayStaleOrFailure(const db::WriteOutcome& o, const QString& title)
{
    // Changed is not handled here: both callers deal with it before they call.
    if (o.stale == db::Stale::Deleted) {
        prompter().message(db::kDeletedMeanwhile, Icon::Warning, title);
        return false;
    }
    if (!o.result) {
        prompter().message(o.result.message.isEmpty() ? QString::fromUtf8(db::kNotDone) : o.result.message,
                           Icon::Critical, title);
        return false;
    }
    return true;
}
} // namespace

bool saveChecked(const std::function<db::WriteOutcome(bool overwrite)>& save, const QString& title,
                 db::WriteOutcome* outcome)
{
    db::WriteOutcome o = save(false);
    if (o.stale == db::Stale::Changed) {
        // No keeps the screen as typed and writes nothing.
        if (prompter().yesNoDefaultNo(db::kChangedMeanwhile, title) != Answer::Yes) {
            if (outcome) *outcome = o;
            return false;
        }
        // Reached only after a Yes; o now holds the second outcome, which is the one reported
        // below and handed to the caller.
        o = save(true);
    }
    if (outcome) *outcome = o;
    if (o.stale == db::Stale::Changed) return false;
    return sayStaleOrFailure(o, title);
}

bool actChecked(const std::function<db::WriteOutcome()>& act, const QString& title, db::WriteOutcome* outcome)
{
    const db::WriteOutcome o = act();
    if (outcome) *outcome = o;
    if (o.stale == db::Stale::Changed) {
        prompter().message(kChangedBeforeCommand, Icon::Warning, title);
        return false;
    }
    return sayStaleOrFailure(o, title);
}

bool StandingRecord::read(const QString& error, const QString& title)
{
    // A failed second read withdraws the permission an earlier good one gave, so mayStore()
    // refuses again.
    m_read = error.isEmpty();
    if (!m_read) readFailed(error, title);
    return m_read;
}

bool StandingRecord::mayStore(const QString& title) const
{
    if (!m_read) prompter().message(kNotRead, Icon::Warning, title);
    return m_read;
}

void readFailed(const QString& message, const QString& title)
{
    prompter().message(message.isEmpty() ? QString::fromUtf8(db::kNotDone) : message, Icon::Critical, title);
}

} // namespace ui
