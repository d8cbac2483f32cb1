/*
 * Appends the message piece by piece, so a tag with NUL bytes goes into the text whole, next to
 * its real length.
 */
#include "container/DIFFErrors.h"

#include <string>

namespace diffchunks {

EDIFFParseError TagLengthError(std::string_view attempt, std::string_view tag)
{
    std::string message = "DIFF tag must be 5 characters; cannot ";
    message += attempt;
    message += ' ';
    message += std::to_string(tag.size());
    message += "-char string \"";
    message += tag;
    message += "\".";
    return EDIFFParseError(std::move(message));
}

}  // namespace diffchunks
