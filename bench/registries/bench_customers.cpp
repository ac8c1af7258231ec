// Customer figures on 100,000 customers: the look-ups on leaving the name and CPF boxes, the name
// picker's substring search, the registry screen's opening and type-ahead, the query by kind;
// then the history tab of a name over the books of ten years. Each beside the very statements it
// runs, caught from one call and run bare through SQLite's C API, alternated pair by pair.
// Run headless: QT_QPA_PLATFORM=offscreen bench_customers
#include "registries/core/customer.h"
#include "registries/core/customer_search.h"
#include "registries/ui/buscada.h"
#include "registries/ui/cadastro.h"
#include "registries/ui/pescada.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "bench/common/replay.h"
#include "bench/common/tenyears.h"
#include "frontdesk/core/salesave.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractItemModel>
#include <QListView>
#include <QTableView>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>


int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTemporaryDir dir;
    datafolder::setPath(dir.path());
    if (!datafolder::layOut().ok) {
        std::printf("lay-out failed\n");
        return 1;
    }
    const int n = 100000;
    {
        QElapsedTimer t;
        t.start();
        db::Transaction tx(registries::kCustomerFile);
        const QString sql = QStringLiteral("INSERT INTO %1 (CODIGO, A1, A2, A4, A12, A22, A24, A26, DR) VALUES (?,?,?,?,?,?,?,?,?)")
                                .arg(tx.table(registries::kCustomerFile, "CADA"));
        const char* first[] = {"JOÃO", "MARIA", "José", "Ana", "Conceição", "PEDRO", "Lúcia", "Antônio"};
        for (int i = 1; i <= n; ++i) {
            tx.exec(sql, {QString("%1").arg(i, 5, 10, QChar('0')),
                          QString::fromUtf8("%1 DA SILVA %2").arg(QString::fromUtf8(first[i % 8])).arg(i),
                          QString("APELIDO %1").arg(i), QString("11 3%1").arg(i, 7, 10, QChar('0')),
                          i % 2 ? QString::fromUtf8("São Paulo") : QString("Santos"), QString("REGIAO %1").arg(i % 20),
                          QString("%1").arg(i, 11, 10, QChar('0')), "CLIENTE",
                          QString("2026-%1-%2").arg(i % 12 + 1, 2, 10, QChar('0')).arg(i % 28 + 1, 2, 10, QChar('0'))});
        }
        if (!tx.commit().ok) {
            std::printf("fill failed: %s\n", qPrintable(tx.error()));
            return 1;
        }
        std::printf("%d customers written in %.0f ms\n", n, t.nsecsElapsed() / 1e6);
    }

    // Each figure beside the very statements it runs, caught from one call and run bare (a
    // screen's is a floor: it builds and fills widgets too). No goals are set for these figures.
    const int runs = 9;
    const auto reads = [&](const char* what, const auto& call) {
        bench::reportGoal(what, bench::besideItsStatements(call, runs), 0, 0);
    };
    const auto screen = [&](const char* what, const auto& call) {
        bench::reportFloor(what, bench::besideItsStatements(call, runs), 0);
    };
    reads("look-up on leaving the name (A1, folded case)",
          [] { return registries::customerByField("A1", QString::fromUtf8("antônio da silva 4711")) ? 1 : 0; });
    reads("look-up on leaving the CPF (A24)",
          [] { return registries::customerByField("A24", QString("%1").arg(4711, 11, 10, QChar('0'))) ? 1 : 0; });
    reads("PESCADA search \"silva 4711\"", [] {
        auto m = registries::customerNameSearch(QStringLiteral("silva 4711"));
        return m ? int(m->names.size() + m->nicknames.size()) : -1;
    });
    reads("PESCADA search \"conceição\" (12,500 hits)", [] {
        auto m = registries::customerNameSearch(QString::fromUtf8("conceição"));
        return m ? int(m->names.size() + m->nicknames.size()) : -1;
    });
    reads("PESCADA search \"conceicao\" (typed without accents)", [] {
        auto m = registries::customerNameSearch(QStringLiteral("conceicao"));
        return m ? int(m->names.size() + m->nicknames.size()) : -1;
    });
    {
        // As the user meets it: the search and the first page of both lists of the picker.
        registries::PESCADA picker;
        picker.findChild<QLineEdit*>("NOME")->setText(QString::fromUtf8("conceição"));
        screen("PESCADA screen: \"conceição\" (12,500 hits)", [&] {
            picker.search();
            return picker.findChild<QListView*>("RESU")->model()->rowCount()
                   + picker.findChild<QListView*>("RESU2")->model()->rowCount();
        });
        std::printf("  (the lists show %d and %d rows first)\n", picker.findChild<QListView*>("RESU")->model()->rowCount(),
                    picker.findChild<QListView*>("RESU2")->model()->rowCount());
    }
    screen("opening Cadastro", [] {
        registries::Cadastro s;
        s.show();
        QApplication::processEvents();
        return s.findChild<QComboBox*>("A1")->count();
    });
    {
        // One typed letter in the name box: the type-ahead over the 100,000 names.
        registries::Cadastro s;
        s.show();
        QApplication::processEvents();
        auto* a1 = s.findChild<QComboBox*>("A1");
        a1->setFocus();
        QApplication::processEvents();
        screen("one key typed in the name box (type-ahead)", [&] {
            a1->setEditText(QString());
            QKeyEvent press(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
            QApplication::sendEvent(a1, &press);
            return a1->currentText().size();
        });
    }
    {
        registries::BUSCADA query;
        auto* kind = query.findChild<QComboBox*>("A26");
        kind->setCurrentIndex(kind->findText("TODOS"));
        screen("BUSCADA \"TODOS\": count and first page", [&] {
            query.kindLeft();
            return query.findChild<QTableView*>("Grid1")->model()->rowCount();
        });
    }

    // The history tab over the books of ten years: a name's sale items and optical orders, then
    // its account postings (left out with --sem-dez-anos).
    if (!app.arguments().contains("--sem-dez-anos")) {
        db::closeAll();
        const bench::TenYears books = bench::tenYears();
        if (books.folder.isEmpty()) return 1;
        const QString name = db::selectText(frontdesk::kSaleFile, "SELECT nominal FROM c50 WHERE numero = '000777' LIMIT 1");
        int rows = 0;
        reads("history tab of one name, ten years", [&] {
            const auto h = registries::readCustomerHistory(name);
            return rows = h.ok() ? int(h.value.sales.size() + h.value.finance.size()) : -1;
        });
        std::printf("  (%s: %d rows)\n", qPrintable(name), rows);
    }
    return 0;
}
