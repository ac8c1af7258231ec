// Customer lists read as they are shown: the query grid, the name picker and the name boxes over a
// registry larger than a page, with one name (in two letter cases) repeated across a page boundary,
// a row without a name and one with an empty name.
#include "common/testing/plans.h"
#include "common/fold.h"
#include "common/testing/screens.h"
#include "common/ui/pagedmodel.h"
#include "registries/core/customer.h"
#include "registries/core/customer_search.h"
#include "registries/ui/buscada.h"
#include "registries/ui/cadastro.h"
#include "registries/ui/pescada.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace registries;

namespace {

constexpr int kSame = 130;  // "Maria da Silva" rows: more than a page, so a page ends among them
constexpr int kTotal = 262;
const QStringList kOthers = {"JOÃO PEREIRA", "josé alves", "Ângela Souza", "PAULO SILVEIRA", "Zé do Caixão"};

// Codes 0001..0262: the repeated name, others in mixed case and accents, a null and an empty name.
QVariantMap customer(int i)
{
    QVariant name;
    if (i < kSame) name = i % 2 ? QStringLiteral("Maria da Silva") : QStringLiteral("MARIA DA SILVA");
    else if (i == kTotal - 2) name = QVariant(QMetaType::fromType<QString>());
    else if (i == kTotal - 1) name = QString();
    else name = QStringLiteral("%1 %2").arg(kOthers[i % 5]).arg(i);
    return {{"CODIGO", QString::number(i + 1).rightJustified(4, '0')}, {"A1", name},
            {"A2", i % 2 ? QStringLiteral("Apelido %1").arg(i) : QString()}, {"A22", i % 3 ? "NORTE" : "SUL"},
            {"A26", "CLIENTE"}};
}

void fetchAll(QAbstractItemModel* m)
{
    while (m->canFetchMore({})) m->fetchMore({});
}

QStringList column(const QAbstractItemModel* m, int c)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
    return out;
}

// Every row of a paged list read in pages of `size`.
QList<QStringList> readAll(const std::function<CustomerPage(const QStringList*, int)>& page, int size)
{
    QList<QStringList> all;
    for (;;) {
        const CustomerPage p = page(all.isEmpty() ? nullptr : &all.last(), size);
        if (!p) return {};
        all += *p;
        if (p->size() < size) return all;
    }
}

} // namespace

class TestCustomerLists : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> folder;

