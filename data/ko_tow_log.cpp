/*
 * Stores tows and markers as JSON lines and rebuilds them from such a file. On the way out, an
 * append method builds an object, line_of() turns it into bytes, append_line() queues these in
 * m_pending, and write_pending() writes the whole queue. On the way in, read() cuts the file into
 * lines and hands them to an Assembler, which matches progress and end lines to an earlier start
 * by tow number. The start line therefore has to come first in the file.
 */
#include "data/ko_tow_log.h"

#include "platform/platform.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Indexed by the integer value of KoMarkerKind, so the order must match the enum: OnBottom is 1
// and gives "on_bottom". Changing a word makes markers already written with it unreadable.
const char* const k_kind_keys[] = {"shot", "on_bottom", "haul", "catch", "note"};

// Recording times are 32-bit seconds: nothing outside them is one of ours.
constexpr double k_max_time = std::numeric_limits<int32_t>::max();
// Fits in an int, so the casts of the tow number in take_object() lose nothing.
constexpr double k_max_tow_number = 1e9;

// The range is checked while the value is still a double, because converting an out-of-range
// double to an integer is undefined. 12.0 passes, 12.5 fails the floor test; on failure out is
// left as it was.
bool integer_in(const QJsonValue& value, double low, double high, qint64* out)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number) || number < low || number > high)
        return false;
    *out = qint64(number);
    return true;
}

bool time_of(const QJsonObject& object, const char* key, qint64* time)
{
    return integer_in(object.value(QLatin1String(key)), 0, k_max_time, time);
}

// The bounds are those of an int, so negative tensions pass and the cast below is lossless.
bool kilograms_of(const QJsonObject& object, const char* key, int* kilograms)
{
    qint64 value = 0;
    if (!integer_in(object.value(QLatin1String(key)), std::numeric_limits<int32_t>::min(),
                    std::numeric_limits<int32_t>::max(), &value))
        return false;
    *kilograms = int(value);
    return true;
}

// A position is optional; present, both halves must be there and in range.
bool position_of(const QJsonObject& object, KoTowPosition* position)
{
    const QJsonValue latitude = object.value(QLatin1String("latitude_deg"));
    const QJsonValue longitude = object.value(QLatin1String("longitude_deg"));
    if (latitude.isUndefined() && longitude.isUndefined()) {
        *position = KoTowPosition();
        return true;
    }
    // With just one half present, the other is undefined and not a double, so the whole line is
    // refused rather than read as having no position.
    if (!latitude.isDouble() || !longitude.isDouble())
        return false;
    const double lat = latitude.toDouble();
    const double lon = longitude.toDouble();
    if (!(lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180))
        return false;
    *position = {true, lat, lon};
    return true;
}

// An invalid position writes no keys at all, which position_of() reads back as a default
// KoTowPosition.
void put_position(QJsonObject& object, const KoTowPosition& position)
{
    if (!position.valid)
        return;
    object.insert(QStringLiteral("latitude_deg"), position.latitude_deg);
    object.insert(QStringLiteral("longitude_deg"), position.longitude_deg);
}

QJsonObject tow_object(const char* type, const KoTow& tow, qint64 time)
{
    QJsonObject object;
    object.insert(QStringLiteral("type"), QLatin1String(type));
    object.insert(QStringLiteral("tow"), tow.number);
    object.insert(QStringLiteral("time"), double(time));
    return object;
}

void put_maxima(QJsonObject& object, const KoTow& tow)
{
    object.insert(QStringLiteral("port_max_kg"), tow.port_max_kg);
    object.insert(QStringLiteral("starboard_max_kg"), tow.starboard_max_kg);
}

