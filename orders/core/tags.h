#pragma once
// The tag registry (PEDI): tag numbers registered against a document number and a customer, in
// ETI of ETI.Mdb beside the shipping labels' rows. A tag is registered at most once.

#include "common/db.h"
#include "common/result.h"

#include <QStringList>
#include <optional>

namespace orders {

inline const QString kTagsFile = QStringLiteral("ETI.Mdb");
inline const QString kIdentifySale = QStringLiteral("Identifique a venda antes.");

// "< GRAVA": the tag's earlier row (any document's) gives way to one for this document. Refused
// with kIdentifySale when the number or the name is empty. An empty tag is registered, and moves
// nothing.
db::Result registerTag(const QString& number, const QString& name, const QString& tag);
struct TagOwner {
    QString number, name;
};
// "BUSCA >" with a tag: the document and customer it is registered to (none: empty optional).
db::Read<std::optional<TagOwner>> tagOwner(const QString& tag);
// "BUSCA >" without a tag: the customer's tags, in the order they were registered.
db::Read<QStringList> tagsOf(const QString& name);
// A double click on a tag: its row deleted, whatever document it names.
db::Result removeTag(const QString& tag);

} // namespace orders
