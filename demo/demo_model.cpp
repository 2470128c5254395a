/*
 * Moves a set of simulated readings one step per timer tick and sends them out as packets. start()
 * picks a seed and hands over to start_with_seed(), which sets the starting values and runs the
 * timer behind sl_simulate_step(). That step updates tensions, lengths, position, vessel and trawl
 * values in turn and emits them last, so a tick's packets belong together. The readings walk
 * towards targets that are drawn anew on arrival. All draws come from one generator, so the order
 * of the steps, and of the draws inside them, decides which values a seed gives.
 */
#include "demo/demo_model.h"

#include <QDateTime>

namespace {

// Where every demonstration starts: 55.755831 N, 37.617673 E in degrees x 100 + minutes.
constexpr double start_latitude = 5545.3499;
constexpr double start_longitude = 3737.0604;
constexpr float start_horizontal_opening = 4.0f;
constexpr float start_door_depth = 10.0f;
// The starboard door always runs this much deeper than the port door.
constexpr float starboard_door_offset = 10.0f;
// Metres paid out per step for each knot of block speed.
constexpr float metres_per_knot_step = 0.514f;

}  // namespace

DemoModel::DemoModel()
{
    m_timer.setInterval(step_interval_msec);
    connect(&m_timer, &QTimer::timeout, this, &DemoModel::sl_simulate_step);
}

void DemoModel::start()
{
    start_with_seed(static_cast<uint32_t>(QDateTime::currentSecsSinceEpoch()));
}

void DemoModel::start_with_seed(uint32_t seed)
{
    m_random.seed(seed);
    m_horizontal_opening.value = start_horizontal_opening;
    m_door_depth.value = start_door_depth;
    // Position and target are set equal, so the first step counts as an arrival and draws a fresh
    // target.
    m_position.latitude = m_position_target.latitude = start_latitude;
    m_position.longitude = m_position_target.longitude = start_longitude;
    // QTimer::start() restarts a running timer, so a second start without stop() begins again from
    // these values and does not add a second tick.
    m_timer.start();
    m_started = true;
    emit startedChanged();
}

void DemoModel::stop()
{
    m_timer.stop();
    m_started = false;
    emit startedChanged();
}

void DemoModel::sl_simulate_step()
{
    step_port_tension();
    step_starboard_tension();
    step_length();
    step_position();
    step_vessel();
    step_trawl();
    emit_packets();
}

// The port warp alone decides when both warps get new targets, so the starboard warp can be sent
// elsewhere before it has reached its old one.
void DemoModel::step_port_tension()
{
    if (step_tension(m_tension.l_tension, m_tension_target.l_tension))
        draw_tension_targets();
}

// The starboard warp draws no targets of its own: those of both warps are drawn together
// when the port warp reaches its target.
void DemoModel::step_starboard_tension()
{
    step_tension(m_tension.r_tension, m_tension_target.r_tension);
}

// One step of a warp's tension towards its target; true when the warp stands at its target
// after it (reached now, or there already).
bool DemoModel::step_tension(int32_t& current, int32_t target)
{
    if (current == target)
        return true;
    const int direction = current < target ? 1 : -1;
    const int d = m_random.draw(10);
    // Multiplying by the direction makes the remaining distance positive on either side of the
    // target. From 100 towards 120 with d = 7, 13 remain, so the warp has not arrived.
    if (direction * (target - (current + direction * d)) > 0) {
        // The jitter is 0 to 49 and can outweigh d, so a warp may also move away from its target:
        // d = 7 with jitter 30 and sign -1 takes 100 to 77. It is drawn in its own statement
        // because C++ leaves the order of two calls within one expression open, and the seed's
        // sequence depends on it.
        const int jitter = m_random.draw(50);
        current += direction * (d + jitter * m_random.sign());
        return false;
    }
    current = target;
    return true;
}

void DemoModel::draw_tension_targets()
{
    m_tension_target.l_tension = m_random.draw(2500);
    // The starboard target lies 0 to 199 above the port one, so the two warps stay roughly alike.
    m_tension_target.r_tension = m_tension_target.l_tension + m_random.draw(200);
}

void DemoModel::step_length()
{
    // The walk runs on the float m_length, while the packet carries whole metres. A rate of 1.0
    // moves 0.514 m per step, a fraction that would be cut off each time if the packet's own
    // length were advanced.
    const float target = m_tension_target.l_length;
    if (target != m_length) {
        const float travel = m_length_rate * metres_per_knot_step;
        const float next = target > m_length ? m_length + travel : m_length - travel;
        const bool short_of_target = target > m_length ? target > next : target < next;
        if (short_of_target) {
            m_length = next;
            m_tension.l_length = static_cast<int16_t>(next);
            m_tension.r_length = static_cast<int16_t>(next + m_length_difference);
            return;
        }
        // The last step lands exactly on the target instead of passing it, and the next target is
        // drawn in the same step.
        m_length = target;
    }
    draw_length_target();
}

