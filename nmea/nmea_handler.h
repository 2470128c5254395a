#pragma once
// Parses received lines for whoever wants sentences by signal. Lives on the thread that
// delivers the lines to it.

#include "records/ty_s_nmea_sentence.h"

#include <QByteArray>
#include <QObject>

class NmeaHandler : public QObject {
    Q_OBJECT
public:
    explicit NmeaHandler(QObject* parent = nullptr);

public slots:
    // Emits the sentence when the bytes hold one; other lines are dropped silently.
    void sl_nmea_handle_cmd(QByteArray _raw);

signals:
    void sg_nmea_sentence(const ty_s_nmea_sentence<std::string>& _m_ns);
};
