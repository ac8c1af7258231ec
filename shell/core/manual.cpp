/*
 * Finds the manual by trying three fixed names in the data folder, PDF first, then the HTML ones.
 */
#include "shell/core/manual.h"

#include "common/datafolder.h"

#include <QFileInfo>

namespace shell {

QString manualFile()
{
    for (const char* name : {"Ajuda.pdf", "Ajuda.html", "Ajuda.htm"}) {
        const QString f = datafolder::file(QString::fromLatin1(name));
        if (QFileInfo::exists(f)) return f;
    }
    return {};
}

} // namespace shell
