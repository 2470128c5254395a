#pragma once
// The list of active alarms for the alarm dialog: every alarm that is not normal, alarms
// before warnings, the newest first within each. Rebuilt from the alarm model at each
// change. GUI thread only.

#include "ui/alarm_model.h"

#include <QAbstractListModel>
#include <QVector>

class AlarmListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { NumberRole = Qt::UserRole + 1, NumberTextRole, TitleRole, PriorityRole, StateRole, RaisedRole, ValueRole };

    explicit AlarmListModel(AlarmModel* model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVector<AlarmModel::Number> numbers() const { return m_rows; }

signals:
    void countChanged();

private:
    void rebuild();

    AlarmModel* m_model;
    QVector<AlarmModel::Number> m_rows;
};
