/*
 * Turns recorded samples into CSV rows or a GPX track, with the tension stream setting the pace:
 * one of its samples gives one row or, if it has a usable position, one track point. For CSV, a
 * trawl and a depth stream are walked alongside it to fill the remaining columns. The tow log
 * supplies the waypoints and the spans of tows. Text gathers in a block that goes to the device in
 * pieces, so a device error surfaces only in the text returned at the end. Each write starts the
 * row count and problem list afresh, so read them before the next write.
 */
#include "export/ko_exporter.h"

#include "data/ko_chunk_data.h"
#include "data/ko_depth_chunk_data.h"
#include "data/ko_trawl_chunk_data.h"
#include "data/nmea_degrees.h"
#include "export/export_text.h"
#include "export/ko_recording_stream.h"

#include <QDir>

namespace {

// Output is handed to the device in blocks of about this size.
constexpr int k_block_bytes = 64 * 1024;

// Collects output and hands it to the device block by block; remembers the first error.
class BlockWriter {
public:
    explicit BlockWriter(QIODevice* out)
        : m_out(out)
    {
        // The spare 4096 bytes leave room for the row that carries the block past the limit,
        // because the size is checked only after a whole row has been appended.
        m_block.reserve(k_block_bytes + 4096);
    }
    QByteArray& block() { return m_block; }
    void maybe_flush()
    {
        if (m_block.size() >= k_block_bytes)
            flush();
    }
    QString finish()
    {
        flush();
        return m_error;
    }

private:
    void flush()
    {
        // After the first error nothing more is written, so the output has no hole followed by
        // later data. The block is cleared all the same, which keeps memory flat while the caller
        // runs on to the end of its loop.
        if (m_error.isEmpty() && !m_block.isEmpty() && m_out->write(m_block) != m_block.size())
            m_error = m_out->errorString().isEmpty() ? QStringLiteral("short write") : m_out->errorString();
        m_block.clear();
    }

    QIODevice* m_out;
    QByteArray m_block;
    QString m_error;
};

// The latest sample of a family at or before a time, walking forward through its stream.
template <typename Sample> class LatestBefore {
public:
    explicit LatestBefore(KoRecordingStream<Sample>& stream)
        : m_stream(stream)
    {
    }
    // Times must not go back from call to call, since samples passed over are gone from the
    // stream. With samples at 100 and 104, at(103) gives the first, at(109) the second, exactly
    // five seconds old, and at(110) null. The result points to a member that a later call may
    // overwrite.
    const Sample* at(qint64 time)
    {
        while (const Sample* next = m_stream.peek()) {
            if (next->time > time)
                break;
            // Copied before pop(), which ends the life of what peek() returned.
            m_latest = *next;
            m_have = true;
            m_stream.pop();
        }
        return m_have && time - m_latest.time <= KoExporter::k_trawl_reach_seconds ? &m_latest : nullptr;
    }

private:
    KoRecordingStream<Sample>& m_stream;
    Sample m_latest;
    bool m_have = false;
};

template <typename Sample>
KoRecordingStream<Sample> stream_of(const QString& folder, const KoChunkFamily& family,
                                    typename KoRecordingStream<Sample>::Decode decode, qint64 from, qint64 to)
{
    return KoRecordingStream<Sample>(folder, family.automatic_extension, family.kept_extension, decode, from, to);
}

void append_degrees(QByteArray& out, double degrees)
{
    // Seven decimals resolve about one centimetre of latitude.
    export_text::append_fixed(out, degrees, 7);
}

// Each row has 17 columns and so 16 commas, whatever is missing: an invalid group writes just its
// commas, six for tension, two for position, five for trawl. A change to the columns must be made
// here, in the blank branches and in csv_header() together.
void append_csv_row(QByteArray& out, const KoTensionSample& s, const KoTrawlSample* trawl, const KoDepthSample* depth)
{
    export_text::append_utc(out, s.time);
    out.append(',');
    if (s.tension.valid) {
        export_text::append_tonnes(out, s.tension.l_tension);
        out.append(',');
        export_text::append_tonnes(out, s.tension.r_tension);
        out.append(',');
        export_text::append_integer(out, s.tension.l_length);
        out.append(',');
        export_text::append_integer(out, s.tension.r_length);
        out.append(',');
        export_text::append_float(out, s.tension.l_block_speed);
        out.append(',');
        export_text::append_float(out, s.tension.r_block_speed);
        out.append(',');
    } else {
        out.append(",,,,,,");
    }
    KoTowPosition position;
    // A position flagged valid can still fail the conversion to degrees; both columns then stay
    // blank.
    if (s.position.valid && nmea_degrees::position_of(s.position.latitude, s.position.longitude, &position)) {
        append_degrees(out, position.latitude_deg);
        out.append(',');
        append_degrees(out, position.longitude_deg);
        out.append(',');
    } else {
        out.append(",,");
    }
    if (s.speed.valid)
        export_text::append_float(out, s.speed.speed);
    out.append(',');
    if (s.course.valid)
        export_text::append_float(out, s.course.course);
    out.append(',');
    if (trawl && trawl->valid) {
        for (float value : {trawl->headrope_depth, trawl->opening, trawl->hor_opening, trawl->port_door_depth,
                            trawl->starboard_door_depth}) {
            export_text::append_float(out, value);
            out.append(',');
        }
    } else {
        out.append(",,,,,");
    }
    if (depth && depth->valid)
        export_text::append_float(out, depth->depth);
    out.append("\r\n");
}

} // namespace