private slots:
    void init()
    {
        folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(folder->ok(), qPrintable(folder->error()));
        QVERIFY(testing::fillTable(kCustomerFile, kCustomerTable, kTotal, customer));
    }
    void cleanup() { folder.reset(); }

    // Whatever the page size, the pages together hold every row once, in the order of the whole list.
    void pagesJoinIntoTheWholeList_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("size");
        QTest::newRow("todos, 1 por página") << "TODOS" << "" << 1;
        QTest::newRow("todos, 7 por página") << "TODOS" << "" << 7;
        QTest::newRow("todos, 100 por página") << "TODOS" << "" << 100;
        QTest::newRow("região, 9 por página") << "POR TIPO/REGIÃO" << "NORTE" << 9;
    }
    void pagesJoinIntoTheWholeList()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(int, size);
        const auto whole = customerQuery(kind, value);
        QVERIFY(whole);
        const QList<QStringList> paged =
            readAll([&](const QStringList* after, int n) { return customerQueryPage(kind, value, after, n); }, size);
        QCOMPARE(paged.size(), whole->size());
        QCOMPARE(*customerQueryCount(kind, value), int(whole->size()));
        QSet<QString> codes;
        for (int i = 0; i < paged.size(); ++i) {
            QCOMPARE(paged[i].mid(0, 5), (QStringList{whole->at(i).name, whole->at(i).nickname, whole->at(i).phone,
                                                      whole->at(i).city, whole->at(i).code}));
            codes << paged[i][4];
        }
        QCOMPARE(codes.size(), paged.size());
    }

    void todosHoldsAPageUntilScrolled()
    {
        BUSCADA query;
        query.resize(1000, 560);
        query.show();
        auto* kind = testing::child<QComboBox>(&query, "A26");
        kind->setCurrentIndex(kind->findText("TODOS"));
        query.kindLeft();
        auto* grid = testing::child<QTableView>(&query, "Grid1");
        auto* model = grid->model();
        // One page now; the total counts them all.
        QVERIFY2(model->rowCount() > 0 && model->rowCount() <= 100, qPrintable(QString::number(model->rowCount())));
        QCOMPARE(testing::textOf(&query, "NN"), QString("0262"));
        // Scrolling to the end reads on, a page at a time.
        const int before = model->rowCount();
        for (int i = 0; i < 10 && model->rowCount() < kTotal; ++i) {
            grid->scrollToBottom();
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
            QApplication::processEvents();
        }
        QVERIFY(model->rowCount() > before);
        fetchAll(model);
        QCOMPARE(model->rowCount(), kTotal);
        const QStringList codes = column(model, 4);
        QCOMPARE(QSet<QString>(codes.cbegin(), codes.cend()).size(), kTotal);
        // In order of name, letter case and accents folded; the row without a name first.
        const QStringList names = column(model, 0);
        for (int i = 1; i < names.size(); ++i)
            QVERIFY2(fold::compare(names[i - 1], names[i]) <= 0, qPrintable(names[i - 1] + " > " + names[i]));
        // A row read late is still the one loaded.
        QSignalSpy chosen(&query, &BUSCADA::customerChosen);
        query.chooseRow(kTotal - 1);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toMap().value("CODIGO").toString(), codes.last());
    }

    void pickerReadsEveryMatchPageByPage()
    {
        PESCADA picker;
        testing::child<QLineEdit>(&picker, "NOME")->setText("silva");
        picker.search();
        auto* names = testing::child<QListView>(&picker, "RESU")->model();
        QVERIFY(names->rowCount() > 0 && names->rowCount() < kSame);
        fetchAll(names);
        // Every "Maria da Silva" in either case; "PAULO SILVEIRA" does not contain the text.
        QCOMPARE(names->rowCount(), kSame);
        QCOMPARE(testing::child<QListView>(&picker, "RESU")->currentIndex().row(), 0);
        QCOMPARE(column(names, 0), customerNameSearch("silva")->names);

        testing::child<QLineEdit>(&picker, "NOME")->setText("apelido 1");
        picker.search();
        auto* nicknames = testing::child<QListView>(&picker, "RESU2")->model();
        fetchAll(nicknames);
        QCOMPARE(column(nicknames, 0), customerNameSearch("apelido 1")->nicknames);
        QVERIFY(nicknames->rowCount() > 50);
    }

    // The picker reads a rare text through the substring index and a common one by walking the
    // names: both give what the whole search gives.
    void pickerMatchesTheWholeSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("comum") << "silva";
        QTest::newRow("raro, acento") << QString::fromUtf8("CAIXÃO 2");
        QTest::newRow("curto") << "a";
        QTest::newRow("curinga") << "%";
        QTest::newRow("apelido") << "lido 2";
    }
    void pickerMatchesTheWholeSearch()
    {
        QFETCH(QString, typed);
        // Past the substring index's threshold, so "silva" walks the names.
        QVERIFY(testing::fillTable(kCustomerFile, kCustomerTable, 3200, [](int i) {
            return QVariantMap{{"CODIGO", QString::number(5000 + i)}, {"A1", QStringLiteral("ANA SILVA %1").arg(i)},
                               {"A2", i % 7 ? QString() : QStringLiteral("Lido %1").arg(i)}};
        }));
        const auto whole = customerNameSearch(typed);
        QVERIFY(whole);
        for (bool nicknames : {false, true}) {
            const CustomerPageFetch fetch = customerNameMatches(typed, nicknames);
            QStringList paged;
            for (const QStringList& r : readAll([&](const QStringList* a, int n) { return fetch(a, n, nullptr); }, 50))
                paged << r.first();
            QCOMPARE(paged, nicknames ? whole->nicknames : whole->names);
        }
    }

    void nameBoxesCompleteFromTheRegistry()
    {
        auto s = std::make_unique<Cadastro>();
        s->show();
        auto* a1 = testing::child<QComboBox>(s.get(), "A1");
        QVERIFY(a1->count() < kTotal);
        QCOMPARE(testing::textOf(s.get(), "NR"), QString("00262"));
        a1->setFocus();
        a1->setEditText(QString());
        QTest::keyClick(a1, Qt::Key_J);
        QTest::keyClick(a1, Qt::Key_O);
        QTest::keyClick(a1, Qt::Key_S);
        // The first name in folded order that starts with "jos", whatever its letter case.
        QCOMPARE(a1->currentText(), QString::fromUtf8("josé alves 131"));
        QCOMPARE(a1->lineEdit()->selectedText(), a1->currentText().mid(3));
        // A prefix nobody has: the typed letter stays as typed.
        a1->setEditText(QString());
        QTest::keyClick(a1, Qt::Key_X);
        QTest::keyClick(a1, Qt::Key_Y);
        QCOMPARE(a1->currentText(), QString("xy"));

        auto* a2 = testing::child<QComboBox>(s.get(), "A2");
        a2->setFocus();
        a2->setEditText(QString());
        for (Qt::Key k : {Qt::Key_A, Qt::Key_P, Qt::Key_E, Qt::Key_L, Qt::Key_I, Qt::Key_D, Qt::Key_O, Qt::Key_Space,
                          Qt::Key_2, Qt::Key_5})
            QTest::keyClick(a2, k);
        QCOMPARE(a2->currentText(), QString("Apelido 25"));

        // The drop-down list of names reads on as it is scrolled, and holds no empty name; an
        // entry chosen from it is the box's text.
        fetchAll(a1->model());
        QCOMPARE(a1->count(), kTotal - 2);
        a1->setCurrentIndex(kTotal - 3);
        QCOMPARE(a1->currentText(), a1->model()->index(kTotal - 3, 0).data().toString());
        QVERIFY(!a1->currentText().isEmpty());
    }
};

QTEST_MAIN(TestCustomerLists)
#include "test_customer_lists.moc"
