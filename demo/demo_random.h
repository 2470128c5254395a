#pragma once
// The demonstration's random numbers: a linear congruential generator with the state
// step and output bits of the Windows C runtime's rand(), so that a seed gives the same
// tow on every system. Any thread; one generator is used by one thread only.

#include <cstdint>

class DemoRandom {
public:
    static constexpr int max_value = 32767;

    void seed(uint32_t seed) { m_state = seed; }

    // The next number, uniform in 0..32767.
    int next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7fffu);
    }

    // A fresh draw modulo n (n > 0).
    int draw(int n) { return next() % n; }

    // A fresh sign: +1 a little more often than -1 (51 in 100).
    int sign() { return draw(100) < 51 ? 1 : -1; }

private:
    uint32_t m_state = 1;
};