KoExporter::KoExporter(const QString& data_folder)
    : m_data_folder(data_folder)
{
}

QString KoExporter::tension_folder() const
{
    // The closing slash is required by the stream, which takes its folder in that form.
    return m_data_folder + QStringLiteral("/");
}

QString KoExporter::trawl_folder() const
{
    return m_data_folder + QStringLiteral("/ropes_trawl/");
}

QString KoExporter::depth_folder() const
{
    return m_data_folder + QStringLiteral("/depth_trawl/");
}

KoTowLogContents KoExporter::tow_log() const
{
    return KoTowLog::read(m_data_folder + QLatin1Char('/') + KoTowLog::file_name());
}

// The first tow with the number wins, and from and to are left untouched on failure. An open tow
// ends at the later of now and its last logged time: with now at 990 and a last time of 1000 the
// span reaches to 1000, so a clock set back does not cut off logged data.
bool KoExporter::tow_span(int number, qint64 now, qint64* from, qint64* to, QString* error) const
{
    for (const KoTow& tow : tow_log().tows) {
        if (tow.number != number)
            continue;
        *from = tow.start;
        *to = tow.open ? std::max(now, tow.last_time) : tow.end;
        return true;
    }
    *error = QStringLiteral("the tow log %1 has no tow %2")
                 .arg(QDir::toNativeSeparators(m_data_folder + QLatin1Char('/') + KoTowLog::file_name()))
                 .arg(number);
    return false;
}

QByteArray KoExporter::csv_header()
{
    return QByteArrayLiteral(
        "time_utc,port_tension_t,starboard_tension_t,port_length_m,starboard_length_m,"
        "port_block_speed_kn,starboard_block_speed_kn,latitude_deg,longitude_deg,sog_kn,cog_deg,"
        "headrope_depth_m,opening_m,horizontal_opening_m,port_door_depth_m,starboard_door_depth_m,"
        "bottom_depth_m\r\n");
}

