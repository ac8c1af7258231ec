// Bank accounts: the statement's listing and totals over 50,000 movements of five accounts, and
// the access-text look-up as a user meets it.
// - The statement (a 30-day period and the whole history) beside the very statements it runs,
//   caught from one call and run bare through SQLite's C API, alternated pair by pair.
// - The look-up among the 100 accounts of the books of ten years (bench/common/tenyears.h), each
//   with its look-up value: cold, the first look-up of a process just started (a process of its
//   own for every run, the program's and the bare one alternated), and warm, in a process that
//   has looked up before. Bare: the same Argon2id digest and the same indexed read.
// - The look-up on an upgraded folder: 50 accounts an earlier build saved (hashes of that build's
//   cost, no look-up values yet). A text of no account must check all 50 hashes; cold, in a
//   process of its own. Its floor: the same 50 checks and the digest, spread over the same
//   number of threads, with no database around them.
//
//   bench_banks [--sem-dez-anos]
#include "cash/core/banks.h"

#include "bench/common/bare.h"
#include "bench/common/replay.h"
#include "bench/common/tenyears.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/db.h"
#include "shell/core/users.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <functional>
#include <cstdio>
#include <sodium.h>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace {

constexpr int kUpgraded = 50;
const char* kOneLookUp = "--uma-busca";

// The folder's look-up salt and the name of its cost, as the program makes them.
struct LookUpKey {
    QByteArray salt;
    QByteArray kid;
};
LookUpKey folderKey()
{
    const QByteArray salt = QByteArray::fromHex(datafolder::setting("bancos/sal").toLatin1());
    return {salt, "a2" + QCryptographicHash::hash(salt + shell::accessTextCostId().toLatin1(), QCryptographicHash::Sha256)
                             .toHex()
                             .left(14)};
}

// The bare look-up on an open handle of bancos.db: the digest, the account its value names, and,
// for accounts with no value yet, every hash checked on as many threads as the program uses.
// Found or not.
bool bareLookUp(sqlite3* h, const LookUpKey& key, const QString& typed)
{
    const QString text = typed.toUpper();
    const QByteArray value = shell::accessTextDigest(text, key.salt).toUtf8();
    bool found = false;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT B.* FROM BANCOS AS B JOIN BANCOS_CHAVE AS K ON K.CODIGO = B.CODIGO "
                          "WHERE K.CHAVE = ? AND K.KID = ? ORDER BY B.CODIGO", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, value.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, key.kid.constData(), -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
        found = true;
    }
    sqlite3_finalize(st);
    if (found) return true;
    std::vector<QByteArray> hashes;
    sqlite3_prepare_v2(h, "SELECT B.* FROM BANCOS AS B WHERE NOT EXISTS (SELECT 1 FROM BANCOS_CHAVE AS K "
                          "WHERE K.CODIGO = B.CODIGO AND K.KID = ?) ORDER BY B.CODIGO", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.kid.constData(), -1, SQLITE_STATIC);
    int b2 = -1;
    for (int c = 0; c < sqlite3_column_count(st); ++c)
        if (QByteArray(sqlite3_column_name(st, c)) == "B2") b2 = c;
    while (sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char* t = sqlite3_column_text(st, b2)) hashes.emplace_back(reinterpret_cast<const char*>(t));
    sqlite3_finalize(st);
    std::atomic<int> next{0};
    std::atomic<bool> any{false};
    const int n = int(hashes.size());
    const auto check = [&] {
        for (int i = next++; i < n && !any; i = next++)
            if (shell::verifyPassword(QString::fromLatin1(hashes[size_t(i)]), text)) any = true;
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::min(n, std::max(1, QThread::idealThreadCount())); ++t) pool.emplace_back(check);
    check();
    for (std::thread& t : pool) t.join();
    return any;
}

