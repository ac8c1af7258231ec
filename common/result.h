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

} // namespace db
