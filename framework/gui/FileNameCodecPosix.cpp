// POSIX systems: Qt's file-name encoding, the one the system calls take.
#include <QFile>

#include "framework/gui/FileNameCodec.h"

namespace fw::gui {

QByteArray EncodeFileName(const QString& text)
{
    return QFile::encodeName(text);
}

QString DecodeFileName(const QByteArray& bytes)
{
    return QFile::decodeName(bytes);
}

}  // namespace fw::gui
