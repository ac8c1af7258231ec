/*
 * Undoes or alters stored orders and budgets: reversal, deletion and change of position. Each
 * command opens a transaction on the files it touches, has headerStored compare the document with
 * the screen's snapshot, and only then writes; every early return leaves the transaction
 * uncommitted. When stock comes back, compositionsOf runs before the transaction opens and
 * returnStock uses its map inside it. Stock is returned before the lines are deleted, because the
 * lines hold the quantities.
 */
#include "orders/core/reversal.h"

#include "common/dates.h"
#include "products/core/product.h"
#include "products/core/stock.h"

#include <QMap>

namespace orders {

namespace {

const QString kOperation = QStringLiteral("estorno ou exclusão do documento");

// A failure names the file and its cause as the storage said it ("Operação não realizada." alone
// when another station held the file).
ActResult notDone(const QString& message = {})
{
    return {Acted::Failed, message.isEmpty() ? QString::fromUtf8(db::kNotDone) : message};
}

using Compositions = QMap<QString, QList<products::Component>>;

// The compositions of the products whose lines took stock, read before the write lock is taken
// (none when the stock stays); nullopt when the read failed.
std::optional<Compositions> compositionsOf(const QString& number, bool stockBack)
{
    // An empty map means there is nothing to return, while nullopt means a failed read, so callers
    // test the optional and not the map.
    if (!stockBack) return Compositions();
    const auto stored = storedDocument(Copy::Orders, number);
    if (!stored) return std::nullopt;
    Compositions out;
    if (!stored.value) return out;
    for (const QVariantMap& l : stored.value->lines) {
        const QString code = db::text(l, "P2");
        // The code is trimmed only for the blank test; the key stays as stored because returnStock
        // looks it up by the same raw text. A product on several lines is read once.
        if (l.value("BAIXA").toDouble() == 0 || code.trimmed().isEmpty() || out.contains(code)) continue;
        QString error;
        // A product without components still gets an entry with an empty list. returnStock depends
        // on this to tell "no components" from "not read before the transaction".
        out[code] = products::loadComposition(code, &error);
        if (!error.isEmpty()) return std::nullopt;
    }
    return out;
}

// Returns what each line of the order took, inside tx; with log, one indi row per such line.
bool returnStock(db::Transaction& tx, const QString& number, const Compositions& compositions, bool log)
{
    auto lines = tx.select(QStringLiteral("SELECT P2, P3, BAIXA, A1 FROM %1 WHERE Codigo = ? ORDER BY LINHA")
                               .arg(tx.table(kOrderLinesFile, kLinesTable)),
                           {number}, kOperation, kOrderLinesFile);
    if (!lines) return false;
    struct Taken {
        QString code, description, customer;
        double quantity;
    };
    // The lines are gathered first and the stock is written in a second pass, so the query is read
    // to its end before the same transaction starts changing rows.
    QList<Taken> taken;
    while (lines->next()) {
        const double q = lines->value(2).toDouble();
        if (q != 0 && !lines->str(0).trimmed().isEmpty())
            taken << Taken{lines->str(0), lines->str(1), lines->str(3), q};
    }
    for (const Taken& t : taken) {
        // A product no longer registered is skipped, as the save would have.
        if (products::changeStock(tx, t.code, t.quantity) == products::StockChange::Failed) return false;
        if (!compositions.contains(t.code)) {
            tx.fail(QString::fromUtf8(db::kNotDone));   // the document changed since it was read
            return false;
        }
        // Components return in proportion to the line: a line that took 3 of a product holding 2
        // of a component gives back 3 x 2 = 6 of it.
        for (const products::Component& c : compositions.value(t.code))
            if (products::changeStock(tx, c.code, t.quantity * c.quantity) == products::StockChange::Failed) return false;
        // Without log the stock still returns; deleteOrder depends on this because it does not
        // open kStockLogFile.
        if (!log) continue;
        const QString controle = db::nextKey(tx, kStockLogFile, QStringLiteral("indi"), QStringLiteral("controle"), 8);
        if (controle.isEmpty()) return false;
        if (!tx.exec(QStringLiteral("INSERT INTO %1 (controle, data, A1, A2, A3, A4, A5, A6) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                         .arg(tx.table(kStockLogFile, QStringLiteral("indi"))),
                     {controle, dates::bind(dates::currentDate()), t.code, t.description, number, t.customer, t.quantity,
                      kReversalLogText},
                     kOperation, kStockLogFile))
            return false;
    }
    return true;
}

// Whether the header of the number is stored, read inside tx (nullopt: the read failed), after
// checking that the document is as the screen holds it (stale: what it found otherwise).
std::optional<bool> headerStored(db::Transaction& tx, Copy copy, const QString& number, const db::Snapshot* held,
                                 db::Stale& stale)
{
    // Callers must test three things in order: nullopt (read failed), then stale, then the bool.
    // With no snapshot held, finding any document under the number already counts as Changed.
    const auto now = documentSnapshot(tx, copy, number);
    if (!now) return std::nullopt;
    if (held) stale = db::staleness(held, *now, false);
    else if (now->has_value()) stale = db::Stale::Changed;
    return now->has_value();
}

// Call it only with a value other than No: everything except Deleted gets the "changed" message.
ActResult staleResult(db::Stale s)
{
    ActResult r;
    r.outcome = Acted::Stale;
    r.stale = s;
    r.message = s == db::Stale::Deleted ? db::kDeletedMeanwhile : db::kChangedMeanwhile;
    return r;
}

// The header goes first and a failure there skips the lines. The caller's transaction must have
// been opened on both files of the copy.
bool deleteDocument(db::Transaction& tx, Copy copy, const QString& number)
{
    const CopyFiles files = filesOf(copy);
    return db::deleteRows(tx, files.header, kHeaderTable, QStringLiteral("CODIGO"), number) &&
           db::deleteRows(tx, files.lines, kLinesTable, QStringLiteral("Codigo"), number);
}

// The prepared result is handed back only after the commit succeeded, so a success message cannot
// reach the screen for work that was not stored.
ActResult committed(db::Transaction& tx, ActResult done)
{
    if (const db::Result r = tx.commit(); !r) return notDone(r.message);
    return done;
}

} // namespace

// Uses the same test as returnStock, a nonzero BAIXA and a nonblank code, so the stock question is
// asked only when at least one line has something to give back.
db::Read<StoredStock> storedStockOf(const QString& number)
{
    const auto stored = storedDocument(Copy::Orders, number);
    if (!stored) return db::Read<StoredStock>::failure(stored.error);
    StoredStock out;
    out.found = stored.value.has_value();
    if (out.found)
        for (const QVariantMap& l : stored.value->lines)
            if (l.value("BAIXA").toDouble() != 0 && !db::text(l, "P2").trimmed().isEmpty()) out.tookStock = true;
    return db::Read<StoredStock>::of(out);
}

ActResult reverseOrder(const QString& number, bool stockBack, const db::Snapshot* held)
{
    // Read before the transaction exists; if a line then holds a product missing from this map,
    // returnStock fails the whole command.
    const auto compositions = compositionsOf(number, stockBack);
    if (!compositions) return notDone();
    QStringList files{kOrderHeaderFile, kOrderLinesFile};
    if (stockBack) files << products::kProductFile << kStockLogFile;
    db::Transaction tx(files);
    if (!tx.ok()) return notDone(tx.error());
    db::Stale stale = db::Stale::No;
    const auto stored = headerStored(tx, Copy::Orders, number, held, stale);
    if (!stored) return notDone(tx.error());
    if (stale != db::Stale::No) return staleResult(stale);
    if (!*stored) return {Acted::NotFound, kOrderNotFound};
    // Must come before deleteDocument, since returnStock reads the quantities from the lines that
    // call removes.
    if (stockBack && !returnStock(tx, number, *compositions, true)) return notDone(tx.error());
    if (!deleteDocument(tx, Copy::Orders, number)) return notDone(tx.error());
    return committed(tx, {Acted::Done, kReversed});
}

// Unlike reverseOrder, it removes plan and follow-up before asking whether the header exists, and
// commits even when the outcome is NotFound. That clears what an earlier reversal left under the
// number.
ActResult deleteOrder(const QString& number, bool stockBack, const db::Snapshot* held)
{
    const auto compositions = compositionsOf(number, stockBack);
    if (!compositions) return notDone();
    QStringList files{kOrderHeaderFile, kOrderLinesFile, kReceiptsFile, kFollowUpFile};
    if (stockBack) files << products::kProductFile;
    db::Transaction tx(files);
    if (!tx.ok()) return notDone(tx.error());
    db::Stale stale = db::Stale::No;
    const auto stored = headerStored(tx, Copy::Orders, number, held, stale);
    if (!stored) return notDone(tx.error());
    if (stale != db::Stale::No) return staleResult(stale);
    if (!db::deleteRows(tx, kReceiptsFile, QStringLiteral("pedirec"), QStringLiteral("a1"), number) ||
        !db::deleteRows(tx, kFollowUpFile, QStringLiteral("PLA"), QStringLiteral("CODIGO"), number))
        return notDone(tx.error());
    // A reversed order has no header: only its plan and follow-up row go.
    if (!*stored) return committed(tx, {Acted::NotFound, kOrderNotFound});
    // The log flag is false to match the file list above; turning it on also requires adding
    // kStockLogFile there.
    if (stockBack && !returnStock(tx, number, *compositions, false)) return notDone(tx.error());
    if (!deleteDocument(tx, Copy::Orders, number)) return notDone(tx.error());
    return committed(tx, {Acted::Done, kDeleted});
}

// No stock step here: saveBudget stores zero as the quantity written off on its lines.
ActResult deleteBudget(const QString& number, const db::Snapshot* held)
{
    db::Transaction tx({kBudgetHeaderFile, kBudgetLinesFile});
    if (!tx.ok()) return notDone(tx.error());
    db::Stale stale = db::Stale::No;
    const auto stored = headerStored(tx, Copy::Budgets, number, held, stale);
    if (!stored) return notDone(tx.error());
    if (stale != db::Stale::No) return staleResult(stale);
    if (!*stored) return {Acted::NotFound, kBudgetNotFound};
    if (!deleteDocument(tx, Copy::Budgets, number)) return notDone(tx.error());
    return committed(tx, {Acted::Done, kDeleted});
}

ActResult changePosition(Copy copy, const QString& number, const QString& position, const db::Snapshot* held)
{
    const CopyFiles files = filesOf(copy);
    db::Transaction tx({files.header, files.lines});
    if (!tx.ok()) return notDone(tx.error());
    db::Stale stale = db::Stale::No;
    const auto stored = headerStored(tx, copy, number, held, stale);
    if (!stored) return notDone(tx.error());
    if (stale != db::Stale::No) return staleResult(stale);
    if (!*stored) return {Acted::NotFound, kOrderNotFound};
    const QString operation = QStringLiteral("alteração da posição");
    // The position is kept twice, in the header and on each line, and loadDocument shows the one
    // of the first line. Updating only one of them would leave the two apart.
    if (!tx.exec(QStringLiteral("UPDATE %1 SET TIPO = ? WHERE CODIGO = ?").arg(tx.table(files.header, kHeaderTable)),
                 {position, number}, operation, files.header) ||
        !tx.exec(QStringLiteral("UPDATE %1 SET A22 = ? WHERE Codigo = ?").arg(tx.table(files.lines, kLinesTable)),
                 {position, number}, operation, files.lines))
        return notDone(tx.error());
    // The screen holds the document with its new position from now on.
    const auto after = documentSnapshot(tx, copy, number);
    // An empty read right after the update counts as a failure too, and returning here leaves both
    // updates uncommitted.
    if (!after || !*after) return notDone(tx.error());
    ActResult done{Acted::Done, kPositionChanged};
    // The new snapshot replaces the one the screen held; comparing a later command with the old
    // one would no longer describe the stored document.
    done.after = **after;
    return committed(tx, done);
}

} // namespace orders
