#pragma once
// Lets GoogleTest print a QString as its text, so that a failed comparison of window texts
// shows the texts instead of their UTF-16 code units.

#include <QString>

#include <ostream>

// In the namespace of QString, where GoogleTest looks for it.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
