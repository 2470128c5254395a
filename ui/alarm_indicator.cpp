/*
 * Reduces the states of several alarms to the single state, flashing flag and light that one label
 * shows. refresh works all three out from the model and emits changed only for a difference, so it
 * can be called at every flash edge. acknowledge goes the other way and passes the user's action
 * to the model for each alarm of the label.
 */
#include "ui/alarm_indicator.h"

namespace {

// Most urgent first: what the label must show when its alarms differ.
int urgency(AlarmModel::State state)
{
    switch (state) {
    case AlarmModel::Unacknowledged: return 3;
    case AlarmModel::EndedUnacknowledged: return 2;
    case AlarmModel::Acknowledged: return 1;
    case AlarmModel::Normal: break;
    }
    return 0;
}

}  // namespace

AlarmIndicator::AlarmIndicator(AlarmModel* model, QVector<AlarmModel::Number> numbers)
    : QObject(model)
    , m_model(model)
    , m_numbers(std::move(numbers))
{
    refresh();
}

bool AlarmIndicator::flashing() const
{
    return m_flashing;
}

bool AlarmIndicator::lit() const
{
    return m_lit;
}

void AlarmIndicator::refresh()
{
    // Normal has urgency 0, so it remains when no alarm of the label is active.
    AlarmModel::State state = AlarmModel::Normal;
    for (AlarmModel::Number number : qAsConst(m_numbers)) {
        const AlarmModel::State s = m_model->state(number);
        if (urgency(s) > urgency(state))
            state = s;
    }
    // A test makes the label flash whatever its alarms do, while state keeps the real one.
    const bool flashing = m_model->testing() || state == AlarmModel::Unacknowledged
                          || state == AlarmModel::EndedUnacknowledged;
    // A flashing label takes its light from the shared flasher; otherwise it is steadily lit when
    // acknowledged and dark when normal.
    const bool lit = flashing ? m_model->flash_lit() : state == AlarmModel::Acknowledged;
    if (state == m_state && flashing == m_flashing && lit == m_lit)
        return;
    m_state = state;
    m_flashing = flashing;
    m_lit = lit;
    emit changed();
}

void AlarmIndicator::acknowledge()
{
    for (AlarmModel::Number number : qAsConst(m_numbers))
        m_model->acknowledge(number);
}
