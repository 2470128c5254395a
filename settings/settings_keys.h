/*
 * Gives each listed settings key a compile-time constant, so that a mistyped name fails to build
 * instead of reading a key nobody set. key() wraps a string literal in a QLatin1String that points
 * at it without copying, and the constants are handed to the store's accessors, as in
 * settings_value(settings_key::path_save). The text of a key is also its name in settings.json and
 * its property name in QML, so changing a literal cuts the link to values already saved and to the
 * bindings. Keys the store holds outside its tables have no constant here.
 */
#pragma once
// The names of the settings keys, one constant for each key of the store's tables: a
// reader that names a key through these cannot misspell it into a silent default.
// Constants only, usable on any thread.

#include <QLatin1String>

#include <cstddef>

namespace settings_key {

// A key name from its literal, its length known at compile time.
template <std::size_t N>
constexpr QLatin1String key(const char (&name)[N])
{
    // N counts the terminating zero, so "theme" arrives with N = 6 and gives a length of 5. The
    // view keeps only the pointer, so the argument has to be a literal or another array that lives
    // as long as the program. Each byte is read as one Latin-1 character, so key names should stay
    // plain ASCII.
    return QLatin1String(name, static_cast<int>(N - 1));
}

// window (kept by a factory reset)
inline constexpr QLatin1String frameless = key("frameless");
inline constexpr QLatin1String fullscreen = key("fullscreen");
inline constexpr QLatin1String x = key("x");
inline constexpr QLatin1String y = key("y");
// Names this common clash easily with members and locals, so qualify them as settings_key::width
// rather than importing the whole namespace.
inline constexpr QLatin1String width = key("width");
inline constexpr QLatin1String height = key("height");
// appearance
inline constexpr QLatin1String theme = key("theme");
inline constexpr QLatin1String language = key("language");
inline constexpr QLatin1String enabled_visual_effects = key("enabled_visual_effects");
// The prefix is enable_ here but enabled_ in the key above; the store matches the exact text, so
// neither may be adjusted to fit the other.
inline constexpr QLatin1String enable_background_texture = key("enable_background_texture");
inline constexpr QLatin1String duration_animation_msec = key("duration_animation_msec");
inline constexpr QLatin1String show_demo_word = key("show_demo_word");
inline constexpr QLatin1String change_board = key("change_board");
// main screen and charts
inline constexpr QLatin1String bar_max_range = key("bar_max_range");
inline constexpr QLatin1String graph_main = key("graph_main");
inline constexpr QLatin1String graph_diff = key("graph_diff");
inline constexpr QLatin1String tension_graph = key("tension_graph");
inline constexpr QLatin1String trawl_graph = key("trawl_graph");
inline constexpr QLatin1String saved_scale = key("saved_scale");
inline constexpr QLatin1String auto_mode_graph = key("auto_mode_graph");
inline constexpr QLatin1String range_diff_len = key("range_diff_len");
inline constexpr QLatin1String trawl_reveal_port_manual_value = key("trawl_reveal_port_manual_value");
inline constexpr QLatin1String manual_speed = key("manual_speed");
// tension meter
inline constexpr QLatin1String tension_port = key("tension_port");
inline constexpr QLatin1String tension_interval = key("tension_interval");
inline constexpr QLatin1String tension_filter_pings = key("tension_filter_pings");
// The keys ending in _l and _r come in pairs that differ in one letter. Swapping them compiles and
// reads a valid key, so check both sides whenever one is edited.
inline constexpr QLatin1String kf_tension_l = key("kf_tension_l");
inline constexpr QLatin1String kf_tension_r = key("kf_tension_r");
inline constexpr QLatin1String kf_length_l = key("kf_length_l");
inline constexpr QLatin1String kf_length_r = key("kf_length_r");
inline constexpr QLatin1String tara_l = key("tara_l");
inline constexpr QLatin1String tara_r = key("tara_r");
inline constexpr QLatin1String use_vendel = key("use_vendel");
inline constexpr QLatin1String wire_vice_versa = key("wire_vice_versa");
inline constexpr QLatin1String kf_speed_correction = key("kf_speed_correction");
// check values of the meter's command frames, twenty hexadecimal digits each
inline constexpr QLatin1String tension_check_250 = key("tension_check_250");
// Twenty hexadecimal digits spell ten bytes. These constants differ only in their ending, and the
// compiler cannot tell when the wrong one is picked.
inline constexpr QLatin1String tension_check_500 = key("tension_check_500");
inline constexpr QLatin1String tension_check_750 = key("tension_check_750");
inline constexpr QLatin1String tension_check_1000 = key("tension_check_1000");
inline constexpr QLatin1String tension_check_rst_len = key("tension_check_rst_len");
// alarms
inline constexpr QLatin1String hookup_alarm = key("hookup_alarm");
// The hookup keys stand outside the naming scheme of the alarms that follow: there is no
// hookup_alarm_val or hookup_alarm_snd.
inline constexpr QLatin1String hookup_sensitivity = key("hookup_sensitivity");
inline constexpr QLatin1String sound_alarm = key("sound_alarm");
// From here to trawl_bottom_alarm each alarm has three keys: the bare name, the same name with
// _val and the same name with _snd. An alarm added to this group needs all three to fit the
// scheme.
inline constexpr QLatin1String max_tension_alarm = key("max_tension_alarm");
inline constexpr QLatin1String max_tension_alarm_val = key("max_tension_alarm_val");
inline constexpr QLatin1String max_tension_alarm_snd = key("max_tension_alarm_snd");
inline constexpr QLatin1String diff_tension_alarm = key("diff_tension_alarm");
inline constexpr QLatin1String diff_tension_alarm_val = key("diff_tension_alarm_val");
inline constexpr QLatin1String diff_tension_alarm_snd = key("diff_tension_alarm_snd");
inline constexpr QLatin1String max_length_alarm = key("max_length_alarm");
inline constexpr QLatin1String max_length_alarm_val = key("max_length_alarm_val");
inline constexpr QLatin1String max_length_alarm_snd = key("max_length_alarm_snd");
inline constexpr QLatin1String min_length_alarm = key("min_length_alarm");
inline constexpr QLatin1String min_length_alarm_val = key("min_length_alarm_val");
inline constexpr QLatin1String min_length_alarm_snd = key("min_length_alarm_snd");
inline constexpr QLatin1String diff_length_alarm = key("diff_length_alarm");
inline constexpr QLatin1String diff_length_alarm_val = key("diff_length_alarm_val");
inline constexpr QLatin1String diff_length_alarm_snd = key("diff_length_alarm_snd");
inline constexpr QLatin1String trawl_bottom_alarm = key("trawl_bottom_alarm");
inline constexpr QLatin1String trawl_bottom_alarm_val = key("trawl_bottom_alarm_val");
inline constexpr QLatin1String trawl_bottom_alarm_snd = key("trawl_bottom_alarm_snd");
// sensor-loss warnings
inline constexpr QLatin1String tension_lost_alarm = key("tension_lost_alarm");
// The loss warnings have a single key each, without the _val and _snd companions of the alarms
// above.
inline constexpr QLatin1String position_lost_alarm = key("position_lost_alarm");
inline constexpr QLatin1String speed_lost_alarm = key("speed_lost_alarm");
inline constexpr QLatin1String depth_lost_alarm = key("depth_lost_alarm");
inline constexpr QLatin1String trawl_lost_alarm = key("trawl_lost_alarm");
// NMEA sources
inline constexpr QLatin1String id_dev_position = key("id_dev_position");
// Each source takes three keys in a fixed order: id_dev_, tok_ and one ending in _nmea_auto. For
// the position these are id_dev_position, tok_position and position_nmea_auto.
inline constexpr QLatin1String tok_position = key("tok_position");
inline constexpr QLatin1String position_nmea_auto = key("position_nmea_auto");
inline constexpr QLatin1String id_dev_speed = key("id_dev_speed");
inline constexpr QLatin1String tok_speed = key("tok_speed");
inline constexpr QLatin1String speed_nmea_auto = key("speed_nmea_auto");
inline constexpr QLatin1String id_dev_course = key("id_dev_course");
inline constexpr QLatin1String tok_course = key("tok_course");
inline constexpr QLatin1String course_nmea_auto = key("course_nmea_auto");
inline constexpr QLatin1String id_dev_depth = key("id_dev_depth");
inline constexpr QLatin1String tok_depth = key("tok_depth");
inline constexpr QLatin1String depth_nmea_auto = key("depth_nmea_auto");
inline constexpr QLatin1String id_dev_up_trawl = key("id_dev_up_trawl");
inline constexpr QLatin1String tok_up_trawl = key("tok_up_trawl");
// The third key cannot be built from the other two by rule. Here up_trawl turns into trawl_up, and
// the depth and opening sources swap their words likewise, while hor_reveal_trawl and
// sensor_depth_trawl keep their order. Use the constants instead of joining strings.
inline constexpr QLatin1String trawl_up_nmea_auto = key("trawl_up_nmea_auto");
inline constexpr QLatin1String id_dev_depth_trawl = key("id_dev_depth_trawl");
inline constexpr QLatin1String tok_depth_trawl = key("tok_depth_trawl");
inline constexpr QLatin1String trawl_depth_nmea_auto = key("trawl_depth_nmea_auto");
inline constexpr QLatin1String id_dev_opening_trawl = key("id_dev_opening_trawl");
inline constexpr QLatin1String tok_opening_trawl = key("tok_opening_trawl");
inline constexpr QLatin1String trawl_opening_nmea_auto = key("trawl_opening_nmea_auto");
inline constexpr QLatin1String id_dev_hor_reveal_trawl = key("id_dev_hor_reveal_trawl");
inline constexpr QLatin1String tok_hor_reveal_trawl = key("tok_hor_reveal_trawl");
inline constexpr QLatin1String hor_reveal_trawl_nmea_auto = key("hor_reveal_trawl_nmea_auto");
// Distinct from id_dev_depth_trawl and id_dev_depth above: three separate sources whose names
// differ only by a word.
inline constexpr QLatin1String id_dev_sensor_depth_trawl = key("id_dev_sensor_depth_trawl");
inline constexpr QLatin1String tok_sensor_depth_trawl = key("tok_sensor_depth_trawl");
inline constexpr QLatin1String sensor_depth_trawl_nmea_auto = key("sensor_depth_trawl_nmea_auto");
// The groups of three end above; the remaining keys of this section stand alone.
inline constexpr QLatin1String model_add_devices_id = key("model_add_devices_id");
inline constexpr QLatin1String output_enable = key("output_enable");
inline constexpr QLatin1String alarm_output = key("alarm_output");
// data, files and mode
inline constexpr QLatin1String saving_log_days = key("saving_log_days");
// The unit is part of the name, days above and msec here. Storing another unit under the same key
// would make numbers already saved read on the wrong scale.
inline constexpr QLatin1String period_update_log_msec = key("period_update_log_msec");
// Read by Screenshots::folder(); an empty value selects the screenshots folder beside the program.
inline constexpr QLatin1String path_save = key("path_save");
inline constexpr QLatin1String demo_mode = key("demo_mode");
// a tow: both warps paid out past this length, metres
inline constexpr QLatin1String tow_length_m = key("tow_length_m");

} // namespace settings_key
