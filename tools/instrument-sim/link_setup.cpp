/*
 * Parses the text form of a link by splitting it at the colons and letting the number of parts
 * decide what each one means. The helpers report only success or failure; LinkSetup::parse() fills
 * a local setup, words the error and copies the result out when everything fitted.
 */
#include "tools/instrument-sim/link_setup.h"

#include <QStringList>

namespace {

// Accepts 0 to 65535, so 70000 and an empty text fail. Zero passes here; parse() refuses it for
// the remote UDP port alone.
bool parse_port(const QString& text, quint16* port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    *port = static_cast<quint16>(value);
    return true;
}

bool parse_host(const QString& text, QHostAddress* address)
{
    QHostAddress parsed;
    // setAddress() reads literals without a name lookup; an IPv6 literal is parsed but then turned
    // down by the protocol test.
    if (!parsed.setAddress(text) || parsed.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    *address = parsed;
    return true;
}

// "[HOST:]PORT" from the given parts.
bool parse_endpoint(const QStringList& parts, QHostAddress* address, quint16* port)
{
    if (parts.size() == 1)
        return parse_port(parts[0], port);
    // Any other number of parts fails, including none, which is what a bare tcp-server leaves.
    return parts.size() == 2 && parse_host(parts[0], address) && parse_port(parts[1], port);
}

// May leave the setup half filled on failure, which does no harm as the caller then drops it.
bool parse_udp(const QStringList& parts, LinkSetup* setup)
{
    // Two numbers are both ports; with three parts the host belongs to the remote end,
    // which is the one that is more often elsewhere.
    switch (parts.size()) {
    case 2:
        return parse_port(parts[0], &setup->local_port) && parse_port(parts[1], &setup->remote_port);
    case 3:
        return parse_port(parts[0], &setup->local_port)
            && parse_endpoint(parts.mid(1), &setup->remote_address, &setup->remote_port);
    case 4:
        return parse_endpoint(parts.mid(0, 2), &setup->local_address, &setup->local_port)
            && parse_endpoint(parts.mid(2), &setup->remote_address, &setup->remote_port);
    default:
        return false;
    }
}

} // namespace

bool LinkSetup::parse(const QString& text, LinkSetup* setup, QString* error)
{
    LinkSetup parsed;
    const QStringList parts = text.split(QLatin1Char(':'));
    const QString& kind = parts.first();
    bool ok = false;
    // none and pty are compared with the whole text, not just the first part, so pty:1 is refused.
    if (text == QLatin1String("none")) {
        ok = true;
    } else if (text == QLatin1String("pty")) {
        parsed.kind = Kind::Pty;
        ok = true;
    } else if (kind == QLatin1String("tcp-server")) {
        parsed.kind = Kind::TcpServer;
        ok = parse_endpoint(parts.mid(1), &parsed.local_address, &parsed.local_port);
    } else if (kind == QLatin1String("udp")) {
        parsed.kind = Kind::Udp;
        ok = parse_udp(parts.mid(1), &parsed) && parsed.remote_port != 0;
    }
    if (!ok) {
        *error = QStringLiteral("'%1' is no link: use none, pty, tcp-server:[HOST:]PORT or "
                                "udp:[LHOST:]LOCAL:[HOST:]REMOTE (IPv4 addresses, REMOTE not 0)")
                     .arg(text);
        return false;
    }
    *setup = parsed;
    return true;
}
