#pragma once
// The monitor's NMEA output as the default calibration makes it from the readings its
// tension port took in: raw counts averaged over the filter window with integer
// division, tare 0 and scale 1 for kilograms and metres, the length sentence and the
// tension sentence byte for byte. The window starts empty after a loss of the meter: a
// new connection, or a pause longer than a reading stays valid.

#include "e2e_rig.h"
#include "meter_transcript.h"

// What the monitor holds while a reading is its newest: the filtered tensions in
// kilograms and that reading's lengths in metres, starboard first.
struct FilteredReading {
    int r_kg = 0;
    int l_kg = 0;
    int r_length = 0;
    int l_length = 0;
};

class ExpectedOutput {
public:
    static constexpr int default_filter_size = 10;
    static constexpr qint64 reading_valid_for_ms = 5000;

    explicit ExpectedOutput(const QVector<MeterSample>& readings, int filter_size = default_filter_size);

    // The output message while `reading` is the newest one taken in.
    QByteArray sentences_after(int reading) const { return m_messages.value(reading); }
    FilteredReading filtered_after(int reading) const { return m_filtered.value(reading); }
    int reading_count() const { return int(m_messages.size()); }

    // Pairs each output message with the reading it was made from, in order and never
    // going back (a message may repeat a reading, or skip one when the output timer
    // came late). Fills `reading_of_output`; an error text for the first message that
    // no later reading explains.
    QString match(const QVector<WarpOutput>& outputs, QVector<int>* reading_of_output) const;

    static QByteArray sentences(int r_length, int l_length, int r_kg, int l_kg);

private:
    QVector<QByteArray> m_messages;
    QVector<FilteredReading> m_filtered;
};
