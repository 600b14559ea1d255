// Reads through libmdb, each in a child process. libmdb trusts the pages it reads: damaged
// catalogue or table pages can make it read out of bounds, loop, or print page dumps. The
// child runs libmdb with its output sent nowhere and its memory limited, writes what it read to
// a pipe as a list of length-prefixed texts, and exits; the parent takes the answer only when
// the child ended normally, within the time limit, with an answer that parses.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

// clang-format off
#include <glib.h>
#include <mdbtools.h>
// clang-format on

#include "platform/dao/internal.h"
#include "platform/dao/values.h"
#include "platform/runtime/text.h"
#include "platform/system/eventloop.h"

// The address sanitizer reserves more address space than the child's memory limit: GCC says it
// is built in by __SANITIZE_ADDRESS__, clang by __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define KELTO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELTO_ADDRESS_SANITIZER 1
#endif
#endif

namespace dao::detail {

namespace {

constexpr std::size_t kMaxAnswer = 256u << 20;
constexpr rlim_t kChildMemory = 1024u << 20;
// While the child reads, the display is let paint this often.
constexpr int kPaintMs = 50;

class Answer {
public:
    explicit Answer(int fd) : fd_(fd) {}
    void Put(const std::string& s) {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        Write(&n, sizeof n);
        Write(s.data(), s.size());
    }

private:
    void Write(const void* data, std::size_t length) {
        const char* p = static_cast<const char*>(data);
        while (length > 0) {
            ssize_t w = ::write(fd_, p, length);
            if (w <= 0) ::_exit(3);
            p += w;
            length -= static_cast<std::size_t>(w);
        }
    }
    int fd_;
};

bool ParseAnswer(const std::string& bytes, std::vector<std::string>& out) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::uint32_t n;
        if (bytes.size() - at < sizeof n) return false;
        std::memcpy(&n, bytes.data() + at, sizeof n);
        at += sizeof n;
        if (bytes.size() - at < n) return false;
        out.push_back(bytes.substr(at, n));
        at += n;
    }
    return true;
}

// Runs work in a child process; its answer in out. False with why when it fails.
bool RunIsolated(const std::function<void(Answer&)>& work, std::vector<std::string>& out, std::string& why) {
    const double seconds = ReadTimeLeft();
    if (seconds <= 0) {
        why = "no time left within the time limit";
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(seconds));
    // However the read ends, its time counts against the limit.
    struct Spent {
        std::chrono::steady_clock::time_point start;
        ~Spent() {
            NoteReadTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    } spent{start};
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        why = "no pipe";
        return false;
    }
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        why = "no child process";
        return false;
    }
    if (child == 0) {
        ::close(fds[0]);
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
#if !defined(KELTO_ADDRESS_SANITIZER)
        struct rlimit memory {
            kChildMemory, kChildMemory
        };
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        ::alarm(static_cast<unsigned>(seconds) + 2);
        try {
            Answer answer(fds[1]);
            work(answer);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string bytes;
    bool timedOut = false, tooLong = false;
    char buffer[65536];
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        struct pollfd p {
            fds[0], POLLIN, 0
        };
        // With a display beside the loop, the window paints while the child reads.
        const bool paint = sys::HasEventPump();
        int ready = ::poll(
            &p, 1, static_cast<int>(paint ? std::min<long long>(left.count(), kPaintMs) : left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0 && paint) sys::PumpWhileBusy();
        if (ready <= 0) continue;
        ssize_t r = ::read(fds[0], buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(r));
        if (bytes.size() > kMaxAnswer) {
            tooLong = true;
            break;
        }
    }
    ::close(fds[0]);
    if (timedOut || tooLong) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        why = "no answer within the time limit";
        return false;
    }
    if (tooLong || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !ParseAnswer(bytes, out) ||
        out.empty()) {
        why = "the database could not be read";
        return false;
    }
    if (out[0] != "OK") {
        why = out[0];
        return false;
    }
    out.erase(out.begin());
    return true;
}

