// The header page of a Jet database. Its bytes from 0x18 on are scrambled with RC4 under a
// fixed key; the password (20 bytes in Jet 3, 40 in Jet 4) lies at 0x42, and in Jet 4 each of
// its bytes is further masked with the creation date (the double at 0x72, as a 32-bit whole
// number, little-endian, repeated). A database without a password has only zeros there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/dao/internal.h"

namespace dao::detail {

namespace {

constexpr std::size_t kJet3Page = 2048;
constexpr std::size_t kJet4Page = 4096;
constexpr int kJet3 = 0;
constexpr int kJet4 = 1;
constexpr std::size_t kScrambledStart = 0x18;
constexpr std::size_t kPasswordAt = 0x42;
constexpr std::size_t kCreationDateAt = 0x72;
constexpr unsigned char kHeaderKey[] = {0xC7, 0xDA, 0x39, 0x6B};
constexpr char kSignature[] = "\x00\x01\x00\x00Standard Jet DB";

void Rc4(const unsigned char* key, std::size_t keyLength, unsigned char* data, std::size_t length) {
    std::array<unsigned char, 256> s;
    for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % keyLength]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (std::size_t n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

}  // namespace

int CheckHeader(const std::string& hostPath) {
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kErrCannotOpen;
    struct stat st {};
    unsigned char page[kJet3Page] = {};
    bool read =
        ::fstat(fd, &st) == 0 && ::pread(fd, page, sizeof page, 0) == static_cast<ssize_t>(sizeof page);
    ::close(fd);
    if (!read) return kErrNotDatabase;
    if (std::memcmp(page, kSignature, sizeof kSignature - 1) != 0) return kErrNotDatabase;
    int version = page[0x14];
    if (version != kJet3 && version != kJet4) return kErrNotDatabase;
    std::size_t pageSize = version == kJet3 ? kJet3Page : kJet4Page;
    std::size_t size = static_cast<std::size_t>(st.st_size);
    if (size % pageSize != 0 || size < 3 * pageSize) return kErrNotDatabase;
    std::size_t scrambled = version == kJet3 ? 126 : 128;
    Rc4(kHeaderKey, sizeof kHeaderKey, page + kScrambledStart, scrambled);
    std::size_t passwordLength = version == kJet3 ? 20 : 40;
    unsigned char mask[4] = {};
    if (version == kJet4) {
        double created;
        std::memcpy(&created, page + kCreationDateAt, sizeof created);
        std::int32_t whole =
            created > -2147483648.0 && created < 2147483647.0 ? static_cast<std::int32_t>(created) : 0;
        for (int i = 0; i < 4; ++i)
            mask[i] = static_cast<unsigned char>((static_cast<std::uint32_t>(whole) >> (8 * i)) & 0xFF);
    }
    for (std::size_t i = 0; i < passwordLength; ++i) {
        if ((page[kPasswordAt + i] ^ mask[i % 4]) != 0) return kErrBadPassword;
    }
    return 0;
}

}  // namespace dao::detail
