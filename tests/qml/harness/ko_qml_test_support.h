#pragma once
// The context property `ko_test` of the QML tests: what a test needs beyond Qt Quick
// Test, such as a fresh engine that starts up against the current settings.
// GUI thread only.

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class KoQmlHarness;
class QQuickItem;

class KoQmlTestSupport : public QObject {
    Q_OBJECT
public:
    KoQmlTestSupport(KoQmlHarness* harness, const QString& temp_folder, const QString& test_folder);

    // Creates `qml` (a component's source text) in a new engine set up like the test's
    // and returns its property `name`, or undefined when the component fails.
    Q_INVOKABLE QVariant value_in_fresh_engine(const QString& qml, const QString& name);
    // A new empty folder under the harness's temporary folder; `name` may hold
    // characters that are special in URLs.
    Q_INVOKABLE QString make_folder(const QString& name);
    // Copies a file (resource paths allowed) to a local path; true on success.
    Q_INVOKABLE bool copy_file(const QString& from, const QString& to);
    // The file URL of a local path, built the way the program builds them.
    Q_INVOKABLE QString file_url(const QString& path) const;
    Q_INVOKABLE bool file_exists(const QString& path) const;
    // The folder of the test program's tst_*.qml files, for data kept beside them.
    Q_INVOKABLE QString test_folder() const { return m_test_folder; }
    // An environment variable's value, empty when unset.
    Q_INVOKABLE QString environment(const QString& name) const;
    Q_INVOKABLE bool save_image(const QVariant& image, const QString& path) const;

    // Pictures from Item.grabToImage (result.image), which works on every platform
    // plugin, unlike a window grab on the offscreen one.
    Q_INVOKABLE QColor pixel(const QVariant& image, int x, int y) const;
    // The share (0..1) of pixels whose colour differs from the reference picture by more
    // than `channel_tolerance` in a channel; 1 when the sizes differ or the file is missing.
    Q_INVOKABLE double share_differing(const QVariant& image, const QString& reference_path,
                                       int channel_tolerance) const;

    // What is broken in the laid-out screen under `root` (overlapping siblings of a layout,
    // texts cut, spilling or smaller than `min_text_px`), one line each.
    Q_INVOKABLE QStringList layout_faults(QQuickItem* root, double min_text_px) const;
    // The controls under `root` that `overlay` covers, one line each.
    Q_INVOKABLE QStringList covered_controls(QQuickItem* overlay, QQuickItem* root) const;

private:
    KoQmlHarness* m_harness;
    QString m_temp_folder;
    QString m_test_folder;
};
