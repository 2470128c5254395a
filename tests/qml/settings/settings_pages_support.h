#pragma once
// The context property `pages_test` of the settings page tests: the bytes of
// settings.json, loopback TCP clients, and pictures to browse. GUI thread only.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

class QTcpSocket;

class SettingsPagesSupport : public QObject {
    Q_OBJECT
public:
    explicit SettingsPagesSupport(QObject* parent = nullptr);
    ~SettingsPagesSupport() override;

    // settings.json as it is on disk now; empty when there is none.
    Q_INVOKABLE QString settings_file() const;
    Q_INVOKABLE bool remove_settings_file() const;
    // Puts a folder where settings.json belongs, so that saving fails, and takes it away.
    Q_INVOKABLE bool block_settings_file() const;
    Q_INVOKABLE bool unblock_settings_file() const;
    // A TCP port on 127.0.0.1 that was free a moment ago.
    Q_INVOKABLE int free_tcp_port() const;
    // Connects a client to 127.0.0.1:port, sends the text and keeps the connection open.
    Q_INVOKABLE bool connect_and_send(int port, const QString& text);
    // Stores the property lists as the manager's port set and restores the manager from
    // it: lists past the manager's limit become its refused ports.
    Q_INVOKABLE void restore_ports_from(QObject* manager, const QVariantList& props) const;
    // A small PNG of one colour; its modification time is the given seconds ago.
    Q_INVOKABLE bool write_png(const QString& path, const QString& color, int age_seconds) const;
    // The folder named by KO_SCREEN_PICTURES, where screen pictures go; empty for none.
    Q_INVOKABLE QString pictures_folder() const;
    // Saves the top left width x height of a grabbed image as a PNG.
    Q_INVOKABLE bool save_picture(const QVariant& image, int width, int height, const QString& path) const;
    // Puts pictures side by side, `columns` to a row, into one sheet for looking at.
    Q_INVOKABLE bool make_sheet(const QStringList& paths, int columns, const QString& path) const;

private:
    std::vector<std::unique_ptr<QTcpSocket>> m_clients;
};
