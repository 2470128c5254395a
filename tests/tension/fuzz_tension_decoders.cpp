// libFuzzer target: arbitrary bytes as a JSON-stream receive buffer that grows in
// arrivals and is consumed the way the device consumes it, and as answer lines.

#include "tension/tension_calibration.h"
#include "tension/tension_json_decoder.h"
#include "tension/tension_line_decoder.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Cuts the input into arrivals whose sizes come from the input itself.
void feed_stream(const QByteArray& input)
{
    QByteArray buffer;
    KoDataTensionStruct raw{};
    TensionCalibration calibration;
    calibration.set_filter_size(4);
    int position = 0;
    while (position < input.size()) {
        const int arrival = 1 + static_cast<unsigned char>(input.at(position)) % 97;
        buffer.append(input.mid(position, arrival));
        position += arrival;
        const TensionJsonResult result = TensionJsonDecoder::decode(buffer);
        switch (result.action) {
        case TensionJsonResult::wait_for_more:
            break;
        case TensionJsonResult::drop_block:
            require(!buffer.contains("{\"pwrR\":"));
            buffer.clear();
            break;
        case TensionJsonResult::drop_object:
        case TensionJsonResult::reading:
            require(result.consumed > 0 && result.consumed <= buffer.size());
            require(result.object.startsWith("{\"pwrR\":") && result.object.endsWith('}'));
            require(buffer.left(result.consumed).endsWith(result.object));
            if (result.action == TensionJsonResult::reading) {
                require(result.values.r_tension.has_value());
                result.values.apply_to(raw);
                calibration.finish(raw);
            }
            buffer.remove(0, result.consumed);
            break;
        }
    }
}

void feed_lines(const QByteArray& input)
{
    KoDataTensionStruct raw{};
    for (const QByteArray& line : input.split('\n')) {
        const bool decoded = TensionLineDecoder::decode(line, raw);
        require(decoded == (line.size() == TensionLineDecoder::line_size));
        require(raw.r_tension >= 0 && raw.r_tension <= 0xFFFF);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    feed_stream(input);
    // The same bytes as the values of an object, so that the conversions are reached
    // without the fuzzer having to find the keys first.
    feed_stream(QByteArray("{\"pwrR\":") + input + ",\"LenR\":1}" + QByteArray(41, ' '));
    feed_lines(input);
    return 0;
}
