// The program's arguments on Windows, from its UTF-16 command line; argv would hold them in
// the ANSI code page, which loses every character outside it.
#include <windows.h>
#include <shlwapi.h>

#include <algorithm>

#include "framework/CommandLineWin32.h"
#include "framework/Platform.h"
#include "framework/Utf16Win32.h"

namespace fw {

namespace {

// One argument with its quotes already resolved. The flag has to be set while splitting, since
// Text no longer shows which characters were quoted.
struct TWord {
    std::wstring Text;
    bool HasWildcard = false;  // a * or ? outside double quotes
};

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// The program's name: up to the next blank, or between double quotes; backslashes are
// plain characters in it, as they are in a path.
std::size_t ReadProgramName(std::wstring_view line, std::wstring& name)
{
    // Quotes are dropped and only switch whether a blank ends the name. The index returned is that
    // of the ending blank, or the line's size.
    std::size_t i = 0;
    bool quoted = false;
    for (; i < line.size() && (quoted || !IsBlank(line[i])); ++i) {
        if (line[i] == L'"')
            quoted = !quoted;
        else
            name += line[i];
    }
    return i;
}

// The first word is the program's name and is there even for an empty line. Each further round
// skips blanks and reads one word; an argument typed as "" is kept as an empty word.
std::vector<TWord> SplitCommandLine(std::wstring_view line)
{
    std::vector<TWord> words(1);
    std::size_t i = ReadProgramName(line, words[0].Text);
    for (;;) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i == line.size())
            return words;
        TWord word;
        bool quoted = false;
        while (i < line.size() && (quoted || !IsBlank(line[i]))) {
            const wchar_t c = line[i];
            if (c == L'\\') {
                std::size_t backslashes = 0;
                while (i < line.size() && line[i] == L'\\') {
                    ++backslashes;
                    ++i;
                }
                // Before a quote, each pair of backslashes gives one. An odd one left over makes
                // the quote plain text, so three backslashes and a quote give one backslash and a
                // quote. After an even number the quote is left at i for the next round, which
                // treats it as opening or closing.
                if (i < line.size() && line[i] == L'"') {
                    word.Text.append(backslashes / 2, L'\\');
                    if (backslashes % 2 == 1) {
                        word.Text += L'"';
                        ++i;
                    }
                } else {
                    word.Text.append(backslashes, L'\\');
                }
                continue;
            }
            if (c == L'"') {
                // The doubled quote gives one and the quoted part goes on: "a""b c" is the single
                // word a"b c.
                if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
                    word.Text += L'"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
            } else {
                if (!quoted && (c == L'*' || c == L'?'))
                    word.HasWildcard = true;
                word.Text += c;
            }
            ++i;
        }
        words.push_back(std::move(word));
    }
}

// The names the pattern matches, with its folder part, in Explorer's order; none when it
// matches nothing.
std::vector<std::wstring> Expand(const std::wstring& pattern)
{
    // The system returns bare names, so the folder part is cut off here to be put back later. A
    // colon ends it too: C:*.txt has the folder part C:, and *.txt has none.
    const std::size_t cut = pattern.find_last_of(L"\\/:");
    const std::wstring folder = cut == std::wstring::npos ? std::wstring() : pattern.substr(0, cut + 1);
    std::vector<std::wstring> names;
    if (folder.find_first_of(L"*?") != std::wstring::npos)
        return names;
    WIN32_FIND_DATAW found;
    const HANDLE search =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..")
            names.emplace_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    // Sorted while still bare, as the folder part is the same for all. StrCmpLogicalW puts a2
    // before a10.
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return ::StrCmpLogicalW(a.c_str(), b.c_str()) < 0; });
    for (std::wstring& name : names)
        name.insert(0, folder);
    return names;
}

}  // namespace

std::vector<std::string> ArgumentsOfCommandLine(std::wstring_view commandLine)
{
    std::vector<std::string> arguments;
    bool first = true;
    for (const TWord& word : SplitCommandLine(commandLine)) {
        // The program's name is never expanded. An empty list means either no pattern or no match,
        // and both keep the word as it was split.
        const std::vector<std::wstring> names =
            !first && word.HasWildcard ? Expand(word.Text) : std::vector<std::wstring>();
        first = false;
        if (names.empty())
            arguments.push_back(Utf8FromWide(word.Text));
        for (const std::wstring& name : names)
            arguments.push_back(Utf8FromWide(name));
    }
    return arguments;
}

// The parameters are left unnamed because the arguments come from the system's UTF-16 command line
// instead.
std::vector<std::string> ProgramArguments(int, char**)
{
    return ArgumentsOfCommandLine(::GetCommandLineW());
}

}  // namespace fw
