// libFuzzer target: any bytes as one received line, parsed into a sentence that is
// reused from input to input as the serial model reuses it.

#include "records/ty_s_nmea_sentence.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ty_s_nmea_sentence<std::string> sentence;
    const std::string line(reinterpret_cast<const char*>(data), size);
    if (sentence.parse(line)) {
        // An accepted sentence never holds more than the line did.
        std::size_t characters = sentence.talker.size() + sentence.sentence.size();
        for (const std::string& field : sentence.fields)
            characters += field.size();
        if (characters > size || sentence.fields.size() > size)
            __builtin_trap();
    }
    return 0;
}
