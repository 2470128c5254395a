#pragma once
// Stand-ins for the objects the main window and the main screen read: a hub whose shown
// and live values differ, a tension meter, the serial model and the demonstration model.
// GUI thread only.

#include "tension/tension_watch.h"
#include "tests/ui/fake_alarm_sound.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QVariantMap>

class FakeTensionDevice : public QObject {
    Q_OBJECT
    using QObject::QObject;
    Q_PROPERTY(bool connected MEMBER connected NOTIFY connectedChanged)
    Q_PROPERTY(int zero_length_requests MEMBER zero_length_requests)
public:
    bool connected = true;
    int zero_length_requests = 0;
signals:
    void connectedChanged();
    void sg_error(QString _str_error);
    void sg_clear_min_len_alarm();
public slots:
    void sl_send_req_zero_len() { ++zero_length_requests; }
    void set_connected(bool on)
    {
        connected = on;
        emit connectedChanged();
    }
    void raise_error(const QString& text) { emit sg_error(text); }
};

class FakeSerialModel : public QObject {
    Q_OBJECT
public:
    // A child, as in the program, so that QML never takes it over.
    FakeTensionDevice* device = new FakeTensionDevice(this);
public slots:
    QObject* get_tension_device() { return device; }
};

class FakeDemoModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool started MEMBER started NOTIFY startedChanged)
public:
    bool started = false;
signals:
    void startedChanged();
public slots:
    void set_started(bool on)
    {
        started = on;
        emit startedChanged();
    }
};

// The hub: `shown` holds what the getters return, `live` what the live getters return;
// they differ while the cursor is in the past or a recording plays.
class FakeDataSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool play_mode MEMBER play_mode NOTIFY playModeChanged)
    Q_PROPERTY(bool live_shown MEMBER live_shown NOTIFY liveShownChanged)
    Q_PROPERTY(bool valid_tension MEMBER tension_valid NOTIFY sg_new_tension_data)
    Q_PROPERTY(bool lengths_known MEMBER lengths_known NOTIFY sg_new_tension_data)
    Q_PROPERTY(bool valid_pos MEMBER valid NOTIFY validityChanged)
    Q_PROPERTY(bool pos_show MEMBER show NOTIFY validityChanged)
    Q_PROPERTY(QString latitude MEMBER latitude NOTIFY validityChanged)
    Q_PROPERTY(QString longitude MEMBER longitude NOTIFY validityChanged)
    Q_PROPERTY(bool valid_speed MEMBER valid NOTIFY validityChanged)
    Q_PROPERTY(bool speed_show MEMBER show NOTIFY validityChanged)
    Q_PROPERTY(QString speed MEMBER speed NOTIFY validityChanged)
    Q_PROPERTY(float ship_speed MEMBER ship_speed NOTIFY validityChanged)
    Q_PROPERTY(bool valid_course MEMBER valid NOTIFY validityChanged)
    Q_PROPERTY(bool course_show MEMBER show NOTIFY validityChanged)
    Q_PROPERTY(QString course MEMBER course NOTIFY validityChanged)
    Q_PROPERTY(bool valid_trawl_hor_reveal MEMBER valid NOTIFY validityChanged)
    Q_PROPERTY(bool show_hor_reveal MEMBER show NOTIFY validityChanged)
    Q_PROPERTY(bool valid_trawl_port_sensor_depth MEMBER valid NOTIFY validityChanged)
    Q_PROPERTY(bool show_port_sensor_depth MEMBER show NOTIFY validityChanged)
    Q_PROPERTY(bool valid_trawl_starboard_sensor_depth MEMBER valid NOTIFY validityChanged)
    Q_PROPERTY(bool show_starboard_sensor_depth MEMBER show NOTIFY validityChanged)
    Q_PROPERTY(bool valid_trawl_up_rope MEMBER valid NOTIFY validityChanged)
    Q_PROPERTY(bool show_up_rope MEMBER show NOTIFY validityChanged)
    Q_PROPERTY(bool valid_trawl_reveal MEMBER valid NOTIFY validityChanged)
    Q_PROPERTY(int currentSecondShow MEMBER current_second NOTIFY graphUpdate)
    Q_PROPERTY(bool new_chart_data MEMBER new_chart_data NOTIFY graphUpdate)
    Q_PROPERTY(QVariantMap shown MEMBER shown)
    Q_PROPERTY(QVariantMap live MEMBER live)
    Q_PROPERTY(bool near_bottom MEMBER near_bottom)
    Q_PROPERTY(int pause_count MEMBER pause_count)
    Q_PROPERTY(QVariantList saves MEMBER saves)
public:
    bool play_mode = false;
    bool live_shown = true;
    bool tension_valid = true;
    bool lengths_known = true;
    bool valid = true;
    bool show = true;
    QString latitude = QStringLiteral("54°43.123N");
    QString longitude = QStringLiteral("020°30.456E");
    QString speed = QStringLiteral("3.5 kn");
    float ship_speed = 3.5f;
    QString course = QStringLiteral("123.4 °");
    int current_second = 1600000000;
    bool new_chart_data = true;
    QVariantMap shown;
    QVariantMap live;
    bool near_bottom = false;
    int pause_count = 0;
    QVariantList saves;
    QObject* marker_cursor = nullptr;

