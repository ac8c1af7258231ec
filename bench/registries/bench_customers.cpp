// Customer figures on 100,000 customers: the look-up on leaving the name box, the name picker's
// substring search, and opening the registry screen with its lists filled.
// Run headless: QT_QPA_PLATFORM=offscreen bench_customers
#include "registries/core/customer.h"
#include "registries/core/customer_search.h"
#include "registries/ui/buscada.h"
#include "registries/ui/cadastro.h"
#include "registries/ui/pescada.h"

#include "common/datafolder.h"
#include "common/db.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QTableWidget>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

void time(const char* what, const std::function<int()>& f, int runs)
{
    QVector<double> ms;
    int result = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        result = f();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-52s median %8.2f ms  best %8.2f ms  worst %8.2f ms  (%d rows)\n", what, ms[ms.size() / 2], ms.first(),
                ms.last(), result);
}

} // namespace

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

    int k = 0;
    time("look-up on leaving the name (A1, folded case)", [&] {
        k = (k + 7919) % n + 1;
        const char* lower[] = {"joão", "maria", "josé", "ana", "conceição", "pedro", "lúcia", "antônio"};
        return registries::customerByField("A1", QString::fromUtf8("%1 da silva %2").arg(QString::fromUtf8(lower[k % 8])).arg(k)) ? 1 : 0;
    }, 50);
    time("look-up on leaving the CPF (A24)", [&] {
        k = (k + 7919) % n + 1;
        return registries::customerByField("A24", QString("%1").arg(k, 11, 10, QChar('0'))) ? 1 : 0;
    }, 50);
    time("PESCADA substring search \"silva 4711\"", [] {
        auto m = registries::customerNameSearch(QStringLiteral("silva 4711"));
        return m ? int(m->names.size() + m->nicknames.size()) : -1;
    }, 20);
    time("PESCADA substring search \"conceição\" (12,500 hits)", [] {
        auto m = registries::customerNameSearch(QString::fromUtf8("conceição"));
        return m ? int(m->names.size() + m->nicknames.size()) : -1;
    }, 15);
    time("PESCADA substring search \"conceicao\" (no accents typed)", [] {
        auto m = registries::customerNameSearch(QStringLiteral("conceicao"));
        return m ? int(m->names.size() + m->nicknames.size()) : -1;
    }, 15);
    {
        // The same search as the user meets it: the query and filling both lists of the picker.
        registries::PESCADA picker;
        picker.findChild<QLineEdit*>("NOME")->setText(QString::fromUtf8("conceição"));
        time("PESCADA screen: search and fill its lists (12,500)", [&] {
            picker.search();
            // The lists read their rows as shown: what they hold once the search is shown.
            QApplication::processEvents();
            return picker.findChild<QAbstractItemView*>("RESU")->model()->rowCount()
                   + picker.findChild<QAbstractItemView*>("RESU2")->model()->rowCount();
        }, 15);
    }
    time("BUSCADA by type/region (5,000 hits)", [] {
        auto m = registries::customerQuery(QString::fromUtf8("POR TIPO/REGIÃO"), "REGIAO 7");
        return m ? int(m->size()) : -1;
    }, 10);
    time("name and nickname lists (100,000 rows each)", [] {
        auto l = registries::customerNameLists();
        return l ? int(l->names.size()) : -1;
    }, 5);
    time("opening Cadastro with its lists filled", [] {
        auto* s = new registries::Cadastro;
        s->show();
        QApplication::processEvents();
        const int rows = s->findChild<QComboBox*>("A1")->count();
        delete s;
        return rows;
    }, 5);
    {
        // One typed letter in the name box: the type-ahead runs over the 100,000 names.
        registries::Cadastro s;
        s.show();
        QApplication::processEvents();
        auto* a1 = s.findChild<QComboBox*>("A1");
        a1->setFocus();
        QApplication::processEvents();
        time("one key typed in the name box (type-ahead)", [&] {
            a1->setEditText(QString());
            QKeyEvent press(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
            QApplication::sendEvent(a1, &press);
            return a1->currentText().size();
        }, 5);
    }
    {
        registries::BUSCADA query;
        auto* kind = query.findChild<QComboBox*>("A26");
        kind->setCurrentIndex(kind->findText("TODOS"));
        time("BUSCADA \"TODOS\" filling its grid", [&] {
            query.kindLeft();
            return query.findChild<QTableWidget*>("Grid1")->rowCount();
        }, 3);
    }
    return 0;
}
