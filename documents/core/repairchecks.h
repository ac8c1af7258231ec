#pragma once
// The goods invoice as a document kept over several files, for the repair's check of half documents.

namespace documents {
void registerRepairedDocuments();
}
