// The DwStorage control: a control without a window, placed on a form, that opens structured
// storage (compound) files for reading and hands out their streams' bytes. Its objects are
// late bound, so a caller reaches the control's two methods by dispatch id:
//
//     DwStorage1.Invoke(2, file)            True when the file is a compound file
//     DwStorage1.InvokeOpen(1, file, 16)    the file's root storage; raises RtError when the
//                                           file cannot be opened as one
//     storage->Directory(index, type)       the name of the root's entry number index (from 0)
//                                           and its kind: 0 no such entry, 1 storage, 2 stream
//     storage->OpenStream(name, 16)         the stream of that name; raises RtError when none
//     stream->Get(offset, value)            value's bytes from the byte offset: 1, 2 or 4 for
//                                           the integer kinds, n for a text of n characters;
//                                           bytes past the stream's end read as 0
//
// Everything is read-only: a mode that asks for writing raises RtError. Files are program
// paths. Unknown dispatch ids raise RtError 438.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/storage/compoundfile.h"

namespace stg {

// The control's dispatch ids.
constexpr int kDispOpenStorage = 1;
constexpr int kDispIsStorageFile = 2;
// Storage modes.
constexpr int STGM_READ = 0x00;
constexpr int STGM_WRITE = 0x01;
constexpr int STGM_READWRITE = 0x02;
constexpr int STGM_SHARE_EXCLUSIVE = 0x10;
// Errors raised, as the system reports them.
constexpr int kErrFileNotFound = -2147287038;  // STG_E_FILENOTFOUND
constexpr int kErrAccessDenied = -2147287035;  // STG_E_ACCESSDENIED
constexpr int kErrFileCorrupt = -2147286775;   // STG_E_DOCFILECORRUPT
constexpr int kErrNoMethod = 438;

class DwStream {
public:
    explicit DwStream(std::string bytes) : bytes_(std::move(bytes)) {}
    void Get(std::int32_t offset, std::uint8_t& value) const;
    void Get(std::int32_t offset, std::int16_t& value) const;
    void Get(std::int32_t offset, std::int32_t& value) const;
    // Fills value's length (its characters are replaced).
    void Get(std::int32_t offset, std::string& value) const;
    // The stream's length in bytes.
    std::int32_t Size() const { return static_cast<std::int32_t>(bytes_.size()); }

private:
    std::string bytes_;
};

class DwStorageObject {
public:
    explicit DwStorageObject(std::shared_ptr<const CompoundFile> file)
        : file_(std::move(file)), children_(file_->Children(0)) {}
    std::string Directory(std::int32_t& index, std::int16_t& type) const;
    std::unique_ptr<DwStream> OpenStream(const std::string& name, int mode) const;

private:
    std::shared_ptr<const CompoundFile> file_;
    std::vector<std::uint32_t> children_;  // the root's entries, walked once
};

class DwStorage : public forms::ControlOf<DwStorage> {
public:
    DwStorage() = default;
    DwStorage(forms::Form* form, const std::string& name, forms::Control* container = nullptr, int index = -1)
        : ControlOf(form, name, container, index) {}
    const char* TypeName() const override { return "DwStorage"; }
    bool IsWindowed() const override { return false; }
    bool InvisibleAtRunTime() const override { return true; }

    bool Invoke(int dispId, const std::string& file) const;
    std::unique_ptr<DwStorageObject> InvokeOpen(int dispId, const std::string& file, int mode) const;
};

}  // namespace stg
