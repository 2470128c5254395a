/*
 * Turns tension samples and marker requests into lines of the tow log and keeps the same tows and
 * markers in m_contents, from which the lists for QML are built. The constructor fills m_contents
 * from the log and prepares the detector from it. From then on each sample with valid tension goes
 * through m_detector, whose answer (started, ended or none) selects the lines to append. The
 * results of appends and timed retries pass through written(), which turns the retry timer on and
 * off.
 */
#include "data/ko_tow_book.h"

#include "data/nmea_degrees.h"
#include "settings/ko_settings.h"
#include "settings/settings_keys.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QVariantMap>
#include <QtDebug>

#include <algorithm>

namespace {

// Counts on from the highest number found, not from the number of tows, so a gap cannot lead to a
// number being used twice: tows 1, 2 and 5 give 6, an empty log gives 1.
int next_tow_number(const KoTowLogContents& contents)
{
    int highest = 0;
    for (const KoTow& tow : contents.tows)
        highest = std::max(highest, tow.number);
    return highest + 1;
}

// The floating-point divisor keeps the fraction: 1500 kg gives 1.5, where an integer division
// would give 1.
double tonnes(int kilograms)
{
    return kilograms / 1000.0;
}

} // namespace

// The members are initialized in the order the class declares them: m_contents needs the path from
// m_log, and m_detector needs the tows in m_contents. Reordering the declarations would read
// members that are not constructed yet.
KoTowBook::KoTowBook(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_log(folder + QLatin1Char('/') + KoTowLog::file_name())
    , m_contents(KoTowLog::read(m_log.path()))
    , m_detector(next_tow_number(m_contents))
    , m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
    m_retry.setInterval(k_retry_ms);
    connect(&m_retry, &QTimer::timeout, this, &KoTowBook::retry);
    if (m_contents.skipped_lines > 0) {
        qWarning().noquote() << QStringLiteral("KoTowBook: В журнале тралений пропущено строк: %1")
                                    .arg(m_contents.skipped_lines);
    }
    // Only the newest tow can still be going on; an older one left open was cut off by a
    // crash and a later tow has begun since.
    if (!m_contents.tows.isEmpty() && m_contents.tows.last().open) {
        const KoTow& open_tow = m_contents.tows.last();
        m_detector.resume(open_tow);
        // The progress baseline continues from what the log already holds, so the next progress
        // line is timed from the last recorded second.
        m_last_progress_time = open_tow.last_time;
        m_progress_port_max = open_tow.port_max_kg;
        m_progress_starboard_max = open_tow.starboard_max_kg;
    }
}

KoTowBook::~KoTowBook()
{
    if (m_log.pending_lines() == 0)
        return;
    const QString error = m_log.write_pending();
    if (!error.isEmpty())
        qCritical().noquote() << QStringLiteral("KoTowBook: Журнал тралений не дописан, потеряно строк: %1 (%2)")
                                     .arg(m_log.pending_lines())
                                     .arg(error);
}

void KoTowBook::set_clock(Clock clock)
{
    m_clock = std::move(clock);
}

int KoTowBook::length_setting()
{
    bool ok = false;
    const int length = settings_value(settings_key::tow_length_m).toInt(&ok);
    // Zero is accepted as a length; a negative one falls back to the default like a missing one.
    return ok && length >= 0 ? length : k_default_length_m;
}

// An empty error means success and ends the failure streak; any other text starts or continues it.
// The name in what only serves the log message.
void KoTowBook::written(const QString& error, const char* what)
{
    if (error.isEmpty()) {
        if (m_failing)
            qWarning().noquote() << QStringLiteral("KoTowBook: Журнал тралений снова записывается, ожидавшие строки дописаны");
        m_failing = false;
        m_retry.stop();
        return;
    }
    // Once a streak: the retries would repeat it every few seconds.
    if (!m_failing)
        qCritical().noquote() << QStringLiteral("KoTowBook: Не удалось записать в журнал тралений (%1): %2; строки ждут записи в памяти")
                                     .arg(QLatin1String(what), error);
    m_failing = true;
    // Starting a running QTimer begins its interval anew, so refusals arriving faster than the
    // interval would keep putting the retry off.
    if (!m_retry.isActive())
        m_retry.start();
    emit sg_tow_log_not_saved(error);
}

void KoTowBook::retry()
{
    written(m_log.write_pending(), "retry");
}

// Matches by tow number and appends when the number is new, so a tow that goes on is updated in
// place.
void KoTowBook::replace_tow(const KoTow& tow)
{
    for (KoTow& known : m_contents.tows) {
        if (known.number == tow.number) {
            known = tow;
            return;
        }
    }
    m_contents.tows.append(tow);
}