signals:
    void graphUpdate();
    void sg_new_tension_data();
    void sg_new_trawl_data();
    void playModeChanged();
    void liveShownChanged();
    void validityChanged();
    void sg_recording_not_saved(QString _error);

public slots:
    float get_l_tension() const { return shown.value("l_tension").toFloat(); }
    float get_r_tension() const { return shown.value("r_tension").toFloat(); }
    float get_l_length() const { return shown.value("l_length").toFloat(); }
    float get_r_length() const { return shown.value("r_length").toFloat(); }
    float get_l_block_speed() const { return shown.value("l_block_speed").toFloat(); }
    float get_r_block_speed() const { return shown.value("r_block_speed").toFloat(); }
    float get_trawl_hor_reveal() const { return shown.value("hor_reveal").toFloat(); }
    float get_trawl_port_sensor_depth() const { return shown.value("port_door").toFloat(); }
    float get_trawl_starboard_sensor_depth() const { return shown.value("starboard_door").toFloat(); }
    float get_trawl_up_rope() const { return shown.value("headrope").toFloat(); }
    float get_trawl_reveal() const { return shown.value("opening").toFloat(); }
    float get_live_l_tension() const { return live.value("l_tension").toFloat(); }
    float get_live_r_tension() const { return live.value("r_tension").toFloat(); }
    float get_live_l_length() const { return live.value("l_length").toFloat(); }
    float get_live_r_length() const { return live.value("r_length").toFloat(); }
    bool is_warning_trawl_depth() const { return near_bottom; }
    void pause_update() { ++pause_count; }
    void set_connect_marker_pos(QObject* cursor) { marker_cursor = cursor; }
    void enable_save(bool on) { saves.append(on); }

    void set_mode(bool playing, bool shows_live)
    {
        play_mode = playing;
        live_shown = shows_live;
        emit playModeChanged();
        emit liveShownChanged();
    }
    void set_validity(bool is_valid, bool is_shown)
    {
        valid = is_valid;
        show = is_shown;
        emit validityChanged();
    }
    void new_tension() { emit sg_new_tension_data(); }
    void set_tension_valid(bool is_valid)
    {
        tension_valid = is_valid;
        emit sg_new_tension_data();
    }
    void new_trawl() { emit sg_new_trawl_data(); }
    void chart_update() { emit graphUpdate(); }
};

class AlarmModel;

// The sources of the alarm model as the QML tests drive them: conditions raised and
// ended by hand, and everything back to normal between tests.
class AlarmSources : public QObject {
    Q_OBJECT
public:
    explicit AlarmSources(AlarmModel* model) : m_model(model) {}
public slots:
    void set_condition(int number, bool holds, double value);
    void all_normal();
private:
    AlarmModel* m_model;
};

// The alarm sounds as the QML tests see them: how often each kind was asked to play,
// and a folder with the six sound files, of which a test may take one away.
class AlarmSoundCounter : public QObject {
    Q_OBJECT
public:
    AlarmSoundCounter()
    {
        for (int n = 1; n <= 6; ++n)
            restore(QStringLiteral("alarm%1.wav").arg(n));
    }
    QUrl folder_url() const { return QUrl::fromLocalFile(folder.path() + QLatin1Char('/')); }

    FakeAlarmSound sound;
    QTemporaryDir folder;
public slots:
    bool remove(const QString& name) { return QFile::remove(folder.filePath(name)); }
    bool restore(const QString& name)
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly);
    }
    int plays(int kind) const { return sound.plays[static_cast<size_t>(kind)]; }
    int total() const { return sound.total_plays(); }
    void finish_all() { sound.finish_all(); }
    void reset()
    {
        sound.plays.fill(0);
        sound.playing.fill(false);
        sound.played.clear();
    }
};

// The real tension watch on a clock of its own, fed one reading a second by the tests.
class TensionFeed : public QObject {
    Q_OBJECT
public:
    // A minute of validity: the tests look at the trend long after the last reading.
    TensionWatch watch{60000};
    TensionFeed()
    {
        watch.set_clock([this] { return m_now; });
    }
public slots:
    // Readings for `seconds`, each warp changing by its rate in tonnes per second.
    void feed(double port_rate, double starboard_rate, int seconds)
    {
        for (int s = 0; s < seconds; ++s) {
            m_port += port_rate;
            m_starboard += starboard_rate;
            KoDataTensionStruct reading{};
            reading.l_tension = int32_t(m_port * 1000);
            reading.r_tension = int32_t(m_starboard * 1000);
            reading.l_length = reading.r_length = 800;
            watch.sl_tension_reading(reading);
            m_now += 1000;
        }
    }

private:
    qint64 m_now = 0;
    double m_port = 3.0;
    double m_starboard = 3.0;
};
