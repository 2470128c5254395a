/*
 * Turns sample lists into whole-file byte arrays and back, with every number little-endian. Each
 * encode function passes its put function to encode_with, which writes an 8-byte header of version
 * and count and then the samples through a Writer. Each decode function passes the matching get
 * function to decode_with, which pulls the same bytes through a Reader. A put and its get must
 * agree on fields, widths and order, because the bytes carry no description of them beyond the
 * marker that opens each sample.
 */
#include "data/data_file_codec.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace data_file_codec {
namespace {

// Writes little-endian numbers into a byte array sized for the whole file up front.
class Writer {
public:
    explicit Writer(int capacity)
        : m_bytes(capacity, Qt::Uninitialized)
        , m_at(m_bytes.data())
    {
    }
    template <typename T> void put(T value)
    {
        // The position is not checked against the capacity, so the capacity must cover the largest
        // output the puts can produce.
        qToLittleEndian(value, m_at);
        m_at += sizeof(T);
    }
    void put_flag(bool flag) { *m_at++ = flag ? char(1) : char(0); }
    QByteArray take()
    {
        // Samples with absent blocks leave the end of the buffer unwritten, and those
        // uninitialized bytes must not reach the caller. The move leaves the writer spent.
        m_bytes.truncate(int(m_at - m_bytes.constData()));
        return std::move(m_bytes);
    }

private:
    // Declared before m_at, because members are initialized in this order and m_at points into
    // this buffer.
    QByteArray m_bytes;
    char* m_at;
};

// Reads little-endian numbers from a bounded buffer; every read says whether it fit.
class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData()))
        , m_left(bytes.size())
    {
    }
    template <typename T> bool get(T& value)
    {
        // A read that does not fit changes neither the value nor the position.
        if (m_left < qint64(sizeof(T)))
            return false;
        value = qFromLittleEndian<T>(m_data);
        m_data += sizeof(T);
        m_left -= sizeof(T);
        return true;
    }
    bool get_flag(bool& flag)
    {
        uint8_t byte = 0;
        if (!get(byte))
            return false;
        flag = byte != 0;
        return true;
    }
    qint64 left() const { return m_left; }

private:
    const uchar* m_data;
    qint64 m_left;
};

// An infinity or NaN counts as a failed read even though its bytes are consumed; decode_with stops
// there, so the position no longer matters.
template <typename T> bool get_finite(Reader& reader, T& value)
{
    return reader.get(value) && std::isfinite(value);
}

template <typename Sample>
QByteArray encode_with(const QVector<Sample>& samples, int max_sample_bytes,
                       void (*put_sample)(Writer&, const Sample&))
{
    Writer writer(8 + samples.size() * max_sample_bytes);
    writer.put<int32_t>(k_version);
    writer.put<int32_t>(samples.size());
    for (const Sample& sample : samples)
        put_sample(writer, sample);
    return writer.take();
}

// Reads the header, then samples one by one into a working sample that keeps the
// blocks of earlier samples, appending each complete one.
template <typename Sample>
ReadStatus decode_with(const QByteArray& bytes, QVector<Sample>* samples, uint32_t marker, int least_sample_bytes,
                       bool (*get_sample)(Reader&, Sample&))
{
    samples->clear();
    Reader reader(bytes);
    int32_t version = 0;
    int32_t count = 0;
    // Fewer than four bytes, an empty array included, count as a file without samples.
    if (!reader.get(version))
        return ReadStatus::ok;
    if (version != k_version)
        return ReadStatus::other_version;
    if (!reader.get(count) || count <= 0)
        return ReadStatus::ok;
    // The count is only a claim, so the bytes left limit it: a count of 1000000 with 120 bytes
    // left and at least 12 per sample reserves room for 10.
    samples->reserve(int(std::min<qint64>(count, reader.left() / least_sample_bytes)));
    Sample working;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t read_marker = 0;
        if (!reader.get(read_marker) || read_marker != marker)
            break;
        // A sample cut short ends the reading, so the working sample may be left half
        // filled: it is not used again.
        if (!reader.get(working.time) || !get_sample(reader, working))
            break;
        // Fields of an absent block still hold an earlier sample's values here, so they mean
        // something only when their valid flag is set.
        samples->append(working);
    }
    // Reading that stopped early also ends here, so the status does not tell a shortened list from
    // a full one.
    return ReadStatus::ok;
}

