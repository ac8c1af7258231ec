#pragma once
// The input box through which a screen adds an entry to one of its short lists, or deletes it
// when it is there already: "Digite a nova opção e clique no botão OK " (title "Cadastro"),
// proposing the text the screen's combo shows. The caller reloads its combo afterwards.

#include "common/core/listfile.h"

#include <QString>

namespace ui {

enum class ListEdit { Nothing, Added, Deleted, Failed };

// The input box's title (also the deletion question's) and prompt, where a list has its own;
// addInCapitals: an answer is added in capitals while the deletion question names it as typed
// (the list matches without regard to case).
struct ListEntryWords {
    QString title = QStringLiteral("Cadastro");
    QString prompt = QStringLiteral("Digite a nova opção e clique no botão OK ");
    bool addInCapitals = false;
};

// upperCase: the answer is taken in capitals (lists kept in capitals).
ListEdit editListEntry(const lists::ListFile& list, const QString& proposed, bool upperCase = false,
                       const ListEntryWords& words = {});

} // namespace ui
