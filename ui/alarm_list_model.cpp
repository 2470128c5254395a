/*
 * Keeps the sorted numbers of the alarms that are not normal and offers them to a view as a flat
 * list. Each statesChanged of the alarm model leads to a full rebuild inside a model reset. Only
 * the numbers are stored: data asks the alarm model for state, time and value when the view reads
 * a cell, so the rows hold no copies that could grow old.
 */
#include "ui/alarm_list_model.h"

#include "ui/alarm_texts.h"

#include <algorithm>

AlarmListModel::AlarmListModel(AlarmModel* model, QObject* parent)
    : QAbstractListModel(parent)
    , m_model(model)
{
    connect(m_model, &AlarmModel::statesChanged, this, &AlarmListModel::rebuild);
    // Fills the list with alarms that were active before this model existed; the signal reports
    // later changes only.
    rebuild();
}

void AlarmListModel::rebuild()
{
    QVector<AlarmModel::Number> rows;
    for (AlarmModel::Number number : AlarmModel::numbers()) {
        if (m_model->state(number) != AlarmModel::Normal)
            rows.append(number);
    }
    // Sorts by the priority's enum value, lower first, then by the later rising. Being stable, it
    // leaves alarms of equal priority and time in the order of AlarmModel::numbers(), so they do
    // not swap places between rebuilds.
    std::stable_sort(rows.begin(), rows.end(), [this](AlarmModel::Number a, AlarmModel::Number b) {
        const AlarmModel::Priority pa = AlarmModel::priority(a);
        const AlarmModel::Priority pb = AlarmModel::priority(b);
        if (pa != pb)
            return pa < pb;
        return m_model->raised_ms(a) > m_model->raised_ms(b);
    });
    // Compared before m_rows is replaced, as the old size is gone afterwards. An alarm that
    // changes state but stays listed resets the rows without a countChanged.
    const bool count_changed = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = rows;
    endResetModel();
    if (count_changed)
        emit countChanged();
}

int AlarmListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant AlarmListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const AlarmModel::Number number = m_rows[index.row()];
    switch (role) {
    case NumberRole: return int(number);
    case NumberTextRole: return alarm_texts::number_text(number);
    case TitleRole: return AlarmModel::title(number);
    // As plain numbers, which QML compares with the registered enums' names.
    case PriorityRole: return int(AlarmModel::priority(number));
    case StateRole: return int(m_model->state(number));
    case RaisedRole: return alarm_texts::time_text(m_model->raised_ms(number));
    case ValueRole: return alarm_texts::value_text(number, m_model->value_at_rising(number));
    default: break;
    }
    return {};
}

QHash<int, QByteArray> AlarmListModel::roleNames() const
{
    return {{NumberRole, "number"},     {NumberTextRole, "number_text"}, {TitleRole, "title"},
            {PriorityRole, "priority"}, {StateRole, "state"},            {RaisedRole, "raised"},
            {ValueRole, "value"}};
}
