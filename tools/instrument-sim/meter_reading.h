#pragma once
// One reading of the tension meter as it goes on the wire, in both protocols.

#include <QByteArray>
#include <QtGlobal>

struct MeterReading {
    // Counts of the JSON-stream protocol: kilograms × 4.1943, the meter's own unit.
    int pwr_starboard = 0;
    int pwr_port = 0;
    // Tensions of the line protocol: whole kilograms, 0 to 65535.
    quint16 kg_starboard = 0;
    quint16 kg_port = 0;
    // Lengths since the last length reset, whole metres.
    qint16 length_starboard = 0;
    qint16 length_port = 0;

    static MeterReading from_values(double kg_starboard, double kg_port, double length_starboard, double length_port);

    // {"pwrR":..,"LenR":..,"pwrL":..,"LenL":..} without spaces or line end.
    QByteArray json_object() const;
    // The answer to a poll: four 4-digit hexadecimal fields (starboard and port tension,
    // starboard and port length) and a status, 22 characters, then CR LF.
    QByteArray poll_answer() const;
};
