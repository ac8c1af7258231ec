/*
 * Adds the typed entry to a list, or removes it when the list already holds it, asking and
 * reporting through the current prompter. Failures are shown here, so the caller only has to act
 * on the returned outcome.
 */
#include "common/ui/listentry.h"
#include "common/ui/prompter.h"

namespace ui {

ListEdit editListEntry(const lists::ListFile& list, const QString& proposed, bool upperCase, const ListEntryWords& words)
{
    const QString& title = words.title;
    std::optional<QString> typed = prompter().input(words.prompt, proposed, title);
    if (!typed || typed->isEmpty()) return ListEdit::Nothing;
    const QString text = upperCase ? typed->toUpper() : *typed;
    QString error;
    // No value means the list could not be read; taking that for absent would add the entry
    // unchecked.
    const std::optional<bool> there = lists::contains(list, text, &error);
    if (!there) {
        prompter().message(error.isEmpty() ? QString::fromUtf8(db::kNotDone) : error, Icon::Critical);
        return ListEdit::Failed;
    }
    if (*there) {
        if (prompter().yesNo(QStringLiteral("Confirma exclusão: ") + text + QStringLiteral("?"), title) != Answer::Yes)
            return ListEdit::Nothing;
        const db::Result r = lists::removeAll(list, text);
        if (!r) {
            prompter().message(r.message, Icon::Critical);
            return ListEdit::Failed;
        }
        prompter().message(QStringLiteral("Operação realizada com sucesso."), Icon::Information);
        return ListEdit::Deleted;
    }
    // With addInCapitals alone, a typed "abc" is looked up as typed but stored as "ABC".
    const db::Result r = lists::add(list, words.addInCapitals ? text.toUpper() : text);
    if (!r) {
        prompter().message(r.message, Icon::Critical);
        return ListEdit::Failed;
    }
    return ListEdit::Added;
}

} // namespace ui
