// The input-box editor of a pick list with a wording of its own: added in capitals, asked for
// deletion as typed, matched without regard to case.

#include "common/core/listfile.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "common/ui/listentry.h"

#include <QTest>

using testing::PrompterScope;

namespace {
const lists::ListFile kList{QStringLiteral("C16.Mdb")};
const ui::ListEntryWords kWording{QStringLiteral("Cadastro"), QStringLiteral("Digite a nova descrição e clique no botão OK "), true};
} // namespace

class TestListEntry : public QObject {
    Q_OBJECT

private slots:
    void addsInCapitalsAndAsksAsTyped()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        PrompterScope p;
        p->answerText(QStringLiteral("horas extras"));
        QCOMPARE(ui::editListEntry(kList, QStringLiteral("proposta"), false, kWording), ui::ListEdit::Added);
        QCOMPARE(p->shown.first().text, kWording.prompt);
        QCOMPARE(lists::entries(kList), QStringList{QStringLiteral("HORAS EXTRAS")});

        // Typed again in other letters: the question names it as typed; No keeps it.
        p->answerText(QStringLiteral("Horas Extras"));
        p->answer(ui::Answer::No);
        QCOMPARE(ui::editListEntry(kList, QString(), false, kWording), ui::ListEdit::Nothing);
        QCOMPARE(p->last(), QStringLiteral("Confirma exclusão: Horas Extras?"));
        QCOMPARE(lists::entries(kList), QStringList{QStringLiteral("HORAS EXTRAS")});

        p->answerText(QStringLiteral("Horas Extras"));
        p->answer(ui::Answer::Yes);
        QCOMPARE(ui::editListEntry(kList, QString(), false, kWording), ui::ListEdit::Deleted);
        QCOMPARE(p->last(), QStringLiteral("Operação realizada com sucesso."));
        QCOMPARE(lists::entries(kList), QStringList());
    }
};

QTEST_MAIN(TestListEntry)
#include "test_listentry.moc"
