#pragma once
// What the document screen tests share: customers in the registry, the company record, a report
// request rendered to PDF text, and the requests a screen sends to the preview.

#include "common/db.h"
#include "common/report/report.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "registries/core/customer.h"

#include <QProcess>
#include <memory>
#include <QTemporaryDir>
#include <QtTest>

namespace paperstest {

inline void customer(const QString& name, const QMap<QString, QString>& more = {})
{
    registries::CustomerForm f;
    f["A1"] = name;
    for (auto it = more.begin(); it != more.end(); ++it) f[it.key()] = it.value();
    const auto r = registries::saveCustomer(f, QStringLiteral("Ótica"));
    QVERIFY2(r.result.ok, qPrintable(r.result.message));
}

inline void company()
{
    db::Transaction tx(QStringLiteral("C15.Mdb"));
    tx.exec(QStringLiteral("UPDATE C15 SET NOME = ?, FONE = ?, FAX = ?, \"END\" = ?, COMP = ?, BAIRRO = ?, CIDADE = ?, "
                           "UF = ?, CNPJ = ?"),
            {"Ótica Visão Clara", "(11) 3333-4444", "(11) 3333-4445", "Rua das Flores, 10", "www.visao.com.br", "Centro",
             "Campinas", "SP", "12.345.678/0001-90"});
    QVERIFY(tx.commit().ok);
}

// A screen shown as the menu shows it, kept by the test.
template <class Screen>
std::unique_ptr<Screen> shown()
{
    auto s = std::make_unique<Screen>();
    s->setAttribute(Qt::WA_DeleteOnClose, false);
    s->show();
    testing::settle();
    return s;
}

inline QString pdfText(const report::Request& request)
{
    QTemporaryDir dir;
    report::Request r = request;
    r.output = report::Output::Pdf;
    r.pdfPath = dir.filePath("out.pdf");
    const db::Result result = report::run(r);
    if (!result) return QStringLiteral("FALHOU: ") + result.message;
    QProcess p;
    p.start("pdftotext", {"-layout", r.pdfPath, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Catches what a screen sends to the preview or printer while it lives.
struct SentReports {
    QList<report::Request> sent;
    SentReports()
    {
        report::setDeviceHook([this](const report::Request& r) {
            sent << r;
            return db::Result::success();
        });
    }
    ~SentReports() { report::setDeviceHook({}); }
};

// Another station holds the write lock of a file until this ends.
struct StationLock {
    QSqlDatabase conn;
    QString name = QStringLiteral("other_station");
    explicit StationLock(const QString& path)
    {
        conn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        conn.setDatabaseName(path);
        conn.open();
        QSqlQuery q(conn);
        QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    ~StationLock()
    {
        {
            QSqlQuery q(conn);
            q.exec(QStringLiteral("ROLLBACK"));
        }
        conn.close();
        conn = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
};

} // namespace paperstest
