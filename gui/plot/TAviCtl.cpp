/*
 * Writes an AVI file in three steps that must run in order. Open reserves a head of fixed size,
 * AddFrame appends one chunk per picture, and Close adds the index and then overwrites the head
 * with the final counts. The first frame fixes m_width, m_height and m_frameSize, and the offsets
 * and sizes written in Close rest on all frames having that same size.
 */
#include "TAviCtl.h"

#include <QByteArray>
#include <QDataStream>

#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr int kHeaderSize = 2048;
constexpr int kJunkSize = 1816;
constexpr int64_t kMaxFileSize = std::numeric_limits<uint32_t>::max();
// The interval is taken to the microsecond.
constexpr int64_t kMicro = 1000000;

class Chunks {
public:
    Chunks() : m_out(&m_bytes, QIODevice::WriteOnly)
    {
        m_out.setByteOrder(QDataStream::LittleEndian);
    }
    Chunks& tag(const char* fourcc)
    {
        // Raw writing adds no length prefix, which the stream operator would put before a string.
        m_out.writeRawData(fourcc, 4);
        return *this;
    }
    Chunks& u32(uint32_t v)
    {
        m_out << v;
        return *this;
    }
    Chunks& u16(uint16_t v)
    {
        m_out << v;
        return *this;
    }
    Chunks& zeros(int count)
    {
        const QByteArray blank(count, '\0');
        m_out.writeRawData(blank.constData(), count);
        return *this;
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    // Must stay declared before m_out, whose constructor opens a buffer on it.
    QByteArray m_bytes;
    QDataStream m_out;
};

} // namespace

bool TAviCtl::fail(const QString& text)
{
    m_error = text;
    return false;
}

void TAviCtl::RateOf(double interval, uint32_t& rate, uint32_t& scale)
{
    // At least one microsecond is kept, as a scale of 0 would break the division in Close. An
    // interval of 0.3 s gives 300000, the common divisor is 100000, and the result is 10 / 3.
    const int64_t micros = std::max<int64_t>(1, std::llround(interval * kMicro));
    const int64_t divisor = std::gcd(kMicro, micros);
    rate = uint32_t(kMicro / divisor);
    scale = uint32_t(micros / divisor);
}

int64_t TAviCtl::FrameSize(int width, int height)
{
    const int64_t row = int64_t(width) * 3;
    // Rows are padded to a multiple of 4 bytes: a width of 5 has 15 bytes and 1 of padding. This
    // also keeps the frame size even, so chunks need no pad byte.
    const int64_t padding = row % 4 == 0 ? 0 : 4 - row % 4;
    return (row + padding) * height;
}

bool TAviCtl::Fits(int64_t frames, int64_t frameSize)
{
    // Counts the whole file: 2048 bytes of head, 8 for the index header, and per frame 8 for its
    // chunk header and 16 for its index entry. Frames of 921600 bytes (640 x 480) fit up to 4660
    // times.
    return 2056 + frames * (frameSize + 24) <= kMaxFileSize;
}

bool TAviCtl::Open(const QString& path)
{
    // The negated comparison also rejects NaN. The upper limit keeps the microseconds within the
    // 32-bit header field.
    if (!(Interval > 0) || !std::isfinite(Interval) || Interval * kMicro > kMaxFileSize)
        return fail(QStringLiteral("The animation interval must be above 0 s: %1").arg(Interval));
    if (!m_file.openFor(path))
        return fail(QStringLiteral("The file cannot be created: ") + path);
    m_frames = 0;
    m_width = m_height = 0;
    // Close rewrites the head; the first frame chunk starts at 2048.
    QByteArray head(kHeaderSize - 4, ' ');
    head.append("movi", 4);
    return m_file.write(head) == head.size() || fail(m_file.errorString());
}

