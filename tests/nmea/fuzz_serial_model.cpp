// libFuzzer target: any bytes as a burst of input lines through the serial model's whole
// input path (reader, nine decoders, record signals). A line "~" lets every decoder's
// relaxation timer fire once, so the fallback formatters are reached too.

#include "nmea/nmea_data_helper.h"
#include "nmea/serial_model.h"
#include "ports/port_manager.h"
#include "settings/ko_settings.h"
#include "tests/support/app_data_folder.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct Harness {
    Harness()
    {
        model = std::make_unique<SerialModel>();
        decoders = model->findChildren<NmeaDataHelper*>();
    }

    int argc = 1;
    char name[16] = "fuzz";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
    ko_test::AppDataFolder app_data;
    std::unique_ptr<SerialModel> model;
    QList<NmeaDataHelper*> decoders;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness harness;
    const QByteArray burst(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (const QByteArray& line : burst.split('\n')) {
        if (line == "~") {
            for (NmeaDataHelper* decoder : harness.decoders)
                QMetaObject::invokeMethod(decoder, "sl_on_next_sentence");
            continue;
        }
        emit harness.model->get_nmea_mgr_in()->sg_readed(line);
    }
    return 0;
}
