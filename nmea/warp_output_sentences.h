#pragma once
// The two sentences the monitor sends to trawl and plotting software once per second:
// warp lengths and warp tensions, starboard first. Other vendors read them, so every
// byte counts. Any thread.

#include "records/measurement_records.h"

#include <QByteArray>

// "@TAWWL,<starboard m>,M,<port m>,M,,M\r\n@TAWWT,<starboard t>,T,<port t>,T\r\n", the
// tonnes with one decimal as printf's "%0.1f" in the C locale writes them.
QByteArray warp_output_sentences(const KoDataTensionStruct& tension);
