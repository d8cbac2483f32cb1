/*
 * Turns exceptions and messages into the text shown to the user, and a program's file name into
 * its title. ExceptionMessageWithReason joins what ExceptionMessage and ExceptionReason give,
 * while ShownErrorText ends the message as ErrorBoxText does and then escapes its control bytes.
 */
#include "framework/ErrorText.h"

#include <new>

#include "framework/EscapedBytes.h"
#include "framework/Exception.h"

namespace fw {

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    // A last byte up to '.' in ASCII, such as '!' or ')', gets no full stop. The cast makes the
    // bytes of UTF-8 letters count as above it.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

std::string ShownErrorText(std::string_view message)
{
    return EscapedControlBytes(ErrorBoxText(message));
}

std::string ExceptionMessage(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return own->Message();
    // The text of what() for bad_alloc is up to the standard library, so the framework's own
    // message is used.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return EOutOfMemory().Message();
    return error.what();
}

std::string ExceptionReason(const std::exception& error)
{
    if (const auto* stream = dynamic_cast<const EStreamError*>(&error))
        return stream->Reason();
    return {};
}

std::string ExceptionMessageWithReason(const std::exception& error)
{
    const std::string reason = ExceptionReason(error);
    return reason.empty() ? ExceptionMessage(error) : ExceptionMessage(error) + ": " + reason;
}

std::string DefaultApplicationTitle(std::string_view programFileName, std::string_view delimiters)
{
    std::string title = ExtractFileName(programFileName, delimiters);
    // MYTOOL.EXE is cut to MYTOOL and becomes Mytool; without a dot the whole name is kept.
    title = title.substr(0, title.find('.'));
    for (std::size_t i = 1; i < title.size(); ++i)
        if (title[i] >= 'A' && title[i] <= 'Z')
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
    return title;
}

}  // namespace fw
