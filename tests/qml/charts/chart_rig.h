#pragma once
// What the chart tests drive: the real data hub with a clock of the test's own, fed with
// readings and stepped through its update cycle by hand. Published as `chart_rig`;
// the hub itself is `data_source`. GUI thread only.

#include <QObject>

class KoDataSource;

class ChartRig : public QObject {
    Q_OBJECT
public:
    explicit ChartRig(KoDataSource* hub);

    // The hub's present, seconds since the epoch.
    Q_INVOKABLE void set_now(double seconds);
    Q_INVOKABLE double now() const { return double(m_now); }
    // `cycles` update cycles `step` seconds apart, each after a reading of both warps
    // (kilograms) and the trawl (metres); tension rises by `rise` kilograms a cycle, and
    // every `peak_every`th cycle (0: none) the port warp snaps to 9 t for that one reading.
    Q_INVOKABLE void record(int cycles, int step, int tension, int rise, double headrope, double bottom,
                            int peak_every = 0);
    // The readings from now on are the demonstration's (true) or the instruments'.
    Q_INVOKABLE void set_demonstration(bool demonstration);
    // `cycles` update cycles `step` seconds apart with no reading before them.
    Q_INVOKABLE void idle(int cycles, int step);

private:
    KoDataSource* m_hub;
    // The tests' day, so that the chunks the charts make at start are of that day too.
    qint64 m_now = 1768464000;
};
