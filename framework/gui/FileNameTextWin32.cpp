// File names on Windows: the framework's file layer takes UTF-8 and speaks UTF-16 to the
// system, whereas Qt's file-name encoding there is the ANSI code page, which has no room for
// most of the world's characters.
#include "framework/gui/FileNameText.h"

namespace fw::gui {

std::string ToFileNameBytes(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString FromFileNameBytes(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace fw::gui
