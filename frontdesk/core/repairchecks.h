#pragma once
// The counter sale as a document kept over several files, for the repair's check of half documents.

namespace frontdesk {
void registerRepairedDocuments();
}
