#pragma once
// The demonstration simulator: four times a second every instrument but the echo sounder
// reports a value that wanders towards a random target, so that the screens can be shown
// and tried without a vessel. GUI thread only.

#include "demo/demo_random.h"
#include "records/measurement_records.h"

#include <QObject>
#include <QTimer>

#include <cstdint>

class DemoModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
public:
    static constexpr int step_interval_msec = 250;

    DemoModel();

    bool started() const { return m_started; }

    // Seeds the generator from the current time in whole seconds, resets the position
    // and the door values and starts the simulation timer.
    void start();
    // The same with a given seed, so that a run can be repeated.
    void start_with_seed(uint32_t seed);
    void stop();

signals:
    void sg_tensor_packet(KoDataTensionStruct _m_tension_data);
    // The same readings again: the demonstration has no filter window.
    void sg_tension_reading(KoDataTensionStruct reading);
    void sg_position_packet(KoPositionDataNmeaStruct _m_pos_data);
    void sg_speed_packet(KoSpeedDataNmeaStruct _m_data);
    void sg_course_packet(KoCourseDataNmeaStruct _m_data);
    void sg_tw_up_packet(KoTwSurfaceHeadDataNmeaStruct _m_data);
    void sg_tw_depth_packet(KoTWDepthDataNmeaStruct _m_data);
    void sg_tw_reveal_packet(KoTWRevealDataNmeaStruct _m_data);
    void sg_tw_hor_reveal_packet(KoTWHorRevealDataNmeaStruct _m_data);
    void sg_tw_sensor_depth_packet(KoTWSensorDepthDataNmeaStruct _m_data);
    void startedChanged();

public slots:
    void sl_simulate_step();

private:
    void step_port_tension();
    void step_starboard_tension();
    bool step_tension(int32_t& current, int32_t target);
    void draw_tension_targets();
    void step_length();
    void draw_length_target();
    void step_position();
    void step_vessel();
    void step_trawl();
    void emit_packets();

    template <typename T>
    void move_fixed(T& current, T& target, T step, T (DemoModel::*new_target)());
    template <typename T>
    void move_random(T& current, T& target, int scale, int divisor, T (DemoModel::*new_target)());

    double longitude_target();
    double latitude_target();
    float speed_target();
    float course_target();
    float headrope_target();
    float bottom_distance_target();
    float opening_target();
    float horizontal_opening_target();
    float door_depth_target();

    DemoRandom m_random;
    KoDataTensionStruct m_tension;
    KoDataTensionStruct m_tension_target;
    QTimer m_timer;
    float m_length = 0;
    float m_length_rate = 0;
    float m_length_difference = 0;
    KoPositionDataNmeaStruct m_position;
    KoPositionDataNmeaStruct m_position_target;
    KoSpeedDataNmeaStruct m_speed;
    KoSpeedDataNmeaStruct m_speed_target;
    KoCourseDataNmeaStruct m_course;
    KoCourseDataNmeaStruct m_course_target;
    KoTwSurfaceHeadDataNmeaStruct m_headrope;
    KoTwSurfaceHeadDataNmeaStruct m_headrope_target;
    KoTWDepthDataNmeaStruct m_bottom_distance;
    KoTWDepthDataNmeaStruct m_bottom_distance_target;
    KoTWRevealDataNmeaStruct m_opening;
    KoTWRevealDataNmeaStruct m_opening_target;
    KoTWHorRevealDataNmeaStruct m_horizontal_opening;
    KoTWHorRevealDataNmeaStruct m_horizontal_opening_target;
    KoTWSensorDepthDataNmeaStruct m_door_depth;
    KoTWSensorDepthDataNmeaStruct m_door_depth_target;
    bool m_started = false;
};
