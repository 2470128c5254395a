#pragma once
// The NMEA 0183 talkers of the bridge and the trawl: GPS (GPRMC, GPGGA, GPVTG), heading
// (HEHDT), echo sounder (SDDBT) and the trawl sensors (IIDBS, IIHFB, IITPT and MPMSD for
// opening, spread and door depths), as sentences with their checksums and CR LF.

#include "tools/instrument-sim/tow_state.h"

#include <QByteArray>
#include <QDateTime>
#include <QVector>

class NmeaTalker {
public:
    // One round of every talker for this state; `utc` is the time the GPS reports.
    static QVector<QByteArray> sentences(const TowState& state, const QDateTime& utc, bool bad_checksums);
    // "$" + body + "*" + checksum + CR LF; a bad checksum is wrong in both digits.
    static QByteArray sentence(const QByteArray& body, bool bad_checksum);
    static quint8 checksum(const QByteArray& body);

    // The texts of the values as the sentences carry them, also written to the trace.
    static QByteArray latitude_field(double degrees);  // "ddmm.mmmm,N"
    static QByteArray longitude_field(double degrees); // "dddmm.mmmm,E"
    static QByteArray one_decimal(double value);
};
