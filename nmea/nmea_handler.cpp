#include "nmea/nmea_handler.h"

NmeaHandler::NmeaHandler(QObject* parent)
    : QObject(parent)
{
    // The sentence may also travel to another thread by a queued connection.
    qRegisterMetaType<ty_s_nmea_sentence<std::string>>("ty_s_nmea_sentence<std::string>");
}

void NmeaHandler::sl_nmea_handle_cmd(QByteArray _raw)
{
    ty_s_nmea_sentence<std::string> sentence;
    if (sentence.parse(_raw.toStdString()))
        emit sg_nmea_sentence(sentence);
}
