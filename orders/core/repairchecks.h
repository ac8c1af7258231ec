#pragma once
// Orders and budgets as documents kept over several files, for the repair's check of half documents.

namespace orders {
void registerRepairedDocuments();
}
