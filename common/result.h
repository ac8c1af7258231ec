#pragma once
// The outcome of an operation, apart from the storage layer, so that the headers of the logic
// can return it without bringing SQL headers into the screens that include them.

#include <QString>

namespace db {

class Transaction;

// Outcome of an operation: ok, or the Portuguese message to show.
struct Result {
    bool ok = true;
    QString message;
    static Result success() { return {}; }
    static Result failure(const QString& msg) { return {false, msg}; }
    explicit operator bool() const { return ok; }
};

inline const char* kNotDone = "Operação não realizada.";

// Asked (Yes/No, default No) when a save finds its record changed since the screen loaded it.
inline const QString kChangedMeanwhile =
    QStringLiteral("Este registro foi alterado em outra tela ou estação depois de aberto. Gravar por cima?");

// Said when a save finds its record deleted since the screen loaded it: nothing is stored again.
inline const QString kDeletedMeanwhile = QStringLiteral("Este registro foi excluído em outra tela ou estação.");

} // namespace db