// Produces one row for every tension sample in the span; trawl and depth samples fill columns but
// never add a row. A span without tension data gives the header alone and still counts as success.
QString KoExporter::write_csv(qint64 from, qint64 to, QIODevice* out)
{
    m_rows = 0;
    m_problems.clear();
    auto tension = stream_of<KoTensionSample>(tension_folder(), KoChunkData::file_family(),
                                              &data_file_codec::decode_tension, from, to);
    // Starts five seconds early so that the first rows can find their values: for a span from
    // 1000, a trawl sample at 996 still serves the row at 1000.
    auto trawl = stream_of<KoTrawlSample>(trawl_folder(), KoTrawlChunkData::file_family(),
                                          &data_file_codec::decode_trawl, from - k_trawl_reach_seconds, to);
    auto depth = stream_of<KoDepthSample>(depth_folder(), KoDepthChunkData::file_family(),
                                          &data_file_codec::decode_depth, from - k_trawl_reach_seconds, to);
    LatestBefore<KoTrawlSample> trawl_at(trawl);
    LatestBefore<KoDepthSample> depth_at(depth);
    BlockWriter writer(out);
    writer.block().append(csv_header());
    while (const KoTensionSample* sample = tension.peek()) {
        // Both lookups move forward with the tension times, which the stream hands out in rising
        // order as the lookups need.
        append_csv_row(writer.block(), *sample, trawl_at.at(sample->time), depth_at.at(sample->time));
        ++m_rows;
        tension.pop();
        writer.maybe_flush();
    }
    // Gathered after the loop because the streams open their files as the rows advance, and a
    // problem is noted only when its file is opened.
    m_problems << tension.problems() << trawl.problems() << depth.problems();
    m_most_files_open = tension.most_files_open() + trawl.most_files_open() + depth.most_files_open();
    return writer.finish();
}

// Builds the document in the order waypoints, track name, track points. Only samples with a usable
// position are counted as rows, so the count can be lower than that of a CSV for the same span.
QString KoExporter::write_gpx(qint64 from, qint64 to, QIODevice* out)
{
    m_rows = 0;
    m_waypoints = 0;
    m_markers_without_position = 0;
    m_problems.clear();
    BlockWriter writer(out);
    QByteArray& block = writer.block();
    block.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<gpx version=\"1.1\" creator=\"warp-export\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n");
    // Waypoints come before the track in GPX 1.1.
    for (const KoTowMarker& marker : tow_log().markers) {
        if (marker.time < from || marker.time > to)
            continue;
        // Counted after the span check, so markers outside the span do not show up in the number.
        if (!marker.position.valid) {
            ++m_markers_without_position;
            continue;
        }
        block.append("  <wpt lat=\"");
        append_degrees(block, marker.position.latitude_deg);
        block.append("\" lon=\"");
        append_degrees(block, marker.position.longitude_deg);
        block.append("\">\n    <time>");
        export_text::append_utc(block, marker.time);
        block.append("</time>\n    <name>");
        // Indexed by the numeric value of the marker kind, so the order here must follow that of
        // the enumeration.
        static const char* const names[] = {"Shot", "On bottom", "Haul", "Catch", "Note"};
        block.append(names[int(marker.kind)]);
        block.append("</name>\n");
        if (!marker.text.isEmpty()) {
            block.append("    <desc>");
            // The note is free text; a bare "&" or "<" in it would make the XML malformed.
            block.append(export_text::xml_escaped(marker.text));
            block.append("</desc>\n");
        }
        block.append("    <type>");
        block.append(KoTowLog::kind_key(marker.kind).toLatin1());
        block.append("</type>\n  </wpt>\n");
        ++m_waypoints;
    }
    block.append("  <trk>\n    <name>");
    export_text::append_utc(block, from);
    block.append(" - ");
    export_text::append_utc(block, to);
    block.append("</name>\n    <trkseg>\n");
    auto tension = stream_of<KoTensionSample>(tension_folder(), KoChunkData::file_family(),
                                              &data_file_codec::decode_tension, from, to);
    while (const KoTensionSample* sample = tension.peek()) {
        KoTowPosition position;
        // Samples hold the position in NMEA form and need converting, unlike the markers, which
        // already carry degrees. Samples without a position are left out and the track runs
        // straight on to the next point, in the same segment.
        if (sample->position.valid
            && nmea_degrees::position_of(sample->position.latitude, sample->position.longitude, &position)) {
            block.append("      <trkpt lat=\"");
            append_degrees(block, position.latitude_deg);
            block.append("\" lon=\"");
            append_degrees(block, position.longitude_deg);
            block.append("\"><time>");
            export_text::append_utc(block, sample->time);
            block.append("</time></trkpt>\n");
            ++m_rows;
        }
        tension.pop();
        writer.maybe_flush();
    }
    // Written even when no point was found, so that the elements opened above are closed.
    block.append("    </trkseg>\n  </trk>\n</gpx>\n");
    m_problems << tension.problems();
    m_most_files_open = tension.most_files_open();
    return writer.finish();
}