bool TAviCtl::AddFrame(QImage& bitmap)
{
    if (m_frames == 0) {
        m_width = bitmap.width();
        m_height = bitmap.height();
        m_frameSize = FrameSize(m_width, m_height);
    }
    // This test must come before the padding is worked out, which divides by m_height.
    if (m_width < 1 || m_height < 1 || !Fits(int64_t(m_frames) + 1, m_frameSize))
        return fail(QStringLiteral("The clip would pass the largest size of its format: ") +
                    m_file.fileName());
    if (bitmap.size() != QSize(m_width, m_height))
        bitmap = bitmap.scaled(m_width, m_height);
    const QImage rows = bitmap.convertToFormat(QImage::Format_BGR888);
    Chunks chunk;
    chunk.tag("00db").u32(uint32_t(m_frameSize));
    const int rowBytes = m_width * 3;
    const int padding = int(m_frameSize / m_height) - rowBytes;
    QByteArray data = chunk.bytes();
    data.reserve(int(m_frameSize) + 8);
    // Rows go out bottom first, as a bitmap with a positive height in its header expects.
    for (int y = m_height - 1; y >= 0; --y) {
        data.append(reinterpret_cast<const char*>(rows.constScanLine(y)), rowBytes);
        data.append(QByteArray(padding, '\0'));
    }
    if (m_file.write(data) != data.size())
        return fail(m_file.errorString());
    ++m_frames;
    return true;
}

bool TAviCtl::Close()
{
    uint32_t rate = 1, scale = 1;
    RateOf(Interval, rate, scale);
    const uint32_t n = m_frames;
    const uint32_t s = uint32_t(m_frameSize);
    Chunks index;
    index.tag("idx1").u32(16 * n);
    // Offsets count from the "movi" tag, so the first frame is at 4 and each later one s + 8
    // further.
    for (uint32_t i = 0; i < n; ++i)
        index.tag("00db").u32(0x10).u32(i * (s + 8) + 4).u32(s);
    const double bytesPerSecond = n == 1 ? s : std::round(double(s) * rate / scale);
    Chunks head;
    // The RIFF size leaves out its own 8-byte header, hence 2048 where Fits counts 2056.
    head.tag("RIFF").u32(2048 + n * (s + 8) + 16 * n).tag("AVI ");
    head.tag("LIST").u32(192).tag("hdrl");
    head.tag("avih").u32(56)
        .u32(uint32_t(std::llround(Interval * kMicro)))
        .u32(uint32_t(std::min<double>(bytesPerSecond, kMaxFileSize)))
        .u32(0).u32(0x810).u32(n).u32(0).u32(1).u32(s)
        .u32(uint32_t(m_width)).u32(uint32_t(m_height)).zeros(16);
    head.tag("LIST").u32(116).tag("strl");
    head.tag("strh").u32(56).tag("vids").u32(0).u32(0).u16(0).u16(0).u32(0)
        .u32(scale).u32(rate).u32(0).u32(n).u32(s).u32(0).u32(0)
        .u16(0).u16(0).u16(uint16_t(m_width)).u16(uint16_t(m_height));
    head.tag("strf").u32(40).u32(40).u32(uint32_t(m_width)).u32(uint32_t(m_height))
        .u16(1).u16(24).u32(0).u32(s).u32(0).u32(0).u32(0).u32(0);
    // The filler brings the head to 2044 bytes, so that the "movi" tag written by Open stays in
    // place and the frames begin at 2048.
    head.tag("JUNK").u32(kJunkSize).zeros(kJunkSize);
    head.tag("LIST").u32(n * (s + 8) + 4);
    // The index goes first because the file position is still behind the last frame; after the
    // seek it would land on the frames.
    const bool written = m_file.write(index.bytes()) == index.bytes().size() && m_file.seek(0) &&
                         m_file.write(head.bytes()) == head.bytes().size();
    const bool committed = written && m_file.commit();
    m_file.discard();
    return committed || fail(QStringLiteral("The clip could not be written: ") + m_file.fileName());
}
