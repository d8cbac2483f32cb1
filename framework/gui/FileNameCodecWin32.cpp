// Windows: the framework's file layer takes UTF-8 and speaks UTF-16 to the system, whereas
// Qt's file-name encoding there is the ANSI code page, which has no room for most of the
// world's characters.
#include "framework/gui/FileNameCodec.h"

namespace fw::gui {

QByteArray EncodeFileName(const QString& text)
{
    return text.toUtf8();
}

QString DecodeFileName(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

}  // namespace fw::gui
