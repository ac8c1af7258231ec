/*
 * Moves customer data between the registry and the customer block of a screen. A look-up finds one
 * row by the chosen key, stops at a blocked customer and otherwise maps the row to the boxes to
 * overwrite. The credit check and the supplier fill are separate reads that a screen runs on its
 * own. Adding goes the other way: the typed block becomes a registry row, and one shared routine
 * checks the name and stores it.
 */
#include "orders/core/customerblock.h"

#include "accounts/core/accounts.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "common/money.h"
#include "registries/core/customer.h"
#include "registries/core/suppliers.h"

#include <QDate>

namespace orders {

namespace {

// The due-date range of the credit check, fixed at the screen's opening.
const QDate kCreditFrom(1800, 1, 1);
// The two bounds lie so far apart that the range leaves no realistic due date out.
const QDate kCreditTo(2800, 1, 1);

// Builds the boxes to overwrite. A field that does not apply to this key or screen gets no entry
// at all, because an empty entry would wipe what the user typed.
CustomerBlock blockOf(const registries::CustomerForm& c, BlockKey key, BlockScreen screen)
{
    const bool byName = key == BlockKey::Name || key == BlockKey::Code;
    CustomerBlock b;
    b["A1"] = c.value("A1");
    b["a2"] = c.value("A2");
    for (const char* f : {"A4", "A6", "A8", "A11", "A12", "A13", "A14", "A18", "A23"})
        b[QString::fromLatin1(f)] = c.value(QString::fromLatin1(f));
    if (screen == BlockScreen::Order) b["A7"] = c.value("CODIGO");
    // The two spaces are added even when the complement is empty.
    b["A9"] = byName ? c.value("A9") + QStringLiteral("  ") + c.value("A10") : c.value("A9");
    const QString cpf = c.value("A24");
    // Fewer than 11 characters cannot be a whole CPF, so such a text is shown as stored.
    b["A24"] = byName && cpf.size() >= 11 ? fmt::formatCpf(cpf) : cpf;
    if (screen == BlockScreen::Order || !byName) b["A25"] = c.value("A25");
    if (byName) b["A32"] = c.value("A32");
    return b;
}

} // namespace

// When nothing is found, the error text tells a failed read from a customer who does not exist.
// Blank text returns at once without a read.
BlockLookUp lookUpCustomer(BlockKey key, const QString& text, BlockScreen screen)
{
    BlockLookUp out;
    if (text.trimmed().isEmpty()) return out;
    std::optional<QVariantMap> row;
    switch (key) {
    case BlockKey::Code: {
        const QString code = registries::customerCodePicture(text);
        if (code.isEmpty()) return out;
        row = registries::customerByCode(code, &out.error);
        break;
    }
    case BlockKey::Name: row = registries::customerByField("A1", text, &out.error); break;
    case BlockKey::Nickname: row = registries::customerByField("A2", text, &out.error); break;
    case BlockKey::Phone: row = registries::customerByField("A4", text, &out.error); break;
    case BlockKey::Cnpj: row = registries::customerByField("A23", text, &out.error); break;
    case BlockKey::Cpf: row = registries::customerByField("A24", text, &out.error); break;
    }
    if (!row) return out;
    out.found = true;
    const registries::CustomerForm c = registries::customerFormFromRow(*row);
    // A blocked customer is returned as found and blocked with an empty fill, so no data of the
    // record reaches the screen.
    if (c.value("A42") == QLatin1String("S")) {
        out.blocked = true;
        return out;
    }
    out.fill = blockOf(c, key, screen);
    return out;
}

CreditCheck creditCheck(const QString& name, const QString& limit)
{
    CreditCheck out;
    // Set before the read, so a failed check still has a zero balance to show beside its error.
    out.balance = fmt::money(Money());
    const auto open = accounts::openReceivables(name, kCreditFrom, kCreditTo, &out.error);
    if (!open) return out;
    out.balance = fmt::money(*open);
    // Strictly greater: with a limit of 500,00 a balance of 500,00 passes and 500,01 is over. A
    // limit that does not parse becomes zero, so any positive balance is over.
    out.over = *open > Money::parse(limit.trimmed()).value_or(Money());
    return out;
}

CustomerBlock supplierFill(const QString& name)
{
    CustomerBlock b;
    const auto s = registries::companyByName(registries::supplierTable(), name);
    if (!s) return b;
    // The supplier table numbers its columns differently from the block, so each is mapped by
    // hand; its A5, for instance, fills A4.
    b["a2"] = s->value("A3");
    b["A4"] = s->value("A5");
    b["A9"] = s->value("A10");
    b["A11"] = s->value("A11");
    b["A12"] = s->value("A14");
    b["A13"] = s->value("A15");
    return b;
}

CustomerAdded addCustomerRow(const QVariantMap& row)
{
    CustomerAdded out;
    const QString name = db::text(row, "A1");
    if (name.trimmed().isEmpty()) {
        out.refused = true;
        out.result = db::Result::failure(kCustomerNotFound);
        return out;
    }
    // The name is checked and the code taken inside the one write transaction, so another station
    // cannot store the same name or code between the two.
    db::Transaction tx(QString::fromLatin1(registries::kCustomerFile));
    auto taken = tx.select(QStringLiteral("SELECT 1 FROM %1 WHERE A1 = ? COLLATE FOLD LIMIT 1")
                               .arg(tx.table(QString::fromLatin1(registries::kCustomerTable))),
                           {name}, QStringLiteral("leitura dos clientes"));
    // A failed check is not a refusal: refused stays false, since nothing is known about the name.
    if (!taken) {
        out.result = db::Result::failure(QString::fromUtf8(db::kNotDone));
        return out;
    }
    if (taken->next()) {
        out.refused = true;
        out.result = db::Result::failure(kNameRegistered);
        return out;
    }
    out.code = registries::insertCustomer(tx, row);
    const db::Result r = tx.commit();
    // Success needs both the commit and a code, and the code is cleared on failure so that a
    // caller cannot go on with a customer that was not stored.
    out.result = r && !out.code.isEmpty() ? db::Result::success() : db::Result::failure(QString::fromUtf8(db::kNotDone));
    if (!out.result) out.code.clear();
    return out;
}

CustomerAdded addTypedCustomer(const CustomerBlock& block, BlockScreen screen)
{
    QVariantMap row;
    row["A1"] = block.value("A1");
    row["A2"] = block.value("a2");
    row["A3"] = dates::toIso(dates::currentDate());
    for (const char* f : {"A9", "A10", "A11", "A12", "A13", "A4", "A6", "A8"})
        row[QString::fromLatin1(f)] = block.value(QString::fromLatin1(f));
    row["A26"] = QString::fromLatin1(registries::kClassCustomer);
    // A36 records which screen the customer was added from.
    row["A36"] = screen == BlockScreen::Order ? QStringLiteral("Inclusão realizada pelo Pedido.")
                                              : QStringLiteral("Inclusão realizada pelo orca.");
    return addCustomerRow(row);
}

} // namespace orders
