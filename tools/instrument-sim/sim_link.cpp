/*
 * Picks the transport of a link: create() turns the setup's kind into a pseudo-terminal, TCP
 * server or UDP object, which the caller owns and opens.
 */
#include "tools/instrument-sim/sim_link.h"

#include "tools/instrument-sim/pty_link.h"
#include "tools/instrument-sim/tcp_server_link.h"
#include "tools/instrument-sim/udp_link.h"

#include <utility>

SimLink::SimLink(QString name, SimReport* report, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_report(report)
{
}

std::unique_ptr<SimLink> SimLink::create(const QString& name, const LinkSetup& setup, SimReport* report)
{
    switch (setup.kind) {
    case LinkSetup::Kind::Pty:
        return std::make_unique<PtyLink>(name, report);
    case LinkSetup::Kind::TcpServer:
        return std::make_unique<TcpServerLink>(name, setup, report);
    case LinkSetup::Kind::Udp:
        return std::make_unique<UdpLink>(name, setup, report);
    case LinkSetup::Kind::None:
        break;
    }
    // There is no default case above, so a kind added without its own case ends here with null as
    // well.
    return nullptr;
}
