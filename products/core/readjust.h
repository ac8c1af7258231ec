#pragma once
// Bulk readjustment of the products of one brand or one group, and the deletion of every product.

#include "common/result.h"
#include "common/money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace products {

enum class ReadjustBy { Brand, Group };     // E7 or E26, equal to the chosen text exactly
enum class ReadjustWhat { SalePrice, Cost };

struct ReadjustResult {
    db::Result result;
    int passes = 0;     // "Operação realizada." is shown once per pass
    int changed = 0;    // products edited
};
// Products done so far and the products of the brand or group, after each step.
using ReadjustProgress = std::function<void(int done, int total)>;

// R readjusts, D discounts (percentages). Sale price: when D is zero E22 rises by R; then, when R
// is zero, E22 falls by D. Cost: E8 rises by R (when not zero) and then falls by D (when not
// zero), the chain recomputed after each step.
// A group can hold hundreds of thousands of products: the work goes through them in the order of
// their codes, in steps of a fraction of a second, each its own transaction, with a pause between
// steps so that other stations' sales and saves get the file. The work is recorded as a job (what,
// by how much, how far) in the same transaction as each step: a job cut off midway (a crash, a
// power cut, a closed program) is found by unfinishedReadjustments() and finished by
// finishReadjustment(), on the products not yet done. No product is readjusted twice by one job.
// A step that fails stops the work and the message says how far it got. While a job of the same
// brand or group is unfinished, a new one is refused (kUnfinishedReadjustment): it would readjust
// again the products that job did.
ReadjustResult readjust(ReadjustBy by, const QString& chosen, ReadjustWhat what, const Money& r, const Money& d,
                        const ReadjustProgress& progress = {});

inline const QString kUnfinishedReadjustment =
    QStringLiteral("Há um reajuste não concluído destes produtos: conclua-o na tela de reajuste antes de fazer outro.");

struct ReadjustJob {
    qint64 id = 0;
    ReadjustBy by = ReadjustBy::Group;
    QString chosen;
    ReadjustWhat what = ReadjustWhat::SalePrice;
    Money r, d;
    int total = 0;     // products of the brand or group when it began
    int done = 0;      // products readjusted so far
    QString last;      // the code of the last one (codes go in order)
    QDateTime started, lastStep;
    QString station;   // the machine that began it
};
// Jobs begun and not finished, oldest first (one under way at another station is listed too).
db::Read<QList<ReadjustJob>> unfinishedReadjustments();
// One line naming the job and how far it got, for the start-up and the readjustment screen.
QString describeJob(const ReadjustJob& job);
// Goes on with a job from the product after its last one. A job already finished (at another
// station) does nothing and succeeds.
ReadjustResult finishReadjustment(qint64 id, const ReadjustProgress& progress = {});
// The start-up's notice of unfinished jobs ("" when there is none): what each is, and where to
// finish it.
QString unfinishedReadjustmentsNotice();

// How a job goes: steps of about stepMs each (or of `rows` products when not 0), with pauseMs
// between them. Tests and benchmarks change it; the program keeps the defaults.
struct ReadjustPace {
    int stepMs = 450;
    int pauseMs = 10;
    int rows = 0;
};
void setReadjustPace(const ReadjustPace& pace);

// "DELETE FROM esto": every product.
db::Result deleteAllProducts();

} // namespace products
