#pragma once
// The document a screen loaded, and what commands do with it:
//   - the screen remembers the key and the stored values it loaded (db::Snapshot, every stored
//     column it writes, child lines included) in a LoadedDocument;
//   - a command on the stored row acts on that key: ready() loads a typed key first (or says it
//     was not loaded and the command does nothing);
//   - the deletion question names what is deleted (confirmDeletion);
//   - a save over the stored row goes through saveChecked: the _core compares the row as stored
//     now with the snapshot inside its transaction (common/snapshot.h);
//   - a failed read says the storage message (readFailed), never shows an empty list.
//
//   void FORNE::loadCode(const QString& code) {
//       auto r = supplierDocument(code);             // core: db::Read<Document>
//       if (!ui::said(r, windowTitle())) { clearRecord(); return; }  // nothing left under the code
//       if (!r.value) { clearRecord(); return; }     // not found
//       show(*r.value);  m_doc.loaded(r.value->snapshot, code + " - " + r.value->name);
//   }
//   void FORNE::remove() {                           // run through ui::Commands
//       if (!m_doc.ready(f.text("A1"), [this] { loadCode(f.text("A1")); })) return;
//       if (!ui::confirmDeletion(m_doc.caption())) return;
//       ... deleteSupplier(m_doc.key(), m_doc.snapshot()) ...
//   }
//   void FORNE::save() {
//       if (!m_doc.readyForSave(f.text("A1"), ...)) return;   // a typed, unread code: nothing
//       const bool written = ui::saveChecked([&](bool overwrite) {
//           return saveSupplier(record(), m_doc.snapshot(), overwrite);  // db::WriteOutcome
//       }, windowTitle());
//   }

#include "common/result.h"
#include "common/snapshot.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

// Said when a command finds a typed key that is not the document on the screen.
inline const QString kNotLoaded =
    QStringLiteral("O registro digitado não foi carregado na tela: busque-o antes. Nada foi feito.");
// Said when a command that acts without a question of its own finds the row changed meanwhile.
inline const QString kChangedBeforeCommand =
    QStringLiteral("Este registro foi alterado em outra tela ou estação depois de aberto. Busque-o de novo; nada foi feito.");
// Said when a screen would store its boxes over a standing record it could not read.
inline const QString kNotRead = QStringLiteral(
    "Os dados gravados não puderam ser lidos quando a tela abriu: feche-a e abra-a de novo. Nada foi gravado.");
// Said when a command on a stored row finds no document loaded.
inline const QString kNothingLoaded = QStringLiteral("Nenhum registro carregado na tela.");
// Said when a print of the stored row finds no row under the number shown (the screen stays).
inline QString notStoredToPrint(const QString& number)
{
    return QStringLiteral("Não há documento gravado com o número %1: grave-o antes de imprimir.").arg(number);
}

class LoadedDocument {
public:
    LoadedDocument() = default;
    // Bound to the screen that shows it: the screen stores what is typed, so closing it over typed,
    // unsaved input asks first (common/ui/unsaved.h); loading, saving and clearing settle it.
    explicit LoadedDocument(QWidget* screen);

    // Declares, once in the screen's constructor, the screen that shows this document and the box
    // its key is typed in; load (when given) loads the key typed there, where leaving the box does
    // not. Tools and tests that walk every screen find it through documentOn.
    void showOn(QWidget* screen, QWidget* keyField, std::function<void()> load = {});

    // What the screen loaded; caption names it in questions ("000001 - ÓTICA SOL", "nº 000123").
    void loaded(const db::Snapshot& s, const QString& caption = {});
    // The screen shows no stored document (Novo, a failed read).
    void clear();
    // A new document was stored with nothing to keep of it on the screen (a sale, an entry):
    // what was typed is saved.
    void stored();
    // The key was read and is not stored: the screen may save a new record under it (readyForSave
    // lets it through with no snapshot; the core checks it is still free).
    void absent(const QString& key);
    QString absentKey() const { return m_absent; }
    // After a save: the new snapshot (and key) the screen now shows.
    void saved(const db::Snapshot& s) { loaded(s, m_caption); }
    void setCaption(const QString& caption) { m_caption = caption; }

    bool has() const { return m_snapshot.has_value(); }
    QString key() const { return m_snapshot ? m_snapshot->key : QString(); }
    QString caption() const { return m_caption.isEmpty() ? key() : m_caption; }
    // For a _core save: nullptr when nothing is loaded (a new record).
    const db::Snapshot* snapshot() const { return m_snapshot ? &*m_snapshot : nullptr; }
    QString value(const QString& column) const { return m_snapshot ? m_snapshot->value(column) : QString(); }