// The longest memo text read (in UTF-8 bytes); a longer one is cut there.
constexpr std::size_t kMaxMemoBytes = 192u << 20;

// How a column's values travel to the parent: as libmdb writes them, or raw for the kinds
// whose text the parent writes in the user's formats.
enum class ColumnKind { Plain, Memo, Date, Currency };

ColumnKind KindOf(int type) {
    switch (type) {
        case MDB_MEMO:
            return ColumnKind::Memo;
        case MDB_DATETIME:
            return ColumnKind::Date;
        case MDB_MONEY:
            return ColumnKind::Currency;
        default:
            return ColumnKind::Plain;
    }
}

// DAO's number of a column type: Jet's own, but for the decimal kind.
int DaoType(int type) { return type == MDB_NUMERIC ? dbDecimal : type; }

// The whole text of the memo in the row just fetched. libmdb writes a memo into a buffer of
// its bind size and cuts what does not fit; the size is made to hold the longest text that the
// memo's stored length gives (three UTF-8 bytes for each stored byte at most).
std::string MemoText(MdbHandle* mdb, MdbColumn* col) {
    if (col->cur_value_len < MDB_MEMO_OVERHEAD) return "";
    const auto stored =
        static_cast<std::size_t>(mdb_get_int32(mdb->pg_buf, col->cur_value_start)) & 0x3FFFFFFFu;
    const std::size_t saved = mdb->bind_size;
    mdb->bind_size = std::min(std::max(saved, 3 * stored + 16), kMaxMemoBytes);
    char* text = mdb_col_to_string(mdb, mdb->pg_buf, col->cur_value_start, MDB_MEMO, col->cur_value_len);
    mdb->bind_size = saved;
    std::string value = text ? text : "";
    g_free(text);
    return value;
}

// A date or currency value of the row just fetched, raw: the date's serial number as
// round-trip text, the currency's ten-thousandths; "" for a null.
std::string RawValue(MdbHandle* mdb, MdbColumn* col) {
    if (col->cur_value_len < 8) return "";
    if (col->col_type == MDB_DATETIME) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", mdb_get_double(mdb->pg_buf, col->cur_value_start));
        return text;
    }
    const unsigned char* at = mdb->pg_buf + col->cur_value_start;
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | at[i];  // little-endian
    return std::to_string(static_cast<std::int64_t>(bits));
}

MdbHandle* OpenMdb(const std::string& hostPath) {
    MdbHandle* mdb = mdb_open(hostPath.c_str(), MDB_NOFLAGS);
    if (!mdb) return nullptr;
    mdb_set_date_fmt(mdb, "%m/%d/%Y %H:%M:%S");
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        mdb_close(mdb);
        return nullptr;
    }
    return mdb;
}

}  // namespace

bool ReadCatalogue(const std::string& hostPath, std::vector<FakeTable>& tables, std::string& why) {
    std::vector<std::string> out;
    bool ok = RunIsolated(
        [&](Answer& a) {
            MdbHandle* mdb = OpenMdb(hostPath);
            if (!mdb) return a.Put("no catalogue");
            a.Put("OK");
            for (unsigned i = 0; i < mdb->num_catalog; ++i) {
                auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
                if (entry->object_type != MDB_TABLE) continue;
                a.Put(entry->object_name);
                a.Put(std::to_string(static_cast<std::uint32_t>(entry->flags)));
            }
        },
        out, why);
    if (!ok) return false;
    if (out.size() % 2 != 0) {
        why = "the catalogue could not be read";
        return false;
    }
    tables.clear();
    for (std::size_t i = 0; i < out.size(); i += 2) {
        const long attributes =
            TableAttributes(static_cast<std::uint32_t>(std::strtoul(out[i + 1].c_str(), nullptr, 10)));
        FakeTable& t = tables.emplace_back();
        t.name = out[i];
        t.system = (attributes & dbSystemObject) != 0;
        t.hidden = (attributes & dbHiddenObject) != 0;
    }
    return true;
}