// A process of its own looks one text up, cold: "elapsed processor found".
int oneLookUp(const QStringList& args)
{
    const QString folder = args.value(0), text = args.value(1);
    const bool bare = args.value(2) == "bare";
    clock_t before = std::clock();
    QElapsedTimer t;
    t.start();
    bool found = false;
    if (bare) {
        // As a process just started: the file opened, the folder's salt read.
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(QDir(folder).filePath("bancos.db").toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr)
            == SQLITE_OK) {
            datafolder::setPath(folder);
            found = bareLookUp(h, folderKey(), text);
        }
        sqlite3_close(h);
    } else {
        datafolder::setPath(folder);
        const cash::AccountLookup r = cash::findAccountByAccessText(text);
        if (!r.error.isEmpty()) std::printf("erro: %s\n", qPrintable(r.error));
        found = r.found;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    // Every thread's processor time: the checks run on several.
    const double allCpu = double(std::clock() - before) * 1000.0 / CLOCKS_PER_SEC;
    std::printf("%.3f %.3f %d\n", ms, allCpu, found ? 1 : 0);
    return 0;
}

struct Cold {
    QVector<double> ms, cpu;
    int found = 0, runs = 0;
};

// One cold look-up in a fresh process; false when it failed to run.
bool coldRun(const QString& folder, const QString& text, bool bare, Cold& into)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {kOneLookUp, folder, text, bare ? "bare" : "programa"});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return false;
    const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (out.size() != 3) return false;
    into.ms << out[0].toDouble();
    into.cpu << out[1].toDouble();
    into.found += out[2].toInt();
    ++into.runs;
    return true;
}

// Cold look-ups of `texts`, the program's and the bare one alternated (order swapped every other
// pair); `between` runs before each (to put the folder back as an upgrade left it).
bool coldFigure(const char* what, const QString& folder, const QStringList& texts, double goalMs, bool floor,
                const std::function<void()>& between = {})
{
    Cold ours, bare;
    for (int r = 0; r < texts.size(); ++r) {
        for (const bool bareFirst : {r % 2 == 1, r % 2 == 0}) {
            if (between) between();
            if (!coldRun(folder, texts[r], bareFirst, bareFirst ? bare : ours)) {
                std::printf("%s: the look-up process failed\n", what);
                return false;
            }
        }
    }
    bench::Paired f;
    f.first = testing::figuresOf(ours.ms);
    f.second = testing::figuresOf(bare.ms);
    f.oursCpu = testing::figuresOf(ours.cpu);
    f.bareCpu = testing::figuresOf(bare.cpu);
    std::printf("  (found %d of %d, bare %d of %d; processor time summed over the threads)\n", ours.found, ours.runs,
                bare.found, bare.runs);
    return floor ? bench::reportFloor(what, f, goalMs) : bench::reportGoal(what, f, goalMs, 1.5);
}