// An absent block costs only its flag byte. The type named in each put fixes the stored width,
// whatever the field's own type.
void put_tension(Writer& w, const KoTensionSample& s)
{
    w.put<uint32_t>(k_tension_marker);
    w.put<int32_t>(s.time);
    w.put_flag(s.tension.valid);
    if (s.tension.valid) {
        w.put<float>(s.tension.r_block_speed);
        w.put<float>(s.tension.l_block_speed);
        w.put<int32_t>(s.tension.r_tension);
        w.put<int32_t>(s.tension.l_tension);
        w.put<int16_t>(s.tension.r_length);
        w.put<int16_t>(s.tension.l_length);
    }
    w.put_flag(s.position.valid);
    if (s.position.valid) {
        w.put<double>(s.position.latitude);
        w.put<double>(s.position.longitude);
    }
    w.put_flag(s.speed.valid);
    if (s.speed.valid)
        w.put<float>(s.speed.speed);
    w.put_flag(s.course.valid);
    if (s.course.valid)
        w.put<float>(s.course.course);
}

// The sample's receive times are not stored: a sample read back has them zero.
bool get_tension(Reader& r, KoTensionSample& s)
{
    s.tension.time = s.position.time = s.speed.time = s.course.time = 0;
    if (!r.get_flag(s.tension.valid))
        return false;
    // The && chain runs left to right, which keeps the reads in the order put_tension wrote them,
    // and stops at the first failure.
    if (s.tension.valid
        && !(get_finite(r, s.tension.r_block_speed) && get_finite(r, s.tension.l_block_speed)
             && r.get(s.tension.r_tension) && r.get(s.tension.l_tension) && r.get(s.tension.r_length)
             && r.get(s.tension.l_length)))
        return false;
    if (!r.get_flag(s.position.valid))
        return false;
    if (s.position.valid && !(get_finite(r, s.position.latitude) && get_finite(r, s.position.longitude)))
        return false;
    if (!r.get_flag(s.speed.valid) || (s.speed.valid && !get_finite(r, s.speed.speed)))
        return false;
    if (!r.get_flag(s.course.valid) || (s.course.valid && !get_finite(r, s.course.course)))
        return false;
    return true;
}

void put_trawl(Writer& w, const KoTrawlSample& s)
{
    w.put<uint32_t>(k_trawl_marker);
    w.put<int32_t>(s.time);
    w.put_flag(s.valid);
    if (s.valid) {
        w.put<float>(s.headrope_depth);
        w.put<float>(s.opening);
        w.put<float>(s.hor_opening);
        w.put<float>(s.port_door_depth);
        w.put<float>(s.starboard_door_depth);
    }
}

bool get_trawl(Reader& r, KoTrawlSample& s)
{
    s.receive_time = 0;
    if (!r.get_flag(s.valid))
        return false;
    return !s.valid
        || (get_finite(r, s.headrope_depth) && get_finite(r, s.opening) && get_finite(r, s.hor_opening)
            && get_finite(r, s.port_door_depth) && get_finite(r, s.starboard_door_depth));
}

void put_depth(Writer& w, const KoDepthSample& s)
{
    w.put<uint32_t>(k_depth_marker);
    w.put<int32_t>(s.time);
    w.put_flag(s.valid);
    if (s.valid)
        w.put<float>(s.depth);
}

bool get_depth(Reader& r, KoDepthSample& s)
{
    s.receive_time = 0;
    if (!r.get_flag(s.valid))
        return false;
    return !s.valid || get_finite(r, s.depth);
}

} // namespace

QByteArray encode_tension(const QVector<KoTensionSample>& samples)
{
    // Largest sample: marker 4, time 4, four flags 4, tension block 20, position 16, speed 4 and
    // course 4 make 56.
    return encode_with(samples, 56, &put_tension);
}

QByteArray encode_trawl(const QVector<KoTrawlSample>& samples)
{
    // Marker, time and flag take 9 bytes and five floats 20, which makes 29.
    return encode_with(samples, 29, &put_trawl);
}

QByteArray encode_depth(const QVector<KoDepthSample>& samples)
{
    return encode_with(samples, 13, &put_depth);
}

ReadStatus decode_tension(const QByteArray& bytes, QVector<KoTensionSample>* samples)
{
    // Smallest sample: marker 4, time 4 and four cleared flags make 12. A larger figure here would
    // reserve too little, not lose samples.
    return decode_with(bytes, samples, k_tension_marker, 12, &get_tension);
}

ReadStatus decode_trawl(const QByteArray& bytes, QVector<KoTrawlSample>* samples)
{
    return decode_with(bytes, samples, k_trawl_marker, 9, &get_trawl);
}

ReadStatus decode_depth(const QByteArray& bytes, QVector<KoDepthSample>* samples)
{
    return decode_with(bytes, samples, k_depth_marker, 9, &get_depth);
}

} // namespace data_file_codec
