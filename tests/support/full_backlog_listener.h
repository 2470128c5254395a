#pragma once
// A loopback listener that never accepts and whose queue is already full: a connect to
// it stays pending until it times out, as one to a host that does not answer would.
// One thread at a time.

#include <QtGlobal>

namespace ko_test {

class FullBacklogListener {
public:
    FullBacklogListener();
    ~FullBacklogListener();
    FullBacklogListener(const FullBacklogListener&) = delete;
    FullBacklogListener& operator=(const FullBacklogListener&) = delete;

    // 0 when the listener could not be set up.
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

} // namespace ko_test
