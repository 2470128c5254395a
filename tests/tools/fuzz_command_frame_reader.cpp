// Any byte stream: the frame reader neither crashes nor loses or invents bytes.

#include "tools/instrument-sim/command_frame_reader.h"
#include "tools/instrument-sim/tension_meter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVector<QByteArray> frames = TensionMeter::json_frames(TensionMeter::CheckValues(5, QByteArray(10, '\0')));
    CommandFrameReader reader(frames);
    // The first byte chooses how the input is cut into reads.
    const size_t chunk = size > 0 ? data[0] % 64 + 1 : 1;
    qsizetype accounted = 0;
    for (size_t start = 1; start < size; start += chunk) {
        const size_t length = start + chunk <= size ? chunk : size - start;
        const CommandFrameReader::Result result
            = reader.feed(QByteArray(reinterpret_cast<const char*>(data + start), static_cast<int>(length)));
        accounted += result.ignored.size();
        for (const int command : result.commands)
            accounted += frames.at(command).size();
    }
    // Whatever is not accounted for waits as the start of a frame, so it is shorter than one.
    const qsizetype fed = size > 0 ? static_cast<qsizetype>(size - 1) : 0;
    if (fed - accounted < 0 || fed - accounted >= 50)
        std::abort();
    return 0;
}
