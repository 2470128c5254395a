/*
 * Backs the calls that QML tests make for work outside Qt Quick Test: extra engines, files,
 * picture comparison and layout checks. A fresh engine goes back through the harness's
 * prepare_engine and so sees the settings the running test has changed. Pictures arrive as
 * variants and are unpacked here, while layout questions pass straight to LayoutInspector.
 */
#include "tests/qml/harness/ko_qml_test_support.h"

#include "tests/qml/harness/ko_qml_harness.h"
#include "tests/qml/harness/layout_inspector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

#include <cstdlib>
#include <memory>

KoQmlTestSupport::KoQmlTestSupport(KoQmlHarness* harness, const QString& temp_folder,
                                   const QString& test_folder)
    : m_harness(harness), m_temp_folder(temp_folder), m_test_folder(test_folder)
{
}

QVariant KoQmlTestSupport::value_in_fresh_engine(const QString& qml, const QString& name)
{
    // The engine lives only for this call, and the created object, declared last, is destroyed
    // before it. Ask for plain values, not objects the engine owns.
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
    // QFile::copy refuses to overwrite, so an existing target goes first; it stays gone if the
    // copy then fails.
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

QColor KoQmlTestSupport::pixel(const QVariant& image, int x, int y) const
{
    const QImage picture = image.value<QImage>();
    // False for a null image as well as for coordinates outside it; the caller then gets an
    // invalid colour.
    if (!picture.valid(x, y))
        return QColor();
    return picture.pixelColor(x, y);
}

double KoQmlTestSupport::share_differing(const QVariant& image, const QString& reference_path,
                                         int channel_tolerance) const
{
    // One common format makes each scan line an array of QRgb, as the casts below require.
    const QImage picture = image.value<QImage>().convertToFormat(QImage::Format_ARGB32);
    const QImage reference = QImage(reference_path).convertToFormat(QImage::Format_ARGB32);
    // A reference that cannot be loaded has size 0x0 and fails the size comparison. The null check
    // also keeps the final division from being 0/0.
    if (picture.isNull() || picture.size() != reference.size())
        return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // A pixel counts once however many channels differ. With tolerance 2, 100 against 102
            // passes and 100 against 103 differs.
            if (std::abs(qRed(a[x]) - qRed(b[x])) > channel_tolerance
                || std::abs(qGreen(a[x]) - qGreen(b[x])) > channel_tolerance
                || std::abs(qBlue(a[x]) - qBlue(b[x])) > channel_tolerance
                || std::abs(qAlpha(a[x]) - qAlpha(b[x])) > channel_tolerance)
                ++differing;
        }
    }
    // 50 differing pixels in a 100x50 picture give 50/5000 = 0.01.
    return double(differing) / (qint64(picture.width()) * picture.height());
}

QString KoQmlTestSupport::environment(const QString& name) const
{
    return qEnvironmentVariable(name.toUtf8().constData());
}

bool KoQmlTestSupport::save_image(const QVariant& image, const QString& path) const
{
    // Saving does not create missing folders, so the parent path is made first.
    QDir().mkpath(QFileInfo(path).path());
    return image.value<QImage>().save(path);
}

QStringList KoQmlTestSupport::layout_faults(QQuickItem* root, double min_text_px) const
{
    // A null root also yields an empty list, so a test should first check that it found its item.
    return LayoutInspector::faults(root, min_text_px);
}

QStringList KoQmlTestSupport::covered_controls(QQuickItem* overlay, QQuickItem* root) const
{
    return LayoutInspector::covered_controls(overlay, root);
}
