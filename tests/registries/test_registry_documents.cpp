// The registry screens act on the record they loaded: a command run by button, menu word or key
// after another code was typed loads that code first (or refuses); a code whose read fails leaves
// nothing of the previous record under it and is never saved over; a read that fails is said; an
// amount that does not read is refused.
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/screens.h"
#include "common/ui/document.h"
#include "registries/core/customer.h"
#include "registries/core/employees.h"
#include "registries/core/people.h"
#include "registries/core/services.h"
#include "registries/core/suppliers.h"
#include "registries/ui/cadastro.h"
#include "registries/ui/forne.h"
#include "registries/ui/salacad.h"
#include "registries/ui/servi.h"
#include "registries/ui/trans.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

using namespace registries;

namespace {

// Another station holding a file: reads and writes of this station fail past the busy timeout.
class Lock {
public:
    explicit Lock(const QString& file) : m_name(QStringLiteral("lock-") + file)
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        other.setDatabaseName(datafolder::dbPath(file));
        m_ok = other.open() && QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~Lock()
    {
        {
            QSqlDatabase other = QSqlDatabase::database(m_name, false);
            QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
            other.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool ok() const { return m_ok; }

private:
    QString m_name;
    bool m_ok = false;
};

void otherStation(const QString& file, const QString& sql)
{
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("station2"));
        other.setDatabaseName(datafolder::dbPath(file));
        QVERIFY(other.open());
        QVERIFY(db::registerFunctions(other));
        QSqlQuery q(other);
        QVERIFY2(q.exec(sql), qPrintable(sql));
        q.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("station2"));
}

// One registry screen: how to store two records, where its code box and commands are, and how
// to read a stored record's name back.
struct Registry {
    QString screen, codeBox, nameBox, save, remove, saveKey, removeKey, a, b, file;
    QString plainBox;  // a box with no leaving rule of its own
    std::function<void()> store;                     // A (code 1) and B (code 2)
    std::function<QString(const QString&)> nameOf;  // stored name of a code ("" when none)
    std::function<std::unique_ptr<QWidget>()> open;
};

Registry registry(const QString& name)
{
    if (name == "Cadastro")
        return {name, "NN", "A1", "Command16", "Command11", {}, {}, "0001", "0002", kCustomerFile, "A3",
                [] {
                    saveCustomer({{"A1", "Ana"}}, {});
                    saveCustomer({{"A1", "Bruno"}}, {});
                },
                [](const QString& c) {
                    const auto r = customerByCode(c);
                    return r ? r->value("A1").toString() : QString();
                },
                [] { return std::unique_ptr<QWidget>(testing::open<Cadastro>().release()); }};
    if (name == "SALACAD")
        return {name, "X1", "X2", "Command16", "Command11", {}, {}, "0001", "0002", kEmployeeFile, "X3",
                [] {
                    saveEmployee({{"X2", "Ana"}});
                    saveEmployee({{"X2", "Bruno"}});
                },
                [](const QString& c) {
                    const auto r = employeeByCode(c);
                    return r ? r->value("X2") : QString();
                },
                [] { return std::unique_ptr<QWidget>(testing::open<SALACAD>().release()); }};
    const bool carrier = name == "TRANS";
    const CompanyTable& t = carrier ? carrierTable() : supplierTable();
    return {name, "A1", "a2", "Command16", "Command2", carrier ? "F1" : "", carrier ? "F3" : "", "000001", "000002",
            t.file, "A3",
            [&t] {
                saveCompany(t, {{"A2", "Ana"}}, {{"Contato", "", ""}});
                saveCompany(t, {{"A2", "Bruno"}});
            },
            [&t](const QString& c) {
                const auto r = companyByCode(t, c);
                return r ? r->value("A2") : QString();
            },
            [carrier] {
                return carrier ? std::unique_ptr<QWidget>(testing::open<TRANS>().release())
                               : std::unique_ptr<QWidget>(testing::open<FORNE>().release());
            }};
}

// Types a code in the code box without leaving it, as a user who goes straight to a command.
void typeCode(QWidget* s, const QString& box, const QString& code)
{
    auto* e = testing::child<QLineEdit>(s, box.toLatin1().constData());
    e->setFocus();
    testing::settle();
    e->selectAll();
    testing::typeText(e, code);
}

void run(QWidget* s, const QString& command, const QString& way, const QString& key)
{
    if (way == "button") testing::click(s, command.toLatin1().constData());
    else if (way == "menu") s->findChild<QAction*>(command + "Menu")->trigger();
    else testing::pressKey(QApplication::focusWidget(), key == "F1" ? Qt::Key_F1 : Qt::Key_F3);
    testing::settle();
}

} // namespace