void KoTowBook::sl_tension_sample(const KoTensionSample& sample)
{
    // The position is taken before the tension is checked, so a sample without valid tension can
    // still give a later marker its position.
    if (sample.position.valid) {
        KoTowPosition position;
        if (nmea_degrees::position_of(sample.position.latitude, sample.position.longitude, &position)) {
            m_last_position = position;
            m_last_position_time = sample.time;
        }
    }
    if (!sample.tension.valid)
        return;
    KoTowReading reading;
    reading.time = sample.time;
    reading.port_length_m = sample.tension.l_length;
    reading.starboard_length_m = sample.tension.r_length;
    reading.port_tension_kg = sample.tension.l_tension;
    reading.starboard_tension_kg = sample.tension.r_tension;
    // Only a position from this same sample goes into the reading; an older one is left out.
    if (m_last_position_time == sample.time)
        reading.position = m_last_position;

    // The length is read from the settings for each sample, so a changed setting counts from the
    // next one.
    const KoTowDetector::Change change = m_detector.add(reading, length_setting());
    const KoTow& tow = m_detector.tow();
    switch (change) {
    case KoTowDetector::Change::started:
        written(m_log.append_tow_start(tow), "tow_start");
        // The maxima of the minute before the start was confirmed.
        written(m_log.append_tow_progress(tow), "tow_progress");
        m_last_progress_time = tow.last_time;
        m_progress_port_max = tow.port_max_kg;
        m_progress_starboard_max = tow.starboard_max_kg;
        replace_tow(tow);
        emit towsChanged();
        return;
    case KoTowDetector::Change::ended:
        written(m_log.append_tow_end(tow), "tow_end");
        replace_tow(tow);
        emit towsChanged();
        return;
    case KoTowDetector::Change::none:
        break;
    }
    if (!m_detector.in_tow())
        return;
    const qint64 since = tow.last_time - m_last_progress_time;
    // Compared with the maxima last written, not with the previous sample, so a rise stays noticed
    // until a progress line carries it.
    const bool maxima_rose = tow.port_max_kg != m_progress_port_max || tow.starboard_max_kg != m_progress_starboard_max;
    // A rise 20 s after the last line waits until 60 s have passed; with unchanged maxima the next
    // line comes at 600 s.
    if (since >= 10 * k_progress_seconds || (since >= k_progress_seconds && maxima_rose)) {
        written(m_log.append_tow_progress(tow), "tow_progress");
        m_last_progress_time = tow.last_time;
        m_progress_port_max = tow.port_max_kg;
        m_progress_starboard_max = tow.starboard_max_kg;
    }
    replace_tow(tow);
    // Both values were computed before the baseline moved, so a sample that has just written
    // progress still notifies the screens.
    if (maxima_rose || since >= k_progress_seconds)
        emit towsChanged();
}

bool KoTowBook::add_marker(int kind, const QString& text)
{
    // Shot and Note serve as the bounds of the valid range; a kind with a value outside them would
    // be refused here.
    if (kind < int(KoMarkerKind::Shot) || kind > int(KoMarkerKind::Note))
        return false;
    KoTowMarker marker;
    marker.time = m_clock();
    marker.kind = KoMarkerKind(kind);
    marker.text = text.trimmed().left(KoTowLog::k_max_text_chars);
    // The age must lie between 0 and 10 s: with a position from second 100, a marker at 110 gets
    // it, while markers at 111 and at 99 stay without one.
    if (m_last_position_time >= 0 && marker.time - m_last_position_time <= k_position_age_seconds
        && marker.time >= m_last_position_time)
        marker.position = m_last_position;
    written(m_log.append_marker(marker), "marker");
    m_contents.markers.append(marker);
    emit markersChanged();
    return true;
}

QString KoTowBook::kind_name(int kind) const
{
    switch (MarkerKind(kind)) {
    case Shot:
        return tr("Shot");
    case OnBottom:
        return tr("On bottom");
    case Haul:
        return tr("Haul");
    case Catch:
        return tr("Catch");
    case Note:
        return tr("Note");
    }
    // A value that matches no kind gets an empty name.
    return QString();
}

QVariantList KoTowBook::tows() const
{
    QVariantList list;
    for (const KoTow& tow : m_contents.tows) {
        QVariantMap entry;
        entry.insert(QStringLiteral("number"), tow.number);
        // Times are passed as double, the number type of JavaScript, which holds whole seconds
        // exactly up to 2^53.
        entry.insert(QStringLiteral("start"), double(tow.start));
        entry.insert(QStringLiteral("end"), double(tow.open ? tow.last_time : tow.end));
        entry.insert(QStringLiteral("duration"), double(tow.duration()));
        entry.insert(QStringLiteral("port_max_t"), tonnes(tow.port_max_kg));
        entry.insert(QStringLiteral("starboard_max_t"), tonnes(tow.starboard_max_kg));
        entry.insert(QStringLiteral("open"), tow.open);
        list.append(entry);
    }
    return list;
}

QVariantList KoTowBook::markers() const
{
    QVariantList list;
    for (const KoTowMarker& marker : m_contents.markers) {
        QVariantMap entry;
        entry.insert(QStringLiteral("time"), double(marker.time));
        entry.insert(QStringLiteral("kind"), int(marker.kind));
        entry.insert(QStringLiteral("text"), marker.text);
        list.append(entry);
    }
    return list;
}