// The statement figures over a folder of their own: 50,000 movements over five accounts.
void statementFigures()
{
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return;
    }
    // The accounts' hashes are not what is measured here; the real costs come back at the end.
    const shell::HashLimits access = shell::accessTextHashLimits();
    shell::useMinimalHashCost();
    const char* holders[] = {"JOSÉ DA SILVA", "MARIA CONCEIÇÃO", "ANTÔNIO PEREIRA", "ANA LÚCIA SOUZA", "JOÃO BATISTA"};
    const char* banks[] = {"BANCO DO BRASIL", "CAIXA ECONÔMICA", "ITAÚ", "BRADESCO", "SANTANDER"};
    const char* histories[] = {"PAGAMENTO FORNECEDOR", "DEPÓSITO VENDAS", "TARIFA BANCÁRIA", "CHEQUE COMPENSADO",
                               "TRANSFERÊNCIA PIX", "BOLETO ÁGUA E LUZ"};
    for (int a = 0; a < 5; ++a) {
        cash::BankAccount acc;
        acc.code = QString::number(a + 1).rightJustified(4, '0');
        acc.texts["B3"] = QString::fromUtf8(holders[a]);
        acc.texts["B4"] = QString("%1-%2").arg(10000 + a * 1234).arg(a);
        acc.texts["B6"] = QString::fromUtf8(banks[a]);
        acc.taxRate = *Money::parse("0,38");
        cash::saveBankAccount(acc, QString("SENHA%1").arg(a + 1));
    }
    const int n = 50000;
    const QDate last = QDate::currentDate();
    const QDate first = last.addYears(-5);
    const int span = int(first.daysTo(last));
    {
        db::Transaction tx(cash::kMovementsFile);
        QRandomGenerator rng(42);
        for (int i = 0; i < n; ++i) {
            cash::BankMovement m;
            const int a = i % 5;
            m.account = QString::number(a + 1).rightJustified(4, '0');
            m.number = QString("%1-%2").arg(10000 + a * 1234).arg(a);
            m.bank = QString::fromUtf8(banks[a]);
            m.holder = QString::fromUtf8(holders[a]);
            m.operation = first.addDays(span * i / n);
            m.due = m.operation.addDays(rng.bounded(30));
            m.kind = rng.bounded(3) ? cash::kDebit : cash::kCredit;
            m.history = QString::fromUtf8(histories[rng.bounded(6)]);
            m.amount = Money::fromCents(rng.bounded(100, 500000));
            if (m.kind == cash::kDebit) m.tax = cash::debitTax(m.amount, *Money::parse("0,38"));
            if (m.kind == cash::kCredit || rng.bounded(2)) m.mark = cash::kCleared;
            m.document = QString::number(rng.bounded(1, 99999));
            if (cash::appendBankMovement(tx, m).isEmpty()) {
                std::printf("fill failed: %s\n", qPrintable(tx.error()));
                return;
            }
        }
        if (!tx.commit().ok) return;
    }
    std::printf("%d movements over five accounts, %s to %s\n", n, qPrintable(dates::toDisplay(first)),
                qPrintable(dates::toDisplay(last)));
    const auto statement = [&](const QDate& from) {
        auto rows = cash::listMovements("0003", cash::PeriodBasis::Operation, from, last, cash::StatementOrder::Operation);
        auto sums = cash::sumMovements("0003", cash::PeriodBasis::Due, last);
        const auto t = cash::statementTotals(*sums, cash::listedTaxes(*rows), Money());
        return int(rows->size()) + int(t.realBalance.isZero());
    };
    bench::StatementReplay bare(dir.path(), dir.path());
    for (const auto& [what, from, goal] : {std::tuple{"30-day listing + totals", last.addDays(-29), 20.0},
                                           std::tuple{"whole-history listing + totals", QDate(1900, 1, 1), 200.0}}) {
        statement(from);
        const std::vector<bench::Ran> ran = bench::statementsOf([&] { statement(from); });
        bench::reportGoal(what, bench::alternate([&] { return statement(from); }, [&] { return bare.run(ran); }, 15), goal, 0);
    }
    db::closeAll();
    shell::setPasswordHashLimits(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    shell::setAccessTextHashLimits(access);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().value(1) == kOneLookUp) return oneLookUp(app.arguments().mid(2));
    const int runs = 9;

    statementFigures();

    // ---- The look-up among the 100 accounts of ten years, each with its look-up value.
    if (!app.arguments().contains("--sem-dez-anos")) {
        const bench::TenYears data = bench::tenYears();
        if (data.folder.isEmpty()) {
            std::printf("sem dados: %s\n", qPrintable(data.error));
            return 1;
        }
        // A folder whose accounts have been used: each has learnt its look-up value (the first
        // look-up lays out the folder's salt).
        datafolder::setPath(data.folder);
        cash::findAccountByAccessText(bench::bankAccessText(1));
        {
            const LookUpKey key = folderKey();
            bench::BareFile bancos(cash::kBanksFile);
            bench::runSql(bancos.h, "BEGIN IMMEDIATE");
            for (int n = 1; n <= data.bankAccounts; ++n) {
                const QString code = QString::number(n).rightJustified(4, '0');
                if (bench::bareRun(bancos.h, "SELECT 1 FROM BANCOS_CHAVE WHERE CODIGO = ? AND KID = ?",
                                   {code, QString::fromLatin1(key.kid)}))
                    continue;
                bench::bareRun(bancos.h, "DELETE FROM BANCOS_CHAVE WHERE CODIGO = ?", {code});
                bench::bareRun(bancos.h, "INSERT INTO BANCOS_CHAVE (CODIGO, KID, CHAVE) VALUES (?, ?, ?)",
                               {code, QString::fromLatin1(key.kid), shell::accessTextDigest(bench::bankAccessText(n).toUpper(), key.salt)});
            }
            bench::runSql(bancos.h, "COMMIT");
        }
        db::closeAll();
        QStringList texts, again;
        for (int r = 0; r < runs; ++r) texts << bench::bankAccessText(1 + (r * 37) % data.bankAccounts);
        coldFigure("look-up, cold (a process just started)", data.folder, texts, 50, false);
        // Warm: a process that has looked up before (its files open); a text new to it, then again.
        datafolder::setPath(data.folder);
        cash::findAccountByAccessText(bench::bankAccessText(99));
        const LookUpKey key = folderKey();
        bench::BareFile bancos(cash::kBanksFile);
        int k = 0, b = 0;
        bench::reportGoal("look-up, warm, a text new to the process",
                          bench::alternate([&] { return cash::findAccountByAccessText(bench::bankAccessText(2 + k++)).found; },
                                           [&] { return bareLookUp(bancos.h, key, bench::bankAccessText(40 + b++)); }, runs),
                          50, 1.5);
        const QString text = bench::bankAccessText(73);
        cash::findAccountByAccessText(text);
        const QString digest = shell::accessTextDigest(text.toUpper(), key.salt);
        const auto bareByDigest = [&] {
            return bench::bareRun(bancos.h, "SELECT B.* FROM BANCOS AS B JOIN BANCOS_CHAVE AS K ON K.CODIGO = B.CODIGO "
                                            "WHERE K.CHAVE = ? AND K.KID = ? ORDER BY B.CODIGO",
                                  {digest, QString::fromLatin1(key.kid)});
        };
        bench::reportGoal("look-up, warm, the same text again",
                          bench::alternate([&] { return cash::findAccountByAccessText(text).found; }, bareByDigest, 21), 50, 0);
        db::closeAll();
    }

    // ---- An upgraded folder: 50 accounts saved by an earlier build, hashed at its cost (the
    // login's), with no look-up values yet.
    {
        QTemporaryDir dir;
        datafolder::setPath(dir.path());
        if (!datafolder::layOut().ok) return 1;
        QElapsedTimer t;
        t.start();
        for (int i = 1; i <= kUpgraded; ++i) {
            cash::BankAccount a;
            a.code = QString::number(i).rightJustified(4, '0');
            a.texts["B3"] = QStringLiteral("ÓTICA BOA VISTA");
            a.texts["B4"] = QStringLiteral("A-%1").arg(i);
            a.texts["B6"] = QStringLiteral("BANCO DO BRASIL");
            const QString textOf = QStringLiteral("Antiga%1Ç").arg(i);
            if (!cash::saveBankAccount(a, textOf).result.ok) return 1;
            db::Transaction tx(cash::kBanksFile);
            tx.exec("UPDATE BANCOS SET B2 = ? WHERE CODIGO = ?", {shell::hashPassword(textOf.toUpper()), a.code});
            if (!tx.commit().ok) return 1;
        }
        const auto asUpgraded = [&] {
            db::Transaction tx(cash::kBanksFile);
            tx.exec("DELETE FROM BANCOS_CHAVE");
            tx.commit();
            db::closeAll();
        };
        asUpgraded();
        std::printf("upgraded folder: %d accounts hashed at the earlier cost, no look-up values (made in %.1f s)\n", kUpgraded,
                    t.elapsed() / 1e3);
        QStringList misses, hits;
        for (int r = 0; r < 7; ++r) {
            misses << QStringLiteral("Nenhuma%1").arg(r);
            hits << QStringLiteral("Antiga%1Ç").arg(kUpgraded - r);
        }
        coldFigure("upgraded folder, a miss, cold (floor: the same 51 Argon2id on as many threads)", dir.path(), misses, 1000,
                   true);
        coldFigure("upgraded folder, a hit, cold (floor as above)", dir.path(), hits, 1000, true, asUpgraded);
        datafolder::setPath(dir.path());
        cash::findAccountByAccessText(hits.first());
        db::closeAll();
        Cold learnt;
        coldRun(dir.path(), hits.first(), false, learnt);
        std::printf("the same account, its value learnt, cold: %.1f ms\n", learnt.ms.value(0));
    }
    return 0;
}
