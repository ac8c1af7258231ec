#pragma once
// Repair and compaction of the data folder's database files: each file is checked, compacted
// into a scratch file, the copy is checked, and only then does it take the place of the file.
// A damaged file has its indexes rebuilt; when that is not enough its readable rows are recovered
// into a new file, which takes the file's place only when it checks clean, the damaged original
// kept beside it under a dated name. A file in use at another station is left as it is.

#include <QString>
#include <QStringList>
#include <functional>

namespace shell::repair {

enum class Status {
    Compacted,  // sound; compacted
    Reindexed,  // damaged indexes, rebuilt; compacted
    Recovered,  // damaged; rows recovered into a new file that took its place
    Damaged,    // damaged and not recoverable here; left as it was
    InUse,
    Failed
};

// Rows of one table of a recovered file.
struct TableCount {
    QString table;
    qint64 kept = 0;    // rows copied into the new file
    qint64 lost = 0;    // rows that could not be read
};

struct Outcome {
    QString name;
    Status status = Status::Failed;
    QString detail;  // what the check found, or driver text of a failure
    QString kept{};  // the damaged original's name beside the recovered file
    QList<TableCount> tables{};  // recovered: per table, rows kept and lost
    QStringList halfDocuments{};  // recovered: each document left half done, named (see DocumentKind)
};

// A document kept over several files (a sale: its lines, its instalments, its cash rows and its
// receivables). When a file is recovered, the documents that lost rows of one of their parts in it
// are named with what of them stays in their other parts, so the shop can mend or reverse them.
// Each subsystem registers the documents it owns.
struct DocumentPart {
    QString file;    // "c50.Mdb"
    QString table;   // "c50"
    QString key;     // SQL expression giving a row's document ("numero", "SUBSTR(D6, 18)")
    QString where;   // SQL condition picking the document's rows of the table; empty: every row
    QString noun;    // the rows as the message counts them: "linha(s)", "lançamento(s) no caixa"
};
struct DocumentKind {
    QString name;    // "Venda": the message names "Venda 000123"
    QList<DocumentPart> parts;
};
void registerDocument(const DocumentKind& kind);
// The documents of the registered kinds that lost rows in a recovered file (its damaged original
// kept beside it, `kept`), each named with what was lost and what stays: "Venda 000123: 2
// linha(s) perdida(s) em c50.db; continuam 2 lançamento(s) no caixa e 3 conta(s) a receber".
QStringList halfDocuments(const QString& name, const QString& kept);

// The scratch file of a run; not a database name of the program.
inline const char* kScratch = "reparo.tmp";
// What a run found and did with one file, for the closing message and the failure log
// ("caixa.db: 3.087 lançamentos recuperados, 16 ilegíveis; o original foi guardado como ...").
QString describe(const Outcome& o);

struct Run {
    QStringList processed;   // names in processing order (the result list)
    QList<Outcome> outcomes;
    QString message;         // what the screen shows
};

// Database files of the data folder ("a5us.db" ...), in alphabetical order.
QStringList databaseFiles();
// Files the repair of all files leaves alone (users and natures of operation).
bool leftAlone(const QString& name);
// The confirmation question for the repair of all files, by the number of files listed.
QString question(int fileCount);

// Checks, mends when damaged, and compacts one file of the data folder. Every index is rebuilt
// from its table, the name-search index too, so one out of step with its table is mended (and
// said) even where the file's own check finds nothing.
Outcome compact(const QString& name);

// Every listed file except those left alone, in order; progress(done, total) after each file.
Run repairAll(const QStringList& files, const std::function<void(int, int)>& progress = {});
Run repairOne(const QString& name);

} // namespace shell::repair
