/*
 * Implements the DwStorage control and its storage and stream objects on top of CompoundFile.
 * InvokeOpen reads the whole file, parses it and wraps the result in a DwStorageObject, which
 * lists the root's children once. OpenStream copies one stream's bytes into a DwStream, and the
 * Get overloads read from that copy. Failures surface through rt::Raise with the storage error
 * codes.
 */
#include "platform/storage/dwstorage.h"

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/storage/internal.h"

namespace stg {

namespace {

void RequireReadOnly(int mode) {
    // Read (0) and the share flags pass; any write bit raises access denied before the file is
    // touched.
    if (mode & (STGM_WRITE | STGM_READWRITE)) rt::Raise(kErrAccessDenied, "The storage is read-only.");
}

std::string ReadFile(const std::string& file) {
    try {
        // Any read failure is reported as file not found, whatever its cause.
        return rt::ReadAllBytes(file);
    } catch (const rt::RtError&) {
        rt::Raise(kErrFileNotFound, "The file '" + file + "' could not be opened.");
    }
}

}  // namespace

void DwStream::Get(std::int32_t offset, std::uint8_t& value) const {
    // The integer overloads fill a buffer of their width through the text overload, so bytes past
    // the end read as 0: in a 3-byte stream, a 4-byte read at offset 2 gets one stream byte and
    // three zeros.
    std::string b(1, '\0');
    Get(offset, b);
    value = U8(b, 0);
}

void DwStream::Get(std::int32_t offset, std::int16_t& value) const {
    std::string b(2, '\0');
    Get(offset, b);
    value = static_cast<std::int16_t>(U16(b, 0));
}

void DwStream::Get(std::int32_t offset, std::int32_t& value) const {
    std::string b(4, '\0');
    Get(offset, b);
    value = static_cast<std::int32_t>(U32(b, 0));
}

void DwStream::Get(std::int32_t offset, std::string& value) const {
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::size_t at = static_cast<std::size_t>(offset) + i;
        // The offset >= 0 test comes first, so a negative offset reads all zeros.
        value[i] = offset >= 0 && at < bytes_.size() ? bytes_[at] : '\0';
    }
}

std::string DwStorageObject::Directory(std::int32_t& index, std::int16_t& type) const {
    // An index outside the root's children gives an empty name and kind 0, which a caller can use
    // to end a listing.
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) {
        type = kEntryEmpty;
        return "";
    }
    const DirEntry& e = file_->Entries()[children_[index]];
    type = static_cast<std::int16_t>(e.type);
    return e.name;
}

std::unique_ptr<DwStream> DwStorageObject::OpenStream(const std::string& name, int mode) const {
    RequireReadOnly(mode);
    std::uint32_t id = file_->Find(0, name);
    // Only direct children of the root are searched; a storage with that name also counts as not
    // found.
    if (id == kNoStream || file_->Entries()[id].type != kEntryStream) {
        rt::Raise(kErrFileNotFound, "The stream '" + name + "' does not exist.");
    }
    std::string bytes, why;
    if (!file_->ReadStream(id, bytes, why)) rt::Raise(kErrFileCorrupt, "The stream is damaged: " + why + ".");
    return std::make_unique<DwStream>(std::move(bytes));
}

bool DwStorage::Invoke(int dispId, const std::string& file) const {
    if (dispId != kDispIsStorageFile) rt::Raise(kErrNoMethod);
    // Reads the whole file only to test its first eight bytes; an unreadable file raises rather
    // than giving False.
    return CompoundFile::HasSignature(ReadFile(file));
}

std::unique_ptr<DwStorageObject> DwStorage::InvokeOpen(int dispId, const std::string& file, int mode) const {
    if (dispId != kDispOpenStorage) rt::Raise(kErrNoMethod);
    RequireReadOnly(mode);
    std::string why;
    // The unique_ptr from Parse becomes shared, so the storage object keeps the parsed file alive.
    std::shared_ptr<const CompoundFile> parsed = CompoundFile::Parse(ReadFile(file), why);
    if (!parsed) rt::Raise(kErrFileCorrupt, "The file is not a sound compound file: " + why + ".");
    return std::make_unique<DwStorageObject>(std::move(parsed));
}

}  // namespace stg
