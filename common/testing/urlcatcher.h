#pragma once
// The pages a test's program hands to the desktop's browser, caught instead of opened: while one
// lives it is the handler of http, https and file addresses, so no browser starts.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace testing {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher()
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        for (const char* scheme : {"http", "https", "file"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace testing
