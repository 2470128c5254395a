#pragma once
// One reading of the tension meter's JSON stream: tension and length of each warp as
// the meter sends them, starboard first.

#include <QByteArray>
#include <QString>

inline QByteArray meter_object(int pwr_r, int len_r, int pwr_l, int len_l)
{
    return QStringLiteral("{\"pwrR\":%1,\"LenR\":%2,\"pwrL\":%3,\"LenL\":%4}")
        .arg(pwr_r)
        .arg(len_r)
        .arg(pwr_l)
        .arg(len_l)
        .toLatin1();
}
