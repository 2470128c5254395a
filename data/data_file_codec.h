#pragma once
// The byte layout of the three data file families: whole files to and from sample
// lists. Pure functions of their arguments, callable on any thread.
//
// The reader trusts nothing in the bytes: it never allocates from the header's count,
// stops at whatever comes first of the count, the end of the bytes, a wrong marker or a
// non-finite value, drops a sample cut short and ignores trailing bytes.

#include "data/ko_samples.h"

#include <QByteArray>
#include <QVector>

namespace data_file_codec {

constexpr int32_t k_version = 1;
constexpr uint32_t k_tension_marker = 0xDFAEA121u;
constexpr uint32_t k_trawl_marker = 0xFF1EE1A2u;
constexpr uint32_t k_depth_marker = 0xAAAEA122u;
// A full chunk of the largest family is under 202 KB; anything far larger is not ours.
constexpr qint64 k_max_file_bytes = 1024 * 1024;

enum class ReadStatus {
    ok,             // samples hold what the bytes gave (possibly none)
    other_version,  // the header names another version: the file is not ours to touch
};

QByteArray encode_tension(const QVector<KoTensionSample>& samples);
QByteArray encode_trawl(const QVector<KoTrawlSample>& samples);
QByteArray encode_depth(const QVector<KoDepthSample>& samples);

// Replace *samples with what the bytes hold.
ReadStatus decode_tension(const QByteArray& bytes, QVector<KoTensionSample>* samples);
ReadStatus decode_trawl(const QByteArray& bytes, QVector<KoTrawlSample>* samples);
ReadStatus decode_depth(const QByteArray& bytes, QVector<KoDepthSample>* samples);

} // namespace data_file_codec
