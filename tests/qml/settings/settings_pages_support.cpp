/*
 * Gives the settings page tests their context objects and a helper that reaches what QML cannot:
 * the settings file, loopback sockets and image files. The setup callback creates a fresh serial
 * model, helper and alarm model for each engine and parents them to it, so they go when it goes.
 * Helper methods report failure through their return values, which the calling test has to check.
 */
#include "tests/qml/settings/settings_pages_support.h"

#include "nmea/serial_model.h"
#include "ports/port_manager.h"
#include "settings/ko_settings.h"
#include "tests/qml/harness/ko_qml_harness.h"
#include "tests/ui/fake_alarm_sound.h"
#include "ui/alarm_model.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Every engine gets a live serial model of its own (its ports, meter and decoders), gone
// with the engine, and the settings store retranslates that engine.
const KoQmlContextSetup pages_setup([](QQmlEngine* engine) {
    engine->rootContext()->setContextProperty(QStringLiteral("serial_model"), new SerialModel(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("pages_test"), new SettingsPagesSupport(engine));
    // The Alarms page starts the test of the alarms; the sounds go nowhere.
    static FakeAlarmSound silent;
    // The silent sound is static because each engine's alarm model keeps using it; it outlives
    // them all.
    engine->rootContext()->setContextProperty(QStringLiteral("alarm_model"),
                                              new AlarmModel(&silent, QUrl(QStringLiteral("file:///nowhere/")), engine));
    if (KoSettings* store = KoSettings::instance()) {
        store->set_engine(engine);
        // The store is looked up again when the engine dies, since it may be gone by then.
        // Clearing the pointer keeps it from using a destroyed engine.
        QObject::connect(engine, &QObject::destroyed, [] {
            if (KoSettings* current = KoSettings::instance())
                current->set_engine(nullptr);
        });
    }
});

} // namespace

SettingsPagesSupport::SettingsPagesSupport(QObject* parent)
    : QObject(parent)
{
}

// Defined here, where QTcpSocket is a complete type; the header only forward declares it, and the
// vector of unique_ptr needs its destructor.
SettingsPagesSupport::~SettingsPagesSupport() = default;

QString SettingsPagesSupport::settings_file() const
{
    // A file that exists but cannot be opened also gives an empty string.
    QFile file(KoSettings::user_file_path());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool SettingsPagesSupport::remove_settings_file() const
{
    return QFile::remove(KoSettings::user_file_path());
}

bool SettingsPagesSupport::block_settings_file() const
{
    // The result is ignored, as there may be no file to remove. The folder then takes the exact
    // path of the file, and missing parent folders are created with it.
    QFile::remove(KoSettings::user_file_path());
    return QDir().mkpath(KoSettings::user_file_path());
}

bool SettingsPagesSupport::unblock_settings_file() const
{
    return QDir().rmdir(KoSettings::user_file_path());
}

int SettingsPagesSupport::free_tcp_port() const
{
    // Port 0 lets the system pick. The server closes on return, which frees the port for the
    // caller but does not reserve it.
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : -1;
}

bool SettingsPagesSupport::connect_and_send(int port, const QString& text)
{
    // Both waits block the calling thread for up to five seconds each. A client that fails to
    // connect is destroyed on return.
    auto client = std::make_unique<QTcpSocket>();
    client->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    if (!client->waitForConnected(5000)) {
        qWarning() << "SettingsPagesSupport: no connection to port" << port << client->errorString();
        return false;
    }
    client->write(text.toUtf8());
    const bool written = client->waitForBytesWritten(5000);
    if (!written)
        qWarning() << "SettingsPagesSupport: not sent to port" << port << client->errorString();
    // Kept even when sending failed; the connection closes when this helper is destroyed.
    m_clients.push_back(std::move(client));
    return written;
}

bool SettingsPagesSupport::write_png(const QString& path, const QString& color, int age_seconds) const
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(color));
    if (!image.save(path, "PNG"))
        return false;
    // The time is set after saving, because writing the picture would renew it. setFileTime needs
    // an open file, and ReadWrite opens it without truncating.
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTime().addSecs(-age_seconds), QFileDevice::FileModificationTime);
}

QString SettingsPagesSupport::pictures_folder() const
{
    return QString::fromLocal8Bit(qgetenv("KO_SCREEN_PICTURES"));
}

bool SettingsPagesSupport::save_picture(const QVariant& image, int width, int height, const QString& path) const
{
    // A variant that holds no image gives a null one and so false. Where the requested size
    // exceeds the image, copy pads the rest.
    const QImage grabbed = image.value<QImage>();
    return !grabbed.isNull() && grabbed.copy(0, 0, width, height).save(path, "PNG");
}

bool SettingsPagesSupport::make_sheet(const QStringList& paths, int columns, const QString& path) const
{
    QList<QImage> images;
    for (const QString& picture : paths)
        images << QImage(picture);
    if (images.isEmpty() || images.first().isNull() || columns < 1)
        return false;
    // The first picture sets the cell size, so larger ones would overlap their neighbours. Rows
    // round up and gaps are 4 pixels: five pictures of 64x48 in 3 columns need (5 + 2) / 3 = 2
    // rows and a sheet of 200x100, with the last picture at x 68, y 52. A later picture that
    // failed to load leaves its cell white.
    const QSize cell = images.first().size();
    const int rows = (images.size() + columns - 1) / columns;
    QImage sheet(cell.width() * columns + 4 * (columns - 1), cell.height() * rows + 4 * (rows - 1),
                 QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < images.size(); ++i)
        painter.drawImage((i % columns) * (cell.width() + 4), (i / columns) * (cell.height() + 4), images[i]);
    painter.end();
    return sheet.save(path, "PNG");
}

void SettingsPagesSupport::restore_ports_from(QObject* manager, const QVariantList& props) const
{
    auto* ports = qobject_cast<PortManager*>(manager);
    if (!ports)
        return;
    // Ids count from 1: a manager named "x" with two lists gets "x_1" and "x_2". The lists and
    // then the ids are stored before restore_ports runs, which works from the stored values.
    QStringList ids;
    for (const QVariant& prop : props) {
        ids.append(ports->objectName() + QStringLiteral("_") + QString::number(ids.size() + 1));
        settings_set_value(ids.last(), prop.toStringList());
    }
    settings_set_value(ports->objectName(), ids);
    ports->restore_ports();
}
