/*
 * Computes what the monitor should have sent for each meter reading and checks recorded output
 * against it. The constructor walks the readings once and fills two parallel lists, filtered
 * values and finished sentences, both indexed by reading number. match() then searches the
 * sentences forward for each output, byte for byte, so the formatting in sentences() must agree
 * exactly with the monitor's.
 */
#include "expected_output.h"

#include <QString>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <locale.h>

ExpectedOutput::ExpectedOutput(const QVector<MeterSample>& readings, int filter_size)
{
    int window_start = 0;
    for (int newest = 0; newest < readings.size(); ++newest) {
        if (newest > 0) {
            const MeterSample& previous = readings.at(newest - 1);
            const MeterSample& reading = readings.at(newest);
            if (reading.link_session != previous.link_session || reading.at_ms - previous.at_ms > reading_valid_for_ms)
                window_start = newest;
        }
        // The window holds at most filter_size readings and does not reach back over a loss. With
        // size 10 and reading 12 the newest, it covers 3 to 12; had a new session begun at reading
        // 8, it would cover 8 to 12 and divide by 5.
        const int oldest = std::max(window_start, newest - filter_size + 1);
        int r_sum = 0;
        int l_sum = 0;
        for (int i = oldest; i <= newest; ++i) {
            r_sum += readings.at(i).r_raw;
            l_sum += readings.at(i).l_raw;
        }
        const int n = newest - oldest + 1;
        const MeterSample& last = readings.at(newest);
        m_filtered.append({r_sum / n, l_sum / n, last.r_length, last.l_length});
        m_messages.append(sentences(last.r_length, last.l_length, r_sum / n, l_sum / n));
    }
}

QByteArray ExpectedOutput::sentences(int r_length, int l_length, int r_kg, int l_kg)
{
    // The C library's printf, as the monitor writes tonnes: an exact tie such as 1.25
    // rounds to even (1.2), where Qt's own formatting rounds it away from zero. The C
    // locale for this thread only, whatever locale the test process runs under.
    const locale_t c_numeric = ::newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    const locale_t previous = ::uselocale(c_numeric);
    char text[96];
    const int size = std::snprintf(text, sizeof text, "@TAWWL,%d,M,%d,M,,M\r\n@TAWWT,%.1f,T,%.1f,T\r\n", r_length,
                                   l_length, r_kg / 1000.0, l_kg / 1000.0);
    ::uselocale(previous);
    ::freelocale(c_numeric);
    // snprintf returns the length it wanted, not what fitted, and a negative number on error, so
    // the size is held to 0..95.
    return QByteArray(text, std::clamp(size, 0, int(sizeof text) - 1));
}

QString ExpectedOutput::match(const QVector<WarpOutput>& outputs, QVector<int>* reading_of_output) const
{
    reading_of_output->clear();
    int reading = 0;
    for (int i = 0; i < outputs.size(); ++i) {
        const int found = int(m_messages.indexOf(outputs.at(i).sentences, reading));
        if (found < 0) {
            return QStringLiteral("output %1 of %2, %3, is made of no reading from %4 on (of %5); expected next: %6")
                .arg(i)
                .arg(outputs.size())
                .arg(QString::fromLatin1(outputs.at(i).sentences).simplified())
                .arg(reading)
                .arg(m_messages.size())
                .arg(QString::fromLatin1(m_messages.value(reading)).simplified());
        }
        // Not found + 1: the next output may repeat this reading.
        reading = found;
        reading_of_output->append(found);
    }
    return QString();
}
