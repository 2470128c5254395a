#pragma once
// Loopback port numbers that were free a moment ago, for tests and benchmarks that need
// a port no other program listens on. Any thread.

#include <QtGlobal>

namespace ko_test {

quint16 free_tcp_port();
quint16 free_udp_port();

} // namespace ko_test
