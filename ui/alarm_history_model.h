#pragma once
// The alarm history for the alarm dialog: one row per rising of an alarm, with the times
// it was raised, acknowledged and ended and its value at rising, the newest first. Filled
// from the alarm log at start and from the alarm model's events after. GUI thread only.

#include "records/alarm_event.h"

#include <QAbstractListModel>
#include <QVector>

class AlarmHistoryModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    static constexpr int max_rows = 500;

    enum Role { NumberRole = Qt::UserRole + 1, NumberTextRole, TitleRole, RaisedRole, AcknowledgedRole, EndedRole, ValueRole };

    explicit AlarmHistoryModel(QObject* parent = nullptr);

    // Replaces the rows by those the events make, oldest event first.
    void load(const QVector<AlarmEvent>& events);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    void sl_event(const AlarmEvent& event);

signals:
    void countChanged();

private:
    struct Row {
        int number = 0;
        qint64 raised_ms = 0;
        qint64 acknowledged_ms = 0;
        qint64 ended_ms = 0;
        double value = 0;
    };

    void apply(const AlarmEvent& event);

    QVector<Row> m_rows;  // newest first
};
