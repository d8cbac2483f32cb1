/*
 * Pure string rules that cut a name at its last delimiter, dot or outer quotes; no file is
 * touched, and each result is a new string.
 */
#include "framework/FileNames.h"

namespace fw {

std::string DequoteFileName(std::string_view text)
{
    // A lone quote is both front and back, hence the size test. A quoted name of 5 bytes keeps the
    // 3 from index 1.
    if (!text.empty() && text.front() == '"' && text.back() == '"')
        return text.size() == 1 ? std::string() : std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension, std::string_view delimiters)
{
    const std::string stops = std::string(delimiters) + '.';
    // Searching for dots and delimiters together keeps a folder's dot out of it: in "a.b/c" the
    // last stop is "/", so the extension is appended to the whole name.
    const std::size_t last = fileName.find_last_of(stops);
    std::string result(
        fileName.substr(0, last != std::string_view::npos && fileName[last] == '.' ? last : fileName.size()));
    result += extension;
    return result;
}

std::string ExtractFilePath(std::string_view fileName, std::string_view delimiters)
{
    const std::size_t last = fileName.find_last_of(delimiters);
    return last == std::string_view::npos ? std::string() : std::string(fileName.substr(0, last + 1));
}

std::string ExtractFileName(std::string_view fileName, std::string_view delimiters)
{
    const std::size_t last = fileName.find_last_of(delimiters);
    return std::string(last == std::string_view::npos ? fileName : fileName.substr(last + 1));
}

}  // namespace fw
