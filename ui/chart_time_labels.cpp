#include "ui/chart_time_labels.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QQmlEngine>
#include <QSet>
#include <QVariantMap>

namespace {

// More labels than any window of the charts can show; a guard against a nonsense window.
constexpr int max_labels = 1000;

// The start of the local hour that holds t, as epoch seconds; exact in a repeated hour too.
qint64 local_hour_start(qint64 t)
{
    const QTime local = QDateTime::fromSecsSinceEpoch(t).time();
    return t - (local.minute() * 60 + local.second());
}

} // namespace

QVector<ChartTimeLabel> ChartTimeLabels::labels(qint64 from, qint64 to, int period)
{
    QVector<ChartTimeLabel> result;
    if (period <= 0 || to < from)
        return result;
    QSet<QString> seen;
    for (qint64 t = local_hour_start(from); t <= to && result.size() < max_labels; t += period) {
        if (t < from)
            continue;
        const QString text = QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("HH:mm"));
        if (seen.contains(text))
            continue;
        seen.insert(text);
        result.append({t, text});
    }
    return result;
}

QVariantList ChartTimeLabels::hour_labels(double from, double to, int period) const
{
    QVariantList list;
    for (const ChartTimeLabel& label : labels(qint64(from), qint64(to), period))
        list.append(QVariantMap{{QStringLiteral("time"), double(label.time)}, {QStringLiteral("text"), label.text}});
    return list;
}

namespace {

void register_chart_time()
{
    qmlRegisterSingletonType<ChartTimeLabels>("KoNative", 1, 0, "ChartTime",
                                              [](QQmlEngine*, QJSEngine*) -> QObject* { return new ChartTimeLabels; });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(register_chart_time)
