#pragma once
// The program's manual: a document of the data folder, opened with the desktop's viewer.

#include <QString>

namespace shell {

// The manual's file ("Ajuda.pdf", "Ajuda.html" or "Ajuda.htm" of the data folder), or "" when
// the folder holds none.
QString manualFile();

} // namespace shell
