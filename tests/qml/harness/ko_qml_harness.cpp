/*
 * Prepares the process and then the QML engines of a test program. The constructor redirects the
 * data folder before the settings store can exist. Each engine then passes through prepare_engine,
 * whose first call creates the store and the test support object; later calls hand out the same
 * two, so engines share one state until cleanupTestCase releases it.
 */
#include "tests/qml/harness/ko_qml_harness.h"

#include "app/c_app_log.h"
#include "qml/quick_ui_setup.h"
#include "settings/ko_settings.h"
#include "tests/qml/harness/ko_qml_test_support.h"
#include "ui/alarm_model.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QUrl>

namespace {

std::vector<KoQmlHarness::ContextSetup>& context_setups()
{
    // Built on first call, so static objects in other source files can register whatever the order
    // of static initialisation.
    static std::vector<KoQmlHarness::ContextSetup> setups;
    return setups;
}

} // namespace

KoQmlHarness::KoQmlHarness(const QString& test_folder) : m_test_folder(test_folder)
{
    // The store reads and writes settings.json under the data folder: keep it out of
    // the user's home and start every run from the defaults.
    qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    setup_quick_ui();
    AlarmModel::register_qml_types();
}

// Defined here because the unique_ptr members need their complete types to delete them.
KoQmlHarness::~KoQmlHarness() = default;

void KoQmlHarness::add_context_setup(ContextSetup setup)
{
    context_setups().push_back(std::move(setup));
}

void KoQmlHarness::qmlEngineAvailable(QQmlEngine* engine)
{
    prepare_engine(engine);
}

void KoQmlHarness::prepare_engine(QQmlEngine* engine)
{
    if (!m_settings) {
        m_settings = std::make_unique<KoSettings>();
        m_support = std::make_unique<KoQmlTestSupport>(this, m_home.path(), m_test_folder);
    }
    engine->addImportPath(QStringLiteral(":/imports"));
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("korv_log"), cAppLog::instance());
    context->setContextProperty(QStringLiteral("data_settings"), m_settings.get());
    context->setContextProperty(QStringLiteral("settings"), m_settings->map());
    context->setContextProperty(
        QStringLiteral("alarm_path"),
        QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/alarm/")).toString());
    context->setContextProperty(QStringLiteral("build_version"), QStringLiteral("1.0.0.0"));
    context->setContextProperty(QStringLiteral("build_date"), QStringLiteral("01/01/2020"));
    QFile notices(QStringLiteral(":/doc/NOTICES"));
    context->setContextProperty(QStringLiteral("notices"),
                                notices.open(QIODevice::ReadOnly) ? QString::fromUtf8(notices.readAll()) : QString());
    context->setContextProperty(QStringLiteral("ko_test"), m_support.get());
    // Run last, in order of registration, so a setup can replace a common property by setting the
    // same name.
    for (const ContextSetup& setup : context_setups())
        setup(engine);
}

void KoQmlHarness::cleanupTestCase()
{
    m_support.reset();
    m_settings.reset();
}
