#pragma once
// The service order as a document kept over several files, for the repair's check of half documents.

namespace service {
void registerRepairedDocuments();
}
