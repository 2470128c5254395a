#pragma once
// The context property `ko_test` of the QML tests: what a test needs beyond Qt Quick
// Test, such as a fresh engine that starts up against the current settings.
// GUI thread only.

#include <QObject>
#include <QString>
#include <QVariant>

class KoQmlHarness;

class KoQmlTestSupport : public QObject {
    Q_OBJECT
public:
    explicit KoQmlTestSupport(KoQmlHarness* harness, const QString& temp_folder);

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

private:
    KoQmlHarness* m_harness;
    QString m_temp_folder;
};
