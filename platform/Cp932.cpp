/*
 * Converts text to CP932 bytes one character at a time through iconv, so a character that cannot
 * be encoded costs one question mark and the rest still goes through.
 */
#include "Cp932.h"

#include <iconv.h>

#include <algorithm>

namespace Cp932 {

namespace {

// Encodes one character, empty when the code page lacks it.
QByteArray encodeChar(iconv_t cd, const QByteArray& utf8)
{
    char in[8];
    char out[8];
    const size_t inSize = size_t(std::min<qsizetype>(utf8.size(), 8));
    std::copy(utf8.begin(), utf8.begin() + qsizetype(inSize), in);
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = inSize;
    size_t outLeft = sizeof(out);
    // Clears the conversion state an earlier failed character may have left in the shared
    // descriptor.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1))
        return QByteArray();
    return QByteArray(out, qsizetype(sizeof(out) - outLeft));
}

} // namespace

QByteArray Encode(const QString& text)
{
    QByteArray result;
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == iconv_t(-1))
        return text.toLatin1();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is passed as one piece, since its halves have no UTF-8 form of their
        // own.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray encoded = encodeChar(cd, text.mid(i, length).toUtf8());
        result += encoded.isEmpty() ? QByteArray("?") : encoded;
        i += length - 1;
    }
    iconv_close(cd);
    return result;
}

bool IsLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace Cp932
