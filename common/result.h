#pragma once
// The outcome of an operation, apart from the storage layer, so that the headers of the logic
// can return it without bringing SQL headers into the screens that include them.

#include <QString>
#include <utility>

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

// The outcome of a read the screen must not take for "nothing found" when it failed: the value
// read, or the storage message. A read that may find nothing reads a std::optional.
//   db::Read<QList<Contact>> contactsOf(code);   db::Read<std::optional<Record>> byCode(code);
template <class T>
struct Read {
    T value{};
    QString error;   // the storage message when the read failed
    bool failed = false;
    bool ok() const { return !failed; }
    explicit operator bool() const { return !failed; }
    const T& operator*() const { return value; }
    T& operator*() { return value; }
    const T* operator->() const { return &value; }
    static Read of(T v) { Read r; r.value = std::move(v); return r; }
    static Read failure(const QString& message) { Read r; r.failed = true; r.error = message; return r; }
};

// Asked (Yes/No, default No) when a save finds its record changed since the screen loaded it.
inline const QString kChangedMeanwhile =
    QStringLiteral("Este registro foi alterado em outra tela ou estação depois de aberto. Gravar por cima?");

} // namespace db
