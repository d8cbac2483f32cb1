/*
 * Accepts a seek only to the count of bytes already written.
 */
#include "framework/StandardOutputStream.h"

#include "framework/Exception.h"

namespace fw {

void TStandardOutputStream::SetPosition(std::int64_t position)
{
    if (position != written_)
        throw EWriteError();
}

}  // namespace fw
