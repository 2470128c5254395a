/*
 * Folds single alarm events into rows that each tell one alarm's course from rising to end. load
 * replays a whole list and sl_event adds one event; both go through apply, which changes m_rows
 * without telling the view. Its callers must therefore wrap it in a model reset. The cells' texts
 * are made in data, from the plain numbers and times the rows hold.
 */
#include "ui/alarm_history_model.h"

#include "ui/alarm_model.h"
#include "ui/alarm_texts.h"

AlarmHistoryModel::AlarmHistoryModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

// A rising opens a row; its acknowledgement and its end fill that row in. An event of an
// alarm whose rising is not in the log (trimmed away) opens a row of its own.
void AlarmHistoryModel::apply(const AlarmEvent& event)
{
    if (event.kind != AlarmEvent::Raised) {
        // Rows are newest first, so the first match is the alarm's latest rising. Raised at 1000,
        // acknowledged at 4000 and ended at 9000 make one row with three times.
        for (int i = 0; i < m_rows.size(); ++i) {
            Row& row = m_rows[i];
            if (row.number != event.number)
                continue;
            qint64& slot = event.kind == AlarmEvent::Acknowledged ? row.acknowledged_ms : row.ended_ms;
            // 0 means that this has not happened yet. A filled slot is not overwritten, nor is an
            // older row tried: a second end of the same rising leaves the loop and opens a new
            // row.
            if (slot != 0)
                break;
            slot = event.time_ms;
            return;
        }
    }
    Row row;
    row.number = event.number;
    row.value = event.value;
    if (event.kind == AlarmEvent::Raised)
        row.raised_ms = event.time_ms;
    else if (event.kind == AlarmEvent::Acknowledged)
        row.acknowledged_ms = event.time_ms;
    else
        row.ended_ms = event.time_ms;
    m_rows.prepend(row);
    // The new row is at the front, so the cut takes the oldest one from the back.
    if (m_rows.size() > max_rows)
        m_rows.resize(max_rows);
}

void AlarmHistoryModel::load(const QVector<AlarmEvent>& events)
{
    beginResetModel();
    m_rows.clear();
    for (const AlarmEvent& event : events)
        apply(event);
    endResetModel();
    emit countChanged();
}

void AlarmHistoryModel::sl_event(const AlarmEvent& event)
{
    const int count_before = m_rows.size();
    // Rows are few and events rare: a reset keeps the view simple and right.
    beginResetModel();
    apply(event);
    endResetModel();
    // At 500 rows a new one pushes out the oldest and the count stays the same, so nothing is
    // emitted.
    if (m_rows.size() != count_before)
        emit countChanged();
}

int AlarmHistoryModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant AlarmHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case NumberRole: return row.number;
    case NumberTextRole: return alarm_texts::number_text(row.number);
    case TitleRole: return AlarmModel::title(AlarmModel::Number(row.number));
    case RaisedRole: return alarm_texts::time_text(row.raised_ms);
    case AcknowledgedRole: return alarm_texts::time_text(row.acknowledged_ms);
    case EndedRole: return alarm_texts::time_text(row.ended_ms);
    case ValueRole: return alarm_texts::value_text(AlarmModel::Number(row.number), row.value);
    default: break;
    }
    return {};
}

QHash<int, QByteArray> AlarmHistoryModel::roleNames() const
{
    return {{NumberRole, "number"},   {NumberTextRole, "number_text"}, {TitleRole, "title"},
            {RaisedRole, "raised"},   {AcknowledgedRole, "acknowledged"}, {EndedRole, "ended"},
            {ValueRole, "value"}};
}