bool ReadTable(const std::string& hostPath, const std::string& name, bool rows, FakeTable& table,
               std::string& why, std::vector<std::vector<double>>* datePoints) {
    std::vector<std::string> out;
    bool ok = RunIsolated(
        [&](Answer& a) {
            MdbHandle* mdb = OpenMdb(hostPath);
            MdbCatalogEntry* entry = nullptr;
            for (unsigned i = 0; mdb && i < mdb->num_catalog; ++i) {
                auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
                if (e->object_type == MDB_TABLE && name == e->object_name) entry = e;
            }
            MdbTableDef* t = entry ? mdb_read_table(entry) : nullptr;
            if (!t || !mdb_read_columns(t)) return a.Put("the table could not be read");
            a.Put("OK");
            a.Put(std::to_string(t->num_cols));
            std::vector<char*> bound(t->num_cols);
            std::vector<int> lengths(t->num_cols);
            for (unsigned c = 0; c < t->num_cols; ++c) {
                auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
                a.Put(col->name);
                a.Put(std::to_string(col->col_type));
                if (KindOf(col->col_type) != ColumnKind::Plain) continue;  // read from the row itself
                bound[c] = static_cast<char*>(g_malloc0(mdb->bind_size + 1));
                mdb_bind_column(t, static_cast<int>(c + 1), bound[c], &lengths[c]);
            }
            if (!rows) return;
            mdb_rewind_table(t);
            while (mdb_fetch_row(t)) {
                for (unsigned c = 0; c < t->num_cols; ++c) {
                    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
                    const ColumnKind kind = KindOf(col->col_type);
                    if (kind == ColumnKind::Memo) {
                        a.Put(MemoText(mdb, col));
                    } else if (kind != ColumnKind::Plain) {
                        a.Put(RawValue(mdb, col));
                    } else {
                        bool binary = col->col_type == MDB_OLE || col->col_type == MDB_BINARY;
                        std::size_t n = std::min<std::size_t>(std::max(lengths[c], 0), mdb->bind_size);
                        a.Put(binary ? std::string() : std::string(bound[c], strnlen(bound[c], n)));
                    }
                }
            }
        },
        out, why);
    if (!ok) return false;
    std::size_t n = out.empty() ? 0 : std::strtoul(out[0].c_str(), nullptr, 10);
    if (out.empty() || out.size() < 1 + 2 * n || (n > 0 && (out.size() - 1 - 2 * n) % n != 0) ||
        (n == 0 && out.size() != 1)) {
        why = "the table could not be read";
        return false;
    }
    table.fields.clear();
    table.types.clear();
    std::vector<ColumnKind> kinds;
    for (std::size_t c = 0; c < n; ++c) {
        const int type = std::atoi(out[2 + 2 * c].c_str());
        table.fields.push_back(out[1 + 2 * c]);
        table.types.push_back(DaoType(type));
        kinds.push_back(KindOf(type));
    }
    table.rows.clear();
    if (datePoints) datePoints->clear();
    for (std::size_t at = 1 + 2 * n; at < out.size(); at += n) {
        std::vector<std::string>& row = table.rows.emplace_back(
            out.begin() + static_cast<std::ptrdiff_t>(at), out.begin() + static_cast<std::ptrdiff_t>(at + n));
        std::vector<double>* points = datePoints ? &datePoints->emplace_back(n, std::nan("")) : nullptr;
        for (std::size_t c = 0; c < n; ++c) {
            if (row[c].empty()) continue;
            if (kinds[c] == ColumnKind::Date) {
                const double serial = std::strtod(row[c].c_str(), nullptr);
                if (points) (*points)[c] = DatePointOf(serial);
                row[c] = rt::ToUtf8(DateText(serial));
            }
            if (kinds[c] == ColumnKind::Currency) {
                row[c] = rt::ToUtf8(CurrencyText(std::strtoll(row[c].c_str(), nullptr, 10)));
            }
        }
    }
    return true;
}

}  // namespace dao::detail
