/*
 * Works in two steps: currentFacts() asks the system and fills a ConnectionFacts, and
 * connectionKind() turns those facts into a yes or no and a label without touching the system.
 * internetConnectionKind() chains the two. The split lets the decision be run on facts made up by
 * hand.
 */
#include "common/report/connection.h"

#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkProxyFactory>
#include <QUrl>

namespace net {

ConnectionFacts currentFacts()
{
    ConnectionFacts f;
    if (QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend()) {
        QNetworkInformation* info = QNetworkInformation::instance();
        const auto reach = info->reachability();
        // An Unknown answer counts as no answer: known stays false and connectionKind() then
        // decides from the interfaces and the proxy.
        if (reach != QNetworkInformation::Reachability::Unknown) {
            f.known = true;
            f.online = reach == QNetworkInformation::Reachability::Online;
            f.disconnected = reach == QNetworkInformation::Reachability::Disconnected;
            switch (info->transportMedium()) {
            case QNetworkInformation::TransportMedium::Ethernet: f.medium = ConnectionFacts::Medium::Ethernet; break;
            case QNetworkInformation::TransportMedium::WiFi: f.medium = ConnectionFacts::Medium::WiFi; break;
            case QNetworkInformation::TransportMedium::Cellular: f.medium = ConnectionFacts::Medium::Cellular; break;
            case QNetworkInformation::TransportMedium::Bluetooth: f.medium = ConnectionFacts::Medium::Bluetooth; break;
            default: break;
            }
        }
    }
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack))
            continue;
        // An interface that is up and running but has no address cannot carry traffic yet, so it
        // does not count.
        if (!i.addressEntries().isEmpty()) f.interfaceUp = true;
    }
    // Proxy rules can depend on the destination, so the lookup needs a URL. The first entry is the
    // preferred one; NoProxy there means a direct connection.
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(QStringLiteral("http://www.google.com"))));
    f.proxy = !proxies.isEmpty() && proxies.first().type() != QNetworkProxy::NoProxy
              && proxies.first().type() != QNetworkProxy::DefaultProxy;
    return f;
}

bool connectionKind(const ConnectionFacts& f, QString& kind)
{
    kind.clear();
    bool connected = false;
    // The label and the result are independent here: a WiFi link without internet gives "LAN" and
    // false. The order of the tests matters, as Ethernet or WiFi behind a proxy is still "LAN",
    // and Bluetooth is named only when no proxy is set.
    if (f.known) {
        connected = f.online;
        if (f.disconnected) kind = QStringLiteral("Offline");
        else if (f.medium == ConnectionFacts::Medium::Ethernet || f.medium == ConnectionFacts::Medium::WiFi)
            kind = QStringLiteral("LAN");
        else if (f.medium == ConnectionFacts::Medium::Cellular) kind = QStringLiteral("Modem");
        else if (f.proxy) kind = QStringLiteral("Proxy");
        else if (f.medium == ConnectionFacts::Medium::Bluetooth) kind = QStringLiteral("Remota");
        else kind = QStringLiteral("Configurada");
        return connected;
    }
    // No backend: an interface with an address counts as a local network, as the old call did.
    if (f.interfaceUp) {
        kind = QStringLiteral("LAN");
        return true;
    }
    // A configured proxy names the kind but proves no link, so the result stays false.
    if (f.proxy) {
        kind = QStringLiteral("Proxy");
        return false;
    }
    kind = QStringLiteral("Offline");
    return false;
}

bool internetConnectionKind(QString& kind)
{
    return connectionKind(currentFacts(), kind);
}

} // namespace net
