#include "tests/qml/harness/ko_qml_test_support.h"

#include "tests/qml/harness/ko_qml_harness.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

#include <memory>

KoQmlTestSupport::KoQmlTestSupport(KoQmlHarness* harness, const QString& temp_folder)
    : m_harness(harness), m_temp_folder(temp_folder)
{
}

QVariant KoQmlTestSupport::value_in_fresh_engine(const QString& qml, const QString& name)
{
    QQmlEngine engine;
    m_harness->prepare_engine(&engine);
    QQmlComponent component(&engine);
    component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/fresh_engine.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        qWarning() << component.errors();
        return QVariant();
    }
    return object->property(name.toUtf8().constData());
}

QString KoQmlTestSupport::make_folder(const QString& name)
{
    const QString path = m_temp_folder + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

bool KoQmlTestSupport::copy_file(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

QString KoQmlTestSupport::file_url(const QString& path) const
{
    return QUrl::fromLocalFile(path).toString();
}

bool KoQmlTestSupport::file_exists(const QString& path) const
{
    return QFile::exists(path);
}
