#pragma once
// Whether the computer is connected to the internet and by what kind of connection, from Qt's
// network information (with the network interfaces as a fallback where no backend is present).

#include <QString>

namespace net {

// What the system reports.
struct ConnectionFacts {
    bool known = false;       // a network-information backend answered
    bool online = false;      // backend: the internet is reachable
    bool disconnected = false;// backend: no network at all
    enum class Medium { Unknown, Ethernet, WiFi, Cellular, Bluetooth } medium = Medium::Unknown;
    bool interfaceUp = false; // fallback: a non-loopback interface is up with an address
    bool proxy = false;       // a system proxy is configured
};

ConnectionFacts currentFacts();

// Result: connected; kind: "LAN", "Modem", "Proxy", "Offline", "Configurada", "Remota" or empty.
bool connectionKind(const ConnectionFacts& facts, QString& kind);
// The same for the facts of this moment.
bool internetConnectionKind(QString& kind);

} // namespace net
