/*
 * Reads, numbers and compares stored documents for three copies that share one layout. The copies
 * use the same table names and differ only in their files, so a Copy value picks the files and the
 * same SQL serves them all. A screen keeps a snapshot of what it loaded; a later command takes
 * another inside its own transaction and compares the two. The numbering mode is a separate
 * one-value setting at the end.
 */
#include "orders/core/documents.h"

#include "frontdesk/core/consignment.h"

namespace orders {

CopyFiles filesOf(Copy copy)
{
    switch (copy) {
    case Copy::Orders: return {kOrderHeaderFile, kOrderLinesFile};
    case Copy::Budgets: return {kBudgetHeaderFile, kBudgetLinesFile};
    case Copy::Consignments: return {frontdesk::kConsignmentHeaderFile, frontdesk::kConsignmentLinesFile};
    }
    // Reached only by a value outside the enum; the file names are then empty.
    return {};
}

QString nextDocumentNumber(db::Transaction& tx, Copy copy)
{
    return db::nextKey(tx, filesOf(copy).header, kHeaderTable, QStringLiteral("CODIGO"), kNumberWidth);
}

// Runs the same numbering as a save, but in a transaction that is never committed, so the number
// is shown and not reserved.
db::Read<QString> proposedDocumentNumber(Copy copy)
{
    db::Transaction tx(filesOf(copy).header, false);
    if (!tx.ok()) return db::Read<QString>::failure(tx.error());
    const QString next = nextDocumentNumber(tx, copy);
    if (!tx.ok() || next.isEmpty()) return db::Read<QString>::failure(tx.error());
    return db::Read<QString>::of(next);
}

db::Read<std::optional<StoredDocument>> storedDocument(Copy copy, const QString& number)
{
    using R = db::Read<std::optional<StoredDocument>>;
    const CopyFiles files = filesOf(copy);
    // One read over both files, so a save committing in between cannot split header and lines.
    db::Transaction tx({files.header, files.lines}, false);
    if (!tx.ok()) return R::failure(tx.error());
    const QString operation = QStringLiteral("leitura do documento");
    auto head = tx.select(QStringLiteral("SELECT * FROM %1 WHERE CODIGO = ?").arg(tx.table(files.header, kHeaderTable)),
                          {number}, operation, files.header);
    if (!head) return R::failure(tx.error());
    // A missing header is a successful read with nothing inside, which callers have to tell apart
    // from a failure. The lines are not looked at in that case.
    if (!head->next()) return R::of(std::nullopt);
    StoredDocument doc;
    doc.number = number;
    doc.header = head->row();
    auto lines = tx.select(
        QStringLiteral("SELECT * FROM %1 WHERE Codigo = ? ORDER BY LINHA").arg(tx.table(files.lines, kLinesTable)),
        {number}, operation, files.lines);
    if (!lines) return R::failure(tx.error());
    while (lines->next()) doc.lines << lines->row();
    // Checked again after the loop, so a transaction that failed by then gives an error and not a
    // document with lines cut off.
    if (!tx.ok()) return R::failure(tx.error());
    return R::of(std::move(doc));
}

namespace {
// Both snapshot builders file the lines under this one name; with different names, equal documents
// would not compare equal.
const QString kLinesSnapshot = QStringLiteral("linhas");
} // namespace

db::Snapshot documentSnapshot(const StoredDocument& doc)
{
    db::Snapshot s = db::Snapshot::fromRow(doc.number, doc.header);
    s.addLines(kLinesSnapshot, doc.lines);
    return s;
}

std::optional<std::optional<db::Snapshot>> documentSnapshot(db::Transaction& tx, Copy copy, const QString& number)
{
    const CopyFiles files = filesOf(copy);
    auto head = db::rowSnapshot(tx, files.header, kHeaderTable, QStringLiteral("CODIGO"), number);
    if (!head) return std::nullopt;
    // Passes on the inner nullopt: the read worked, but no header holds the number.
    if (!*head) return head;
    // The order of the load's read, so an unchanged document compares equal.
    if (!db::addLineSnapshot(tx, **head, kLinesSnapshot, files.lines, kLinesTable, QStringLiteral("Codigo"), number, {},
                             QStringLiteral("LINHA")))
        return std::nullopt;
    return head;
}

db::Read<QString> numberingMode()
{
    QString error;
    // "First" means lowest in sort order, not oldest: with rows "REDE" and "LOCAL" the mode read
    // is "LOCAL".
    const auto rows = db::selectRows(kNumberingFile, QStringLiteral("SELECT rd FROM rd ORDER BY rd LIMIT 1"), {}, &error);
    if (!rows) return db::Read<QString>::failure(error);
    return db::Read<QString>::of(rows->isEmpty() ? QString() : db::text(rows->first(), QStringLiteral("rd")));
}

db::Result storeNumberingMode(const QString& mode)
{
    // Refused before the transaction opens, so an unknown text does not touch the file.
    if (mode != kLocalMode && mode != kNetworkMode) return db::Result::failure(kUnknownOption);
    db::Transaction tx(kNumberingFile);
    // The first row as the mode is read, never a new one.
    tx.exec(QStringLiteral("UPDATE rd SET rd = ? WHERE rowid = (SELECT rowid FROM rd ORDER BY rd LIMIT 1)"), {mode},
            QStringLiteral("gravação do modo de numeração"), kNumberingFile);
    // The statement's own result is not tested above, because a failed statement marks the
    // transaction and commit reports it.
    return tx.commit();
}

} // namespace orders