void DemoModel::draw_length_target()
{
    m_tension_target.l_length = static_cast<int16_t>(m_random.draw(1000));
    // The rate lies between 0.3 and 1.299; the added 0.3 keeps a draw of 0 from stopping the warp
    // for good.
    m_length_rate = static_cast<float>(m_random.draw(1000)) / 1000.0f + 0.3f;
    const float speed = m_tension_target.l_length > m_tension.l_length ? m_length_rate : -m_length_rate;
    m_tension.l_block_speed = m_tension.r_block_speed = speed;
    // The difference between the warps is -19 to 19 m and holds until the next target. As with the
    // jitter, the size is drawn before the sign to fix the order of the draws.
    const int spread = m_random.draw(20);
    m_length_difference = static_cast<float>(spread * m_random.sign());
    m_tension.l_length = static_cast<int16_t>(m_length);
    m_tension.r_length = static_cast<int16_t>(m_length + m_length_difference);
}

void DemoModel::step_position()
{
    move_random(m_position.longitude, m_position_target.longitude, 300, 100000, &DemoModel::longitude_target);
    move_random(m_position.latitude, m_position_target.latitude, 200, 100000, &DemoModel::latitude_target);
}

void DemoModel::step_vessel()
{
    // With four steps a second, 0.025 per step changes the speed by 0.1 per second.
    move_fixed(m_speed.speed, m_speed_target.speed, 0.025f, &DemoModel::speed_target);
    move_random(m_course.course, m_course_target.course, 100, 1000, &DemoModel::course_target);
}

void DemoModel::step_trawl()
{
    move_fixed(m_headrope.value, m_headrope_target.value, 0.05f, &DemoModel::headrope_target);
    move_random(m_bottom_distance.value, m_bottom_distance_target.value, 1000, 1000,
                &DemoModel::bottom_distance_target);
    move_fixed(m_opening.value, m_opening_target.value, 0.025f, &DemoModel::opening_target);
    move_fixed(m_horizontal_opening.value, m_horizontal_opening_target.value, 0.01f,
               &DemoModel::horizontal_opening_target);
    move_fixed(m_door_depth.value, m_door_depth_target.value, 1.1f, &DemoModel::door_depth_target);
}

void DemoModel::emit_packets()
{
    emit sg_tension_reading(m_tension);
    emit sg_tensor_packet(m_tension);
    emit sg_position_packet(m_position);
    emit sg_speed_packet(m_speed);
    emit sg_course_packet(m_course);
    emit sg_tw_up_packet(m_headrope);
    emit sg_tw_depth_packet(m_bottom_distance);
    emit sg_tw_reveal_packet(m_opening);
    emit sg_tw_hor_reveal_packet(m_horizontal_opening);
    emit sg_tw_sensor_depth_packet(m_door_depth);
    // The starboard door is a copy, so the offset does not build up in m_door_depth from tick to
    // tick.
    KoTWSensorDepthDataNmeaStruct starboard_door = m_door_depth;
    starboard_door.value += starboard_door_offset;
    starboard_door.side = 1;
    emit sg_tw_sensor_depth_packet(starboard_door);
}

// Advances by a fixed step while the target is more than one step away, otherwise lands on it and
// draws the next. From 4.0 to 4.06 in steps of 0.025 the values are 4.025, 4.05 and 4.06. Equal
// values count as an arrival.
template <typename T>
void DemoModel::move_fixed(T& current, T& target, T step, T (DemoModel::*new_target)())
{
    if (target > current) {
        if (target > current + step) {
            current += step;
            return;
        }
    } else if (target < current) {
        if (target < current - step) {
            current -= step;
            return;
        }
    }
    current = target;
    target = (this->*new_target)();
}

// As move_fixed, but the step is random: one draw decides whether the target is within
// reach, a second, independent one is the step taken.
template <typename T>
void DemoModel::move_random(T& current, T& target, int scale, int divisor, T (DemoModel::*new_target)())
{
    // Both operands are cast before the division, since an integer division would give 0 for every
    // draw below the divisor. A scale of 100 with a divisor of 1000 yields steps from 0 to 0.099.
    const auto random_step = [&] { return static_cast<T>(m_random.draw(scale)) / static_cast<T>(divisor); };
    if (target > current) {
        if (target > current + random_step()) {
            current += random_step();
            return;
        }
    } else if (target < current) {
        if (target < current - random_step()) {
            current -= random_step();
            return;
        }
    }
    current = target;
    target = (this->*new_target)();
}

double DemoModel::longitude_target()
{
    return 2000.0 + m_random.draw(30000000) / 1000.0;
}

double DemoModel::latitude_target()
{
    return 4000.0 + m_random.draw(20000000) / 1000.0;
}

float DemoModel::speed_target()
{
    // Tenths from 4.0 to 5.9: the draw is made in whole tenths and divided as a float.
    return static_cast<float>(m_random.draw(20)) / 10.0f + 4.0f;
}

float DemoModel::course_target()
{
    return static_cast<float>(m_random.draw(160)) / 10.0f;
}

float DemoModel::headrope_target()
{
    // Whole numbers from 30 to 189; the 30 is added after the modulo and so sets the lowest
    // target.
    return static_cast<float>(m_random.draw(160) + 30);
}

float DemoModel::bottom_distance_target()
{
    return static_cast<float>(m_random.draw(180) + 50);
}

float DemoModel::opening_target()
{
    return static_cast<float>(m_random.draw(30) + 20);
}

float DemoModel::horizontal_opening_target()
{
    return static_cast<float>(m_random.draw(10) + 5);
}

float DemoModel::door_depth_target()
{
    // Whole numbers from 10 to 139, for the port door; the starboard offset is added only when the
    // packets are sent.
    return static_cast<float>(m_random.draw(130) + 10);
}
