#include "framework/gui/FileNameText.h"

#include <QByteArray>

#include "framework/gui/FileNameCodec.h"

namespace fw::gui {

namespace {

constexpr char16_t FirstEscape = 0xDC80;  // the escape of byte 0x80
constexpr char16_t LastEscape = 0xDCFF;   // of byte 0xFF

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of bytes (shortest form, no surrogate,
// at most U+10FFFF), or 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view bytes)
{
    const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range the second byte must lie in
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || at(1) < low || at(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!IsContinuation(at(i)))
            return 0;
    return length;
}

QString Decoded(std::string_view run)
{
    return DecodeFileName(QByteArray(run.data(), static_cast<qsizetype>(run.size())));
}

void AppendEscaped(QString& text, std::string_view bytes)
{
    for (const char byte : bytes)
        text += QChar(static_cast<char16_t>(FirstEscape + (static_cast<unsigned char>(byte) - 0x80)));
}

// A valid run decodes and encodes back unchanged, unless the desktop's decoder disagrees
// with the rules above; then its bytes are escaped too, and still come back.
void AppendRun(QString& text, std::string_view run)
{
    if (run.empty())
        return;
    const QString decoded = Decoded(run);
    if (EncodeFileName(decoded) == QByteArray(run.data(), static_cast<qsizetype>(run.size())))
        text += decoded;
    else
        AppendEscaped(text, run);
}

bool IsEscape(const QString& text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    return unit >= FirstEscape && unit <= LastEscape && (i == 0 || !text[i - 1].isHighSurrogate());
}

}  // namespace

std::string ToFileNameBytes(const QString& text)
{
    std::string bytes;
    qsizetype runStart = 0;
    const auto endRun = [&](qsizetype end) {
        if (end > runStart)
            bytes += EncodeFileName(text.mid(runStart, end - runStart)).toStdString();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsEscape(text, i))
            continue;
        endRun(i);
        bytes += static_cast<char>(0x80 + (text[i].unicode() - FirstEscape));
        runStart = i + 1;
    }
    endRun(text.size());
    return bytes;
}

QString FromMessageBytes(std::string_view bytes)
{
    return Decoded(bytes);
}

QString FromFileNameBytes(std::string_view bytes)
{
    QString text;
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = Utf8SequenceLength(bytes.substr(i));
        if (length != 0) {
            i += length;
            continue;
        }
        AppendRun(text, bytes.substr(runStart, i - runStart));
        AppendEscaped(text, bytes.substr(i, 1));
        runStart = ++i;
    }
    AppendRun(text, bytes.substr(runStart));
    return text;
}

}  // namespace fw::gui
