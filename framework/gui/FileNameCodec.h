#pragma once
// How the system's file names of valid text convert between a window's Unicode and the bytes
// the framework's file layer takes. FileNameText.cpp builds the escapes of other bytes on it.

#include <QByteArray>
#include <QString>

namespace fw::gui {

QByteArray EncodeFileName(const QString& text);
QString DecodeFileName(const QByteArray& bytes);

}  // namespace fw::gui
