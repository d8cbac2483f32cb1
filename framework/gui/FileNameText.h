#pragma once
// Window texts are Unicode; file names and messages that cross into the cores are the
// platform's file-name bytes. These two are the only crossings.

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace fw::gui {

inline std::string ToFileNameBytes(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

// Bytes that are not valid in the platform's encoding come out as U+FFFD, so they are seen
// rather than silently dropped.
inline QString FromFileNameBytes(std::string_view bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace fw::gui
