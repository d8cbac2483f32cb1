// TReplaceFileStream on Windows. The new file is opened with share mode 0, so nobody else can
// open it while it is written, and it is marked for deletion from the start: if the program
// ends before Commit, Windows removes it when the handle closes. Commit unmarks it, syncs it,
// closes it and moves it over the target in one rename.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <random>

#include "framework/Exception.h"
#include "framework/FileKindsWin32.h"
#include "framework/FileNames.h"
#include "framework/ReplaceFileStream.h"
#include "framework/SystemErrorText.h"
#include "framework/TemporaryNames.h"
#include "framework/Utf16Win32.h"

namespace fw {

namespace {

// The attributes that describe a file rather than its state, kept from the file replaced.
constexpr DWORD KeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

HANDLE Handle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

std::wstring Wide(const std::string& path)
{
    return WideFromUtf8(path).value_or(std::wstring());
}

std::string FinalPath(HANDLE handle)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return std::string();
        if (length < path.size()) {
            path.resize(length);
            return Utf8FromWide(path);
        }
        path.resize(length);
    }
}

enum class TTarget { Missing, Replaceable, Refused };

// What the target is, after its links; for a link, path becomes the file it ends at, so the
// link keeps pointing at the replaced file. The open asks for the right to delete, which a
// program holding the file open without delete sharing denies, as the rename would later.
// A refusal says why in reason.
TTarget InspectTarget(std::string& path, TSystemReason& reason)
{
    const std::wstring wide = Wide(path);
    if (wide.empty()) {
        reason = SystemError(ERROR_INVALID_NAME);
        return TTarget::Refused;
    }
    if (NamesADevice(wide)) {
        reason = NotRegularFile(false);
        return TTarget::Refused;
    }
    const HANDLE handle = ::CreateFileW(wide.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return TTarget::Missing;
        reason = SystemError(error);
        return TTarget::Refused;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    TTarget target = TTarget::Refused;
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = NotRegularFile((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        reason = SystemError(ERROR_ACCESS_DENIED);  // as Windows itself refuses to replace it
    } else {
        target = TTarget::Replaceable;
        const DWORD nameAttributes = ::GetFileAttributesW(wide.c_str());
        if (nameAttributes != INVALID_FILE_ATTRIBUTES && (nameAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            path = FinalPath(handle);
            if (path.empty()) {
                reason = LastSystemError();
                target = TTarget::Refused;
            }
        }
    }
    ::CloseHandle(handle);
    return target;
}

bool MarkForDeletion(HANDLE handle, bool deleteOnClose)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleteOnClose ? TRUE : FALSE;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

TFileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    return {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

bool IsInput(const BY_HANDLE_FILE_INFORMATION& info, const std::vector<TFileIdentity>& inputs)
{
    return std::find(inputs.begin(), inputs.end(), IdentityOf(info)) != inputs.end();
}

}  // namespace

// A live stream holds its temporary open with share mode 0, so the open here fails for it;
// one opened is marked for deletion, which takes effect as the handle closes.
void RemoveLeftTemporaries(const std::string& folder, const std::function<bool(std::string_view stem)>& isTarget,
                           const std::vector<TFileIdentity>& inputs)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(Wide(folder + ".*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = Utf8FromWide(found.cFileName);
        const auto stem = TemporaryStemOf(name);
        if (!stem || !isTarget(*stem))
            continue;
        const HANDLE handle = ::CreateFileW(Wide(folder + name).c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            continue;
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info)
            && (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0
            && !IsInput(info, inputs))
            MarkForDeletion(handle, true);
        ::CloseHandle(handle);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

TReplaceFileStream::TReplaceFileStream(const std::string& fileName, const TReplaceOptions& options)
    : fileName_(fileName),
      targetPath_(fileName)
{
    TSystemReason reason;
    if (ExtractFileName(fileName).empty())
        throw EFCreateError(fileName_, NotRegularFile(true));
    if (InspectTarget(targetPath_, reason) == TTarget::Refused)
        throw EFCreateError(fileName_, reason);

    const std::string folder = ExtractFilePath(targetPath_);
    const std::string targetName = ExtractFileName(targetPath_);
    if (options.RemoveLeft) {
        const std::string stem = TemporaryStem(targetName);
        RemoveLeftTemporaries(
            folder, [&](std::string_view found) { return found == stem; }, options.Inputs);
    }
    std::random_device seed;
    std::mt19937_64 random((std::uint64_t{seed()} << 32) | seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + TemporaryName(targetName, random());
        const HANDLE handle = ::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            file_.handle_ = reinterpret_cast<std::intptr_t>(handle);
            tempPath_ = path;
            if (!MarkForDeletion(handle, true))
                throw EFCreateError(fileName_, LastSystemError());
            return;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    throw EFCreateError(fileName_, LastSystemError());
}

TReplaceFileStream::~TReplaceFileStream()
{
    // A new file still marked for deletion goes when its handle closes; one unmarked by a
    // Commit that failed after that is removed here.
    if (file_.handle_ != -1) {
        MarkForDeletion(Handle(file_.handle_), true);
        ::CloseHandle(Handle(file_.handle_));
        file_.handle_ = -1;
    }
    if (!committed_ && !tempPath_.empty())
        ::DeleteFileW(Wide(tempPath_).c_str());
}

std::string TReplaceFileStream::TargetFolder() const
{
    return ExtractFilePath(targetPath_);
}

// The move is written through already, so there is nothing left to make durable.
void SyncFolder(const std::string&) {}

void TReplaceFileStream::Park()
{
    const HANDLE handle = Handle(file_.handle_);
    file_.Flush();
    const auto version = file_.Version();
    if (!version || !MarkForDeletion(handle, false))
        throw EFCreateError(fileName_, LastSystemError());
    parked_ = version->Identity;
    ::CloseHandle(handle);
    file_.handle_ = -1;
}

void TReplaceFileStream::Commit(TRenameSync)
{
    std::string target = targetPath_;
    TSystemReason reason;
    if (InspectTarget(target, reason) == TTarget::Refused)
        throw EFCreateError(fileName_, reason);
    if (target != targetPath_)  // the link was moved to another file while this one was written
        throw EFCreateError(fileName_);
    if (parked_) {
        // Opened again by its name, which must still be the file written, and held with share
        // mode 0 up to the rename, as while it was written.
        const HANDLE handle = ::CreateFileW(Wide(tempPath_).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            throw EFCreateError(fileName_, LastSystemError());
        file_.handle_ = reinterpret_cast<std::intptr_t>(handle);
        const auto version = file_.Version();
        if (!version || version->Identity != *parked_)
            throw EFCreateError(fileName_);
    }
    const HANDLE handle = Handle(file_.handle_);
    const DWORD oldAttributes = ::GetFileAttributesW(Wide(targetPath_).c_str());
    if (oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & KeptAttributes) != 0) {
        FILE_BASIC_INFO basic{};  // zero times and attributes: left as they are
        basic.FileAttributes = oldAttributes & KeptAttributes;
        if (!::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic))
            throw EFCreateError(fileName_, LastSystemError());
    }
    if (!parked_)
        file_.Flush();
    if (!MarkForDeletion(handle, false))
        throw EFCreateError(fileName_, LastSystemError());
    ::CloseHandle(handle);
    file_.handle_ = -1;
    if (!::MoveFileExW(Wide(tempPath_).c_str(), Wide(targetPath_).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw EFCreateError(fileName_, LastSystemError());
    committed_ = true;
}

}  // namespace fw
