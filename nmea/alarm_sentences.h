#pragma once
// The two alarm sentences a bridge alarm system speaks: ALR out (the state of one alarm)
// and ACK in (acknowledge alarm nnn). Pure functions, any thread.

#include "records/alarm_event.h"

#include <QByteArray>

namespace alarm_sentences {

// "$IIALR,hhmmss.ss,nnn,c,a,text*hh" and CR LF: the UTC time of the alarm's last change,
// its three-digit number, A/V for the condition and for the acknowledgement, the text in
// plain ASCII (at most 30 characters, the sentence's reserved characters made blanks),
// and the checksum. Never longer than 82 characters.
QByteArray alr(const AlarmReport& report);

struct Ack {
    enum Result { NotAck, Valid, BadChecksum, Malformed };
    Result result = NotAck;
    int number = 0;
};

// Reads "$--ACK,nnn*hh" from any talker, with or without the line end. A checksum is
// required: an acknowledgement must not come from a garbled line.
Ack read_ack(const QByteArray& line);

// The XOR of the characters between "$" and "*".
quint8 checksum(const QByteArray& body);

}  // namespace alarm_sentences