// Compact JSON escapes line breaks inside strings, so a marker text with a newline still gives one
// line and the '\n' added here is the sole separator.
QByteArray line_of(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// Builds the tows and markers line by line; a line that does not fit what came before
// (a second start of one tow, the end of a tow never started) is skipped as well.
class Assembler {
public:
    void take(const QByteArray& line)
    {
        if (!take_object(line))
            ++m_contents.skipped_lines;
    }
    KoTowLogContents finish()
    {
        // Sorting has to wait until the last line is taken: m_index holds places in arrival order,
        // which sorting makes stale. The contents are moved out, so an Assembler is finished once.
        std::sort(m_contents.tows.begin(), m_contents.tows.end(),
                  [](const KoTow& a, const KoTow& b) { return a.number < b.number; });
        return std::move(m_contents);
    }

private:
    bool take_object(const QByteArray& line)
    {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return false;
        const QJsonObject object = document.object();
        const QString type = object.value(QLatin1String("type")).toString();
        // Markers branch off first because they carry no "tow" number, which the check below
        // demands.
        if (type == QLatin1String("marker"))
            return take_marker(object);
        qint64 number = 0;
        qint64 time = 0;
        if (!integer_in(object.value(QLatin1String("tow")), 1, k_max_tow_number, &number)
            || !time_of(object, "time", &time))
            return false;
        if (type == QLatin1String("tow_start"))
            return take_start(int(number), time, object);
        // Progress and end lines need a tow that is started and still open, so a second end, or
        // progress after the end, is skipped.
        KoTow* tow = open_tow(int(number));
        if (!tow || time < tow->start)
            return false;
        int port_max = 0;
        int starboard_max = 0;
        if (!kilograms_of(object, "port_max_kg", &port_max) || !kilograms_of(object, "starboard_max_kg", &starboard_max))
            return false;
        if (type == QLatin1String("tow_progress")) {
            apply_maxima(tow, port_max, starboard_max, time);
            return true;
        }
        if (type == QLatin1String("tow_end")) {
            KoTowPosition end_position;
            if (!position_of(object, &end_position))
                return false;
            // Changes begin after the last check, so a refused end line leaves the tow open and as
            // it was.
            apply_maxima(tow, port_max, starboard_max, time);
            tow->open = false;
            // The end may lie before progress already read, since the detector reports the
            // crossing and not its confirmation. With progress at 1050 and an end line at 1000,
            // end becomes 1000 while last_time stays 1050; duration() goes by end once the tow is
            // closed.
            tow->end = time;
            tow->end_position = end_position;
            return true;
        }
        return false;
    }

    bool take_start(int number, qint64 time, const QJsonObject& object)
    {
        // The first start of a number wins, even when that tow has already ended.
        if (m_index.contains(number))
            return false;
        KoTow tow;
        if (!position_of(object, &tow.start_position))
            return false;
        tow.number = number;
        tow.start = time;
        tow.last_time = time;
        // The size before the append is the index the new tow will get.
        m_index.insert(number, m_contents.tows.size());
        m_contents.tows.append(tow);
        return true;
    }

    bool take_marker(const QJsonObject& object)
    {
        KoTowMarker marker;
        const QJsonValue text = object.value(QLatin1String("text"));
        if (!time_of(object, "time", &marker.time)
            || !KoTowLog::kind_from_key(object.value(QLatin1String("kind")).toString(), &marker.kind)
            || !(text.isUndefined() || text.isString()) || !position_of(object, &marker.position))
            return false;
        marker.text = text.toString();
        // The reader refuses a longer text instead of cutting it; append_marker() cuts to the same
        // limit, so its own lines pass.
        if (marker.text.size() > KoTowLog::k_max_text_chars)
            return false;
        m_contents.markers.append(marker);
        return true;
    }

    // The pointer goes into the tows vector and holds until the next tow is appended, so use it
    // within the line being taken.
    KoTow* open_tow(int number)
    {
        const auto found = m_index.constFind(number);
        if (found == m_index.constEnd())
            return nullptr;
        KoTow* tow = &m_contents.tows[*found];
        return tow->open ? tow : nullptr;
    }

    // The maxima start from 0 in a new KoTow, so a tow whose written maxima are all negative reads
    // back as 0.
    static void apply_maxima(KoTow* tow, int port_max, int starboard_max, qint64 time)
    {
        tow->port_max_kg = std::max(tow->port_max_kg, port_max);
        tow->starboard_max_kg = std::max(tow->starboard_max_kg, starboard_max);
        tow->last_time = std::max(tow->last_time, time);
    }

    KoTowLogContents m_contents;
    QHash<int, int> m_index;  // tow number -> index in m_contents.tows
};

} // namespace

KoTowLog::KoTowLog(const QString& path)
    : m_path(path)
{
}

QString KoTowLog::kind_key(KoMarkerKind kind)
{
    return QLatin1String(k_kind_keys[int(kind)]);
}

bool KoTowLog::kind_from_key(const QString& key, KoMarkerKind* kind)
{
    for (int i = 0; i < int(std::size(k_kind_keys)); ++i) {
        if (key == QLatin1String(k_kind_keys[i])) {
            *kind = KoMarkerKind(i);
            return true;
        }
    }
    return false;
}

KoTowLogContents KoTowLog::read(const QString& path)
{
    Assembler assembler;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return assembler.finish();
    // Block by block, so a log of years is never in memory at once and a line without
    // an end cannot make one grow.
    QByteArray pending;
    // Set while the rest of a too long line is being dropped, up to its line end.
    bool overlong = false;
    char block[64 * 1024];
    for (;;) {
        const qint64 got = file.read(block, sizeof block);
        // A read error ends the loop like the end of the file; the tows and markers taken so far
        // are still returned.
        if (got <= 0)
            break;
        qint64 from = 0;
        for (qint64 i = 0; i < got; ++i) {
            if (block[i] != '\n')
                continue;
            if (!overlong)
                pending.append(block + from, int(i - from));
            // The line end is not counted: 4096 bytes are still parsed, 4097 are skipped. The
            // empty array fails to parse as JSON, which is what raises skipped_lines by one.
            if (overlong || pending.size() > k_max_line_bytes)
                assembler.take(QByteArray());  // counted as skipped
            else
                assembler.take(pending);
            pending.clear();
            overlong = false;
            from = i + 1;
        }
        if (!overlong) {
            // Keeps the beginning of a line that goes on in the next block. Checking the size here
            // bounds pending to the limit plus one block.
            pending.append(block + from, int(got - from));
            if (pending.size() > k_max_line_bytes) {
                pending.clear();
                overlong = true;
            }
        }
    }
    // What follows the last line end is a line cut short.
    if (!pending.isEmpty() || overlong)
        assembler.take(QByteArray());
    return assembler.finish();
}

