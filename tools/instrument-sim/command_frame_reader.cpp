/*
 * Collects incoming bytes in m_pending, which outlives each feed() call, and matches only at its
 * front: first a whole frame, then the beginning of one, and failing both it gives up one byte and
 * tries again.
 */
#include "tools/instrument-sim/command_frame_reader.h"

#include <utility>

CommandFrameReader::CommandFrameReader(QVector<QByteArray> frames)
    : m_frames(std::move(frames))
{
}

CommandFrameReader::Result CommandFrameReader::feed(const QByteArray& bytes)
{
    Result result;
    m_pending += bytes;
    while (!m_pending.isEmpty()) {
        // Whole frames are tested first, so a frame that is also the start of a longer one is
        // taken at once instead of waiting.
        const int command = complete_frame();
        if (command >= 0) {
            result.commands << command;
            m_pending.remove(0, m_frames[command].size());
        } else if (could_become_frame()) {
            break;
        } else {
            // Drop one byte only: a real frame may start right after it.
            result.ignored += m_pending[0];
            m_pending.remove(0, 1);
        }
    }
    return result;
}

int CommandFrameReader::complete_frame() const
{
    for (int i = 0; i < m_frames.size(); ++i) {
        if (m_pending.startsWith(m_frames[i]))
            return i;
    }
    return -1;
}

bool CommandFrameReader::could_become_frame() const
{
    for (const QByteArray& frame : m_frames) {
        if (frame.startsWith(m_pending))
            return true;
    }
    return false;
}
