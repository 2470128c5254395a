#pragma once
// Where one of the simulator's links lives, as given on the command line:
// "none", "pty", "tcp-server:[HOST:]PORT" or "udp:[LHOST:]LOCAL:[HOST:]REMOTE".

#include <QHostAddress>
#include <QString>

struct LinkSetup {
    enum class Kind { None, Pty, TcpServer, Udp };

    Kind kind = Kind::None;
    QHostAddress local_address = QHostAddress(QHostAddress::LocalHost);
    quint16 local_port = 0;
    QHostAddress remote_address = QHostAddress(QHostAddress::LocalHost);
    quint16 remote_port = 0;

    // Fills `setup` from the text; on failure returns false and says why in `error`.
    // Hosts are IPv4 literals only: the simulator never resolves names.
    static bool parse(const QString& text, LinkSetup* setup, QString* error);
};
