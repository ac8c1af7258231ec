// A second program on its own: claims the start lock for $OTICA_PASTA and prints "livre" or
// "ocupado", then holds the lock until its input closes or it is killed.
#include "shell/core/backup.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("otica"));
    const bool free = shell::claimSingleInstance();
    std::printf("%s\n", free ? "livre" : "ocupado");
    std::fflush(stdout);
    if (!free) return 1;
    char buf[16];
    while (std::fread(buf, 1, sizeof buf, stdin) > 0) {
    }
    return 0;
}
