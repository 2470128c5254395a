#pragma once
// Qt Quick Test setup object of the QML test programs: gives every test engine the
// program's import path and styles, the real settings store in a temporary folder and
// the context properties the screens read, plus those that test folders register.
// GUI thread only.

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class KoSettings;
class KoQmlTestSupport;
class QQmlEngine;

class KoQmlHarness : public QObject {
    Q_OBJECT
public:
    using ContextSetup = std::function<void(QQmlEngine*)>;

    // `test_folder`: where the program's tst_*.qml files and their data live.
    explicit KoQmlHarness(const QString& test_folder);
    ~KoQmlHarness() override;

    // A test folder's own context properties (fakes of models and the like), applied to
    // every engine after the common ones. Call before main runs, e.g. from a static object.
    static void add_context_setup(ContextSetup setup);

    // What every engine of the harness gets; also used for the extra engines of
    // KoQmlTestSupport.
    void prepare_engine(QQmlEngine* engine);

public slots:
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

private:
    QString m_test_folder;
    QTemporaryDir m_home;
    std::unique_ptr<KoSettings> m_settings;
    std::unique_ptr<KoQmlTestSupport> m_support;
};

// Registers a context setup from a test folder's own source file:
//   static KoQmlContextSetup fakes([](QQmlEngine* e) { ... });
struct KoQmlContextSetup {
    explicit KoQmlContextSetup(KoQmlHarness::ContextSetup setup)
    {
        KoQmlHarness::add_context_setup(std::move(setup));
    }
};