class TestRegistryDocuments : public QObject {
    Q_OBJECT
private slots:
    void commandsActOnTheDocumentShown_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("way");
        for (const char* s : {"Cadastro", "FORNE", "TRANS", "SALACAD"})
            for (const char* w : {"button", "menu"}) QTest::addRow("%s %s", s, w) << s << w;
        QTest::addRow("TRANS key") << "TRANS" << "key";
    }
    void commandsActOnTheDocumentShown()
    {
        QFETCH(QString, screen);
        QFETCH(QString, way);
        testing::ProgramFolder folder;
        const Registry r = registry(screen);
        r.store();
        testing::PrompterScope prompts;
        auto s = r.open();
        testing::fill(s.get(), r.codeBox.toLatin1().constData(), r.a);
        QCOMPARE(testing::textOf(s.get(), r.nameBox.toLatin1().constData()), QString("Ana"));

        // B typed, then Apaga: B is loaded first and the question names it; No deletes nothing.
        typeCode(s.get(), r.codeBox, r.b.right(1));
        prompts->answer(ui::Answer::No);
        run(s.get(), r.remove, way, r.removeKey);
        QVERIFY2(!prompts->shown.isEmpty() && prompts->shown.last().text.contains(r.b + " - Bruno"),
                 qPrintable(prompts->messages().join(" | ")));
        QCOMPARE(r.nameOf(r.a), QString("Ana"));
        QCOMPARE(r.nameOf(r.b), QString("Bruno"));
        QCOMPARE(testing::textOf(s.get(), r.nameBox.toLatin1().constData()), QString("Bruno"));

        // A loaded again, B typed, then Grava: B is loaded and saved as stored, never with A's data.
        testing::fill(s.get(), r.codeBox.toLatin1().constData(), r.a);
        typeCode(s.get(), r.codeBox, r.b.right(1));
        prompts->clear();
        run(s.get(), r.save, way, r.saveKey);
        QCOMPARE(r.nameOf(r.a), QString("Ana"));
        QCOMPARE(r.nameOf(r.b), QString("Bruno"));
    }

    void typedCodeWhoseReadFailsIsNeverSavedOver_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char* s : {"Cadastro", "FORNE", "TRANS", "SALACAD"}) QTest::newRow(s) << s;
    }
    void typedCodeWhoseReadFailsIsNeverSavedOver()
    {
        QFETCH(QString, screen);
        testing::ProgramFolder folder;
        db::setBusyTimeout(100);
        const Registry r = registry(screen);
        r.store();
        testing::PrompterScope prompts;
        auto s = r.open();
        testing::fill(s.get(), r.codeBox.toLatin1().constData(), r.a);
        {
            Lock lock(r.file);
            QVERIFY(lock.ok());
            prompts->clear();
            testing::fill(s.get(), r.codeBox.toLatin1().constData(), r.b);
            QVERIFY(!prompts->messages().isEmpty());  // the failed read is said
            QCOMPARE(prompts->shown.first().icon, ui::Icon::Critical);
        }
        db::setBusyTimeout(5000);
        // Nothing of A stays under B's code.
        QCOMPARE(testing::textOf(s.get(), r.nameBox.toLatin1().constData()), QString());
        // A name typed over it and saved: the record that could not be read is not written over.
        auto* name = testing::child(s.get(), r.nameBox.toLatin1().constData());
        if (auto* c = qobject_cast<QComboBox*>(name)) c->setEditText("Intruso");
        else static_cast<QLineEdit*>(name)->setText("Intruso");
        testing::child(s.get(), r.plainBox.toLatin1().constData())->setFocus();
        testing::settle();
        prompts->clear();
        testing::click(s.get(), r.save.toLatin1().constData());
        QVERIFY2(prompts->messages().contains(ui::kNotLoaded), qPrintable(prompts->messages().join(" | ")));
        QCOMPARE(r.nameOf(r.b), QString("Bruno"));
        QCOMPARE(r.nameOf(r.a), QString("Ana"));
    }

    void supplierContactsAreGuarded()
    {
        testing::ProgramFolder folder;
        db::setBusyTimeout(100);
        QVERIFY(saveCompany(supplierTable(), {{"A2", "Alfa"}}, {{"Ana", "", ""}}).ok());
        testing::PrompterScope prompts;
        auto s = testing::open<FORNE>();
        // The contacts cannot be read: said, and no save deletes the stored ones.
        {
            Lock lock(kContactFile);
            QVERIFY(lock.ok());
            testing::fill(s.get(), "A1", "1");
            QVERIFY(!prompts->messages().isEmpty());
            QCOMPARE(testing::gridColumn(s.get(), "Grid1", 0), QStringList());
        }
        db::setBusyTimeout(5000);
        testing::child<QComboBox>(s.get(), "a2")->setEditText("Alfa");
        testing::child(s.get(), "A3")->setFocus();
        testing::settle();
        prompts->clear();
        testing::click(s.get(), "Command16");
        QVERIFY2(prompts->messages().contains(ui::kNotLoaded), qPrintable(prompts->messages().join(" | ")));
        QCOMPARE(contactsOf("000001"), (QList<Contact>{{"Ana", "", ""}}));

        // Loaded; another station adds a contact; Grava asks, and No keeps both contacts.
        testing::fill(s.get(), "A1", "1");
        QCOMPARE(testing::gridColumn(s.get(), "Grid1", 0), QStringList{"Ana"});
        otherStation(kContactFile, "INSERT INTO CLI (CD, A1) VALUES ('000001', 'Pedro')");
        prompts->clear();
        prompts->answer(ui::Answer::No);
        testing::fill(s.get(), "A3", "Alfa Fantasia");
        testing::click(s.get(), "Command16");
        QCOMPARE(prompts->last(), db::kChangedMeanwhile);
        QCOMPARE(contactsOf("000001").size(), 2);

        // Deleted at another station: said, and not stored again.
        otherStation(kSupplierFile, "DELETE FROM CLI");
        prompts->clear();
        testing::click(s.get(), "Command16");
        QVERIFY(prompts->messages().contains(db::kDeletedMeanwhile));
        QCOMPARE(countCompanies(supplierTable()), 0);
    }

    void customerAmountThatDoesNotReadIsRefused()
    {
        testing::ProgramFolder folder;
        testing::PrompterScope prompts;
        auto s = testing::open<Cadastro>();
        testing::fill(s.get(), "A1", "Ana");
        testing::child<QLineEdit>(s.get(), "A31")->setText("1 250,00");  // pasted
        prompts->clear();
        testing::click(s.get(), "Command16");
        QCOMPARE(prompts->messages(), QStringList{"Valor inválido: RENDA."});
        QVERIFY(testing::child(s.get(), "A31")->hasFocus());
        QCOMPARE(db::selectText(kCustomerFile, "SELECT COUNT(*) FROM CADA").toInt(), 0);
    }

    void failedReadsAreSaid_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("customer history") << "history";
        QTest::newRow("customer pick lists") << "picklists";
        QTest::newRow("services list") << "services";
        QTest::newRow("employee list") << "employees";
    }
    void failedReadsAreSaid()
    {
        QFETCH(QString, what);
        testing::ProgramFolder folder;
        db::setBusyTimeout(100);
        testing::PrompterScope prompts;
        if (what == "history") {
            QVERIFY(saveCustomer({{"A1", "Ana"}}, {}).result.ok);
            auto s = testing::open<Cadastro>();
            testing::fill(s.get(), "NN", "1");
            Lock lock(QStringLiteral("C50.MDB"));
            QVERIFY(lock.ok());
            prompts->clear();
            testing::click(s.get(), "Command21");
            QVERIFY(!prompts->shown.isEmpty());
            QCOMPARE(prompts->shown.last().icon, ui::Icon::Critical);
            QCOMPARE(testing::child<QTableWidget>(s.get(), "Grid12")->rowCount(), 0);
        } else {
            const QString file = what == "picklists" ? QStringLiteral("C2.Mdb")
                               : what == "services" ? kServiceFile : kEmployeeFile;
            Lock lock(file);
            QVERIFY(lock.ok());
            std::unique_ptr<QWidget> s;
            if (what == "picklists") s.reset(new Cadastro);
            else if (what == "services") s.reset(new SERVI);
            else s.reset(new SALACAD);
            QVERIFY2(!prompts->messages().isEmpty(), "a failed read shown as an empty list");
            QCOMPARE(prompts->shown.first().icon, ui::Icon::Critical);
        }
        db::setBusyTimeout(5000);
    }
};

QTEST_MAIN(TestRegistryDocuments)
#include "test_registry_documents.moc"
