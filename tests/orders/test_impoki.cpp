// IMPOKI as the operator uses it: margins, rate and target typed, the question, the file chosen,
// the closing message; a cancelled dialog changes nothing.
#include "common/core/printerport.h"
#include "common/db.h"
#include "common/testing/screens.h"
#include "common/testing/testing.h"
#include "orders/core/pricebase.h"
#include "orders/core/pricebaseimport.h"
#include "orders/ui/impoki.h"
#include "products/core/product.h"

#include <QFile>
#include <QTemporaryDir>

using namespace orders;
using namespace testing;

namespace {
// Lays out one line of 82 columns, counted from 0: code from 4, description from 13, comma at 79,
// cents at 80 and 81. The whole part is right-aligned against the comma, so "100" starts at 76.
// Each replace swaps equal lengths, which keeps the later columns in place.
QString itemLine(const QString& code, const QString& description, const QString& whole, const QString& cents)
{
    QString l(82, QLatin1Char(' '));
    l.replace(4, code.size(), code);
    l.replace(13, description.size(), description);
    l.replace(79 - whole.size(), whole.size(), whole);
    l[79] = QLatin1Char(',');
    l.replace(80, cents.size(), cents);
    return l;
}
} // namespace

class TestImpoki : public QObject {
    Q_OBJECT
private slots:
    void importsWithProducts()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        QTemporaryDir dir;
        const QString path = dir.filePath("tabela.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // In Windows-1252 each accented letter takes one byte, so the columns hold in bytes as
        // well. The three lines without a code are the ones the closing message counts as not
        // read.
        f.write(printerport::toWindows1252(itemLine("00100", "PLACA MÃE", "100", "00") + "\r\n"
                                           + itemLine("", "SEM CÓDIGO", "1", "00") + "\r\n"
                                           + itemLine("", "OUTRA SEM CÓDIGO", "1", "00") + "\r\n"
                                           + itemLine("", "MAIS UMA", "1", "00") + "\r\n"));
        // Closing flushes the text to disk before the import opens the same path.
        f.close();
        auto s = open<IMPOKI>();
        QCOMPARE(textOf(s.get(), "TP"), kImportKits);
        QCOMPARE(textOf(s.get(), "A46"), QString("0"));
        fill(s.get(), "A46", "10");
        fill(s.get(), "dr", "5");
        child<QComboBox>(s.get(), "TP")->setCurrentText(kImportKitsAndProducts);
        fill(s.get(), "V1", "");
        QCOMPARE(textOf(s.get(), "V1"), QString("0"));  // left empty becomes 0
        fill(s.get(), "V1", "20");
        // Both replies are queued ahead of the click: Yes for the question, then the path for the
        // file dialog.
        prompts->answer(ui::Answer::Yes);
        prompts->answerText(path);
        click(s.get(), "Command1");
        QCOMPARE(prompts->shown.at(0).text, kAskReadPriceFile);
        QCOMPARE(prompts->last(), QString("Operação realizada. 3 linhas não lidas."));
        QVERIFY(!s->isVisible());
        // The file has 00100 but the product is looked up as 100: the leading zeros are gone.
        const auto rows = db::selectRows(products::kProductFile, "SELECT E22 FROM ESTO WHERE CODIGO = '100'");
        QVERIFY(rows && rows->size() == 1);
        // 100,00 plus the 10 % of A46 gives 110, kept as the base in dollars; the 20 % of V1 on
        // top gives 132,00. The 5 typed in dr is multiplied into neither figure.
        QCOMPARE(Money::fromVariant(rows->first()["E22"]).toString(), QString("132,00"));
        QCOMPARE(priceBaseDollars("100").value, std::optional<Money>(Money::fromReais(110)));
    }

    void cancelledDialogChangesNothing()
    {
        ProgramFolder folder;
        PrompterScope prompts;
        auto s = open<IMPOKI>();
        // The two ways out differ: No at the question leaves the window open, while Yes followed
        // by a cancelled file dialog closes it.
        prompts->answer(ui::Answer::No);
        click(s.get(), "Command1");
        QVERIFY(s->isVisible());
        prompts->answer(ui::Answer::Yes);
        prompts->answerCancel();
        click(s.get(), "Command1");
        QVERIFY(!s->isVisible());
        QCOMPARE(prompts->shown.size(), 3);  // the two questions and the file dialog, no message
    }
};

QTEST_MAIN(TestImpoki)
#include "test_impoki.moc"
