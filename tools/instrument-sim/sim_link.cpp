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

std::unique_ptr<SimLink> SimLink::create(const QString& name, const LinkSpec& spec, SimReport* report)
{
    switch (spec.kind) {
    case LinkSpec::Kind::Pty:
        return std::make_unique<PtyLink>(name, report);
    case LinkSpec::Kind::TcpServer:
        return std::make_unique<TcpServerLink>(name, spec, report);
    case LinkSpec::Kind::Udp:
        return std::make_unique<UdpLink>(name, spec, report);
    case LinkSpec::Kind::None:
        break;
    }
    return nullptr;
}