// The start line has no maxima; those gathered before the tow was confirmed reach the file with
// the next progress or end line.
QString KoTowLog::append_tow_start(const KoTow& tow)
{
    QJsonObject object = tow_object("tow_start", tow, tow.start);
    put_position(object, tow.start_position);
    return append_line(line_of(object));
}

QString KoTowLog::append_tow_progress(const KoTow& tow)
{
    QJsonObject object = tow_object("tow_progress", tow, tow.last_time);
    put_maxima(object, tow);
    return append_line(line_of(object));
}

QString KoTowLog::append_tow_end(const KoTow& tow)
{
    QJsonObject object = tow_object("tow_end", tow, tow.end);
    put_maxima(object, tow);
    put_position(object, tow.end_position);
    return append_line(line_of(object));
}

QString KoTowLog::append_marker(const KoTowMarker& marker)
{
    QJsonObject object;
    object.insert(QStringLiteral("type"), QStringLiteral("marker"));
    object.insert(QStringLiteral("time"), double(marker.time));
    object.insert(QStringLiteral("kind"), kind_key(marker.kind));
    object.insert(QStringLiteral("text"), marker.text.left(k_max_text_chars));
    put_position(object, marker.position);
    return append_line(line_of(object));
}

QString KoTowLog::append_line(const QByteArray& line)
{
    // Queued before writing, so lines refused earlier go out first and the returned error speaks
    // for the whole queue.
    m_pending.append(line);
    return write_pending();
}

QString KoTowLog::write_pending()
{
    if (m_pending.isEmpty())
        return QString();
    QFile file(m_path);
    // Unbuffered: what write() reports is what reached the file, and closing the file
    // cannot push a failed rest after the cut.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return file.errorString();
    // The length to cut back to if anything below fails.
    const qint64 size_before = file.size();
    QByteArray bytes;
    // A last line cut short by a power cut stays a line of its own, skipped when read,
    // instead of swallowing the beginning of this one.
    if (size_before > 0) {
        char last = '\n';
        if (!file.seek(size_before - 1) || file.read(&last, 1) != 1)
            return file.errorString();
        if (last != '\n')
            bytes.append('\n');
    }
    // 1 when a line end was put in front, else 0. That byte belongs to no pending line and must be
    // left out when counting them.
    const qint64 lead = bytes.size();
    for (const QByteArray& line : qAsConst(m_pending))
        bytes.append(line);
    // One write: the system appends it whole or, on a crash before it, not at all.
    const qint64 written = file.write(bytes);
    QString error;
    // Covers both an outright failure (-1) and a partial write. Even if the second write gets the
    // rest out, the attempt counts as failed and everything is cut off again below.
    if (written != bytes.size()) {
        error = file.errorString();
        // A write cut short sets no error of its own: the disk's answer comes with the rest.
        if (written > 0 && file.write(bytes.constData() + written, bytes.size() - written) < 0)
            error = file.errorString();
        if (error.isEmpty())
            error = QStringLiteral("short write");
    } else if (!platform::flush_file_to_disk(file.handle())) {
        error = QStringLiteral("the system did not confirm the write to the disk");
    } else {
        // The queue is emptied only after the flush succeeded; until then the lines are kept for
        // another attempt.
        m_pending.clear();
        return QString();
    }
    // What reached the file goes again with the rest: cut it back off, and count as
    // written only what could not be cut back.
    if (!file.resize(size_before))
        drop_lines_left_in_file(file.size() - size_before, lead);
    return error;
}

// Counts the pending lines lying whole in the file. With lead 1, lines of 40 and 50 bytes and 60
// bytes left, covered goes from 1 to 41 and would reach 91, so one line is dropped. The second
// goes again in full, and write_pending() first closes off its 19-byte fragment with a line end.
void KoTowLog::drop_lines_left_in_file(qint64 bytes_in_file, qint64 lead)
{
    qint64 covered = lead;
    int whole = 0;
    while (whole < m_pending.size() && covered + m_pending[whole].size() <= bytes_in_file)
        covered += m_pending[whole++].size();
    m_pending.remove(0, whole);
}
