/*
 * Cuts a fixed-width line by position and reads each four-character piece as a hexadecimal number,
 * ignoring the single characters between the pieces and the last three.
 */
#include "tension/tension_line_decoder.h"

bool TensionLineDecoder::decode(const QByteArray& line, KoDataTensionStruct& raw)
{
    if (line.size() != line_size)
        return false;
    raw.r_tension = field_value(line.mid(0, 4));
    raw.l_tension = field_value(line.mid(5, 4));
    // The cast gives lengths a sign: FFFE is 65534 as a tension but -2 as a length.
    raw.r_length = static_cast<int16_t>(field_value(line.mid(10, 4)));
    raw.l_length = static_cast<int16_t>(field_value(line.mid(15, 4)));
    return true;
}

quint16 TensionLineDecoder::field_value(const QByteArray& field)
{
    const QByteArray bytes = QByteArray::fromHex(field);
    if (bytes.isEmpty())
        return 0;
    const quint16 high = static_cast<quint8>(bytes.at(0));
    // 1A2B gives 0x1A2B, while a lone 7 becomes the byte 07 and so 0x0700, or 1792.
    const quint16 low = bytes.size() > 1 ? static_cast<quint8>(bytes.at(1)) : 0;
    return static_cast<quint16>(high << 8 | low);
}
