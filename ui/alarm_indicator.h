#pragma once
// The labels of one or more alarms as the screen shows them: the most urgent state,
// whether they flash, and whether their light is on now. Owned by the model. GUI thread.

#include "ui/alarm_model.h"

#include <QObject>
#include <QVector>

class AlarmIndicator : public QObject {
    Q_OBJECT
    Q_PROPERTY(AlarmModel::State state READ state NOTIFY changed)
    Q_PROPERTY(bool flashing READ flashing NOTIFY changed)
    Q_PROPERTY(bool lit READ lit NOTIFY changed)
public:
    AlarmIndicator(AlarmModel* model, QVector<AlarmModel::Number> numbers);

    AlarmModel::State state() const { return m_state; }
    bool flashing() const;
    bool lit() const;
    // Re-reads the model; emits changed when anything it shows changed.
    void refresh();

public slots:
    // Acknowledges every alarm of this label that waits for it.
    void acknowledge();

signals:
    void changed();

private:
    AlarmModel* m_model;
    QVector<AlarmModel::Number> m_numbers;
    AlarmModel::State m_state = AlarmModel::Normal;
    bool m_lit = false;
    bool m_flashing = false;
};
