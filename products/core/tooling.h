#pragma once
// The foundry's tooling models: table ESTO of prod.Mdb (not the product table), one row per typed
// model number.

#include "common/result.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace products {

inline const QString kToolingFile = QStringLiteral("prod.Mdb");

// The fields a model screen shows, in save order after e1: e2, e3, e4, e5, e10 ... e21.
const QStringList& toolingFields();
// A model as the screen holds it: each field's text by its field name ("e1" ... "e21"); e3 as
// "###,##0.00", e4 as dd/MM/yyyy.
using ToolingModel = QMap<QString, QString>;

// The model of a number (letter case not counted); nullopt when none or unreadable (*error).
std::optional<ToolingModel> loadModel(const QString& number, QString* error = nullptr);
// Save: edits the model of the number or adds it. The number stays as typed, e4 takes a valid
// date only, e6 is written empty, every other text in capitals. Given the model as the screen
// loaded it, a save over that number finds it as loaded first: changed meanwhile, ask is set
// (db::kChangedMeanwhile) and nothing is written unless overwriteConfirmed; deleted meanwhile,
// kDeletedModel and nothing is written.
struct ModelSave : db::Result {
    bool ask = false;
};
inline const QString kDeletedModel = QStringLiteral("Este registro foi excluído em outra tela ou estação.");
ModelSave saveModel(const ToolingModel& m, const std::optional<ToolingModel>& loaded = std::nullopt,
                    bool overwriteConfirmed = false);
// Deletes the model of the number; a number not stored deletes nothing.
db::Result deleteModel(const QString& number);
int modelCount();

// The grid's searches: cells number, name, customer, date, value.
enum class ModelSearch { Name, Number, Customer };
std::optional<QList<QStringList>> findModels(ModelSearch by, const QString& typed, QString* error = nullptr);

} // namespace products
