#pragma once
// How the alarm dialog writes an alarm's number, a time and the value at rising.
// Pure functions, GUI thread (they translate).

#include "ui/alarm_model.h"

#include <QString>

namespace alarm_texts {

// "001".
QString number_text(int number);
// Local time of day, with the date when it is not today; empty for 0.
QString time_text(qint64 utc_ms);
// "12.3 t", "250 m", "8 s" by the alarm's kind; empty when there is no value.
QString value_text(AlarmModel::Number number, double value);

}  // namespace alarm_texts