    // Whether a command on the stored row may act: typedKey is the key the screen shows now.
    // The loaded key: true. Another key: load (when given) is run to load it (its leaving rule);
    // still not the loaded one: kNotLoaded is said and false. Nothing typed and nothing loaded:
    // emptyMessage (kNothingLoaded when empty) is said and false.
    bool ready(const QString& typedKey, const std::function<void()>& load = {}, const QString& emptyMessage = {},
               const QString& title = {});
    // For a save: an empty key is a new record (true), and so is a key read as absent; a typed key
    // must otherwise be the loaded one, as for ready(); a save never writes over a record that could
    // not be read.
    bool readyForSave(const QString& typedKey, const std::function<void()>& load = {}, const QString& title = {});

private:
    QWidget* m_screen = nullptr;
    std::optional<db::Snapshot> m_snapshot;
    QString m_caption;
    QString m_absent;
};

// What a screen declared of the document it shows: the box its key is typed in, the key of the
// document it holds now (empty when none), and the routine that loads the key typed there (none
// where leaving the box loads it).
struct DocumentOnScreen {
    QWidget* keyField = nullptr;
    std::function<QString()> loadedKey;
    std::function<void()> load;
};
// Declared once in the screen's constructor by a screen that keeps what it loaded in its own way
// (LoadedDocument::showOn declares it for a LoadedDocument).
void declareDocument(QWidget* screen, QWidget* keyField, std::function<QString()> loadedKey,
                     std::function<void()> load = {});
std::optional<DocumentOnScreen> documentOn(const QWidget* screen);

// "Confirma exclusão de <what>?" (Yes/No, No the default): true on Yes.
bool confirmDeletion(const QString& what, const QString& title = {});

// Runs a save over the loaded document: save(false); when it comes back Changed, asks the
// standing question (No writes nothing) and runs save(true); Deleted says kDeletedMeanwhile;
// a failure says its message. True when the save wrote; outcome (when given) receives the last
// outcome (its key).
bool saveChecked(const std::function<db::WriteOutcome(bool overwrite)>& save, const QString& title = {},
                 db::WriteOutcome* outcome = nullptr);
// The same check for a command that changes or deletes the stored row without a question of
// its own (Apaga, Estorna): Changed and Deleted are said and nothing was done.
bool actChecked(const std::function<db::WriteOutcome()>& act, const QString& title = {},
                db::WriteOutcome* outcome = nullptr);

// A read that failed: its storage message (or "Operação não realizada." when none).
void readFailed(const QString& message, const QString& title = {});
// True when the read worked; otherwise says it (readFailed) and false.
template <class T>
bool said(const db::Read<T>& r, const QString& title = {})
{
    if (r.ok()) return true;
    readFailed(r.error, title);
    return false;
}
// A print of the stored row of the number shown: true when the read found the row; a failed read
// is said (readFailed), and so is a number not stored (notStoredToPrint). The screen stays as it is.
void sayNotStoredToPrint(const QString& number, const QString& title = {});
template <class T>
bool storedToPrint(const db::Read<std::optional<T>>& r, const QString& number, const QString& title = {})
{
    if (!said(r, title)) return false;
    if (r.value) return true;
    sayNotStoredToPrint(number, title);
    return false;
}
// For a read that returns nullopt on failure with its message in error.
template <class T>
bool said(const std::optional<T>& r, const QString& error, const QString& title = {})
{
    if (r) return true;
    readFailed(error, title);
    return false;
}

// A standing record a screen edits whole (settings, standing texts of prints), read when the
// screen opens: its save stores every box over the record, so after a read that failed (the boxes
// empty) it stores nothing until the record is read, or given anew as a whole.
//   const auto lines = companyLines();
//   if (m_lines.read(lines, windowTitle())) ... show them ...
//   void confirm() { if (!m_lines.mayStore(windowTitle())) return; ... save ... }
class StandingRecord {
public:
    // The screen's read of the record (said when it failed, as ui::said does).
    template <class T>
    bool read(const db::Read<T>& r, const QString& title = {})
    {
        m_read = said(r, title);
        return m_read;
    }
    // A read that reports its failure as a message (empty when it worked).
    bool read(const QString& error, const QString& title = {});
    // A read whose failure the screen has said already.
    void wasRead(bool ok) { m_read = ok; }
    // The user gave the whole record anew (a value picked from its list): it may be stored.
    void givenAnew() { m_read = true; }
    // Before storing: true when the record was read or given anew; otherwise kNotRead is said.
    bool mayStore(const QString& title = {}) const;
    // The same without a word, for a command whose store comes beside its own work (a print
    // that also remembers what it printed).
    bool isRead() const { return m_read; }

private:
    bool m_read = false;
};

} // namespace ui
