#include "nmea/warp_output_sentences.h"

#include <charconv>

namespace {

// std::to_chars writes exactly what printf writes in the C locale, whatever locale the
// process runs under: a Russian locale must not turn "3.5" into "3,5" on the wire.
void append_integer(QByteArray& out, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<int>(result.ptr - buffer));
}

void append_tonnes(QByteArray& out, int32_t kilograms)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, kilograms / 1000.0, std::chars_format::fixed, 1);
    out.append(buffer, static_cast<int>(result.ptr - buffer));
}

} // namespace

QByteArray warp_output_sentences(const KoDataTensionStruct& tension)
{
    QByteArray out;
    out.reserve(64);
    out.append("@TAWWL,");
    append_integer(out, tension.r_length);
    out.append(",M,");
    append_integer(out, tension.l_length);
    out.append(",M,,M\r\n@TAWWT,");
    append_tonnes(out, tension.r_tension);
    out.append(",T,");
    append_tonnes(out, tension.l_tension);
    out.append(",T\r\n");
    return out;
}
