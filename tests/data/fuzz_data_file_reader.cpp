// libFuzzer target: arbitrary bytes as a data file of one family (chosen at build time
// by KO_FUZZ_FAMILY: 0 tension, 1 trawl, 2 bottom depth). The reader must never read
// past the bytes nor allocate from the header, must return only finite values, and what
// it returns must survive writing and reading again unchanged in number.

#include "data/data_file_codec.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

template <typename Sample>
void check(const QByteArray& input, data_file_codec::ReadStatus (*decode)(const QByteArray&, QVector<Sample>*),
           QByteArray (*encode)(const QVector<Sample>&), int least_sample_bytes)
{
    QVector<Sample> samples;
    decode(input, &samples);
    require(samples.size() <= input.size() / least_sample_bytes);
    QVector<Sample> again;
    require(decode(encode(samples), &again) == data_file_codec::ReadStatus::ok);
    require(again.size() == samples.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
#if KO_FUZZ_FAMILY == 0
    check<KoTensionSample>(input, &data_file_codec::decode_tension, &data_file_codec::encode_tension, 12);
    QVector<KoTensionSample> samples;
    data_file_codec::decode_tension(input, &samples);
    for (const KoTensionSample& s : samples)
        require(std::isfinite(s.position.latitude) && std::isfinite(s.speed.speed) && std::isfinite(s.course.course));
#elif KO_FUZZ_FAMILY == 1
    check<KoTrawlSample>(input, &data_file_codec::decode_trawl, &data_file_codec::encode_trawl, 9);
#else
    check<KoDepthSample>(input, &data_file_codec::decode_depth, &data_file_codec::encode_depth, 9);
    QVector<KoDepthSample> samples;
    data_file_codec::decode_depth(input, &samples);
    for (const KoDepthSample& s : samples)
        require(std::isfinite(s.depth));
#endif
    return 0;
}
