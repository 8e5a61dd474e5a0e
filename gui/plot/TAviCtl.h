#pragma once

#include "TextFile.h"

#include <QFile>
#include <QImage>
#include <QString>

#include <cstdint>

// Writes an uncompressed AVI clip (one video stream of 24-bit frames) from pictures handed
// in one by one; the frame rate comes from the interval in seconds per frame. Owned by the
// output command that makes it, for one clip.
class TAviCtl {
public:
    // Seconds per frame; the caller sets it before Open.
    double Interval = 0.5;

    // False when the interval is not above 0 or the file cannot be created.
    bool Open(const QString& path);
    // Appends a frame; the first fixes the size and a picture of another size is scaled to
    // it (the caller's picture changes). False when the clip would pass the format's sizes.
    bool AddFrame(QImage& bitmap);
    // Writes the index and the final headers; false on a write error.
    bool Close();

    // Why the last call failed.
    const QString& ErrorText() const { return m_error; }

    // Frames per second as a reduced fraction rate / scale of 1 / interval.
    static void RateOf(double interval, uint32_t& rate, uint32_t& scale);
    static int64_t FrameSize(int width, int height);
    // Whether a clip of that many frames fits the format's 32-bit sizes.
    static bool Fits(int64_t frames, int64_t frameSize);

private:
    bool fail(const QString& text);

    ReplacingFile m_file;
    QString m_error;
    int m_width = 0;
    int m_height = 0;
    int64_t m_frameSize = 0;
    uint32_t m_frames = 0;
};
