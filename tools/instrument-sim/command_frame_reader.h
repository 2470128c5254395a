#pragma once
// Picks known command frames, byte for byte, out of a byte stream in which they may
// arrive split over several reads or between noise. Bytes that begin no known frame
// are dropped and handed back, so the caller can report them.

#include <QByteArray>
#include <QVector>

class CommandFrameReader {
public:
    explicit CommandFrameReader(QVector<QByteArray> frames);

    struct Result {
        QVector<int> commands; // indices into the frames, in arrival order
        QByteArray ignored;
    };
    Result feed(const QByteArray& bytes);

private:
    int complete_frame() const;
    bool could_become_frame() const;

    QVector<QByteArray> m_frames;
    QByteArray m_pending;
};
