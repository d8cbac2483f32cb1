// File names on POSIX systems: Qt's file-name encoding, the locale's, as the system calls
// take them.
#include <QFile>

#include "framework/gui/FileNameText.h"

namespace fw::gui {

std::string ToFileNameBytes(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

QString FromFileNameBytes(std::string_view bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace fw::gui
