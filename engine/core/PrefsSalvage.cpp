#include "engine/core/PrefsSalvage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace engine {

namespace {

// The parts of SQLite's file format (sqlite.org/fileformat.html) a page-level read needs.
constexpr char kHeaderMagic[] = "SQLite format 3";  // and a NUL: the first 16 bytes of the file
constexpr std::size_t kFileHeader = 100;            // on page 1, before its b-tree page header
constexpr std::uint8_t kIndexInterior = 0x02, kIndexLeaf = 0x0a, kTableLeaf = 0x0d;
constexpr std::uint32_t kWalMagic = 0x377f0682;  // the low bit: checksums in big-endian words
constexpr std::size_t kWalHeader = 32, kFrameHeader = 24;
constexpr std::uint64_t kLongestValue = 1'000'000'000;  // SQLite's own largest value

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}
std::uint32_t Be16(const std::uint8_t* p) { return std::uint32_t{p[0]} << 8 | p[1]; }

// An SQLite varint at `p`: the bytes it took, 0 when it runs past `end`.
std::size_t Varint(const std::uint8_t* p, const std::uint8_t* end, std::uint64_t& v) {
    v = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        if (p + i >= end) return 0;
        if (i == 8) {
            v = (v << 8) | p[i];
            return 9;
        }
        v = (v << 7) | (p[i] & 0x7f);
        if ((p[i] & 0x80) == 0) return i + 1;
    }
    return 0;
}

struct Fd {
    int fd = -1;
    explicit Fd(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    std::uint64_t Size() const {
        struct stat st {};
        return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    }
    bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) const {
        std::size_t done = 0;
        while (done < n) {
            const ssize_t got = ::pread(fd, out + done, n - done, static_cast<off_t>(offset + done));
            if (got <= 0) return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    }
};

// One page as read: its bytes, of which the first `valid` are the file's (a file cut inside a
// page keeps that page's beginning; the rest reads as zeros and holds nothing).
struct Page {
    Bytes bytes;
    std::size_t valid = 0;
    std::uint8_t operator[](std::size_t i) const { return bytes[i]; }
    const std::uint8_t* data() const { return bytes.data(); }
};

// The store's pages, each from the newest committed frame of the log that holds it, else from
// the main file.
class Pages {
public:
    Pages(const Fd& main, const Fd& wal, std::uint32_t pageSize) : main_(main), wal_(wal), size_(pageSize) {
        mainBytes_ = main.Size();
        count_ = static_cast<std::uint32_t>(std::min<std::uint64_t>((mainBytes_ + pageSize - 1) / pageSize, UINT32_MAX));
        ReadLog();
    }
    std::uint32_t size() const { return size_; }
    std::uint32_t count() const { return count_; }
    std::optional<Page> Get(std::uint32_t n) const {
        if (n == 0 || n > count_) return std::nullopt;
        Page page{Bytes(size_, 0), size_};
        if (auto inLog = log_.find(n); inLog != log_.end()) {
            if (!wal_.ReadAt(inLog->second, page.bytes.data(), size_)) return std::nullopt;
            return page;
        }
        const std::uint64_t at = std::uint64_t{n - 1} * size_;
        if (at >= mainBytes_) return std::nullopt;
        page.valid = static_cast<std::size_t>(std::min<std::uint64_t>(size_, mainBytes_ - at));
        if (!main_.ReadAt(at, page.bytes.data(), page.valid)) return std::nullopt;
        return page;
    }

private:
    // Frames count only up to the last commit whose salts and running checksum hold, as SQLite
    // itself reads the log after a crash.
    void ReadLog() {
        const std::uint64_t logSize = wal_.Size();
        std::uint8_t head[kWalHeader];
        if (logSize < kWalHeader || !wal_.ReadAt(0, head, kWalHeader)) return;
        const std::uint32_t magic = Be32(head);
        if ((magic & ~1u) != kWalMagic || Be32(head + 8) != size_) return;
        const bool bigEndian = (magic & 1u) != 0;
        std::uint32_t s0 = 0, s1 = 0;
        auto sum = [&](const std::uint8_t* p, std::size_t n) {
            for (std::size_t i = 0; i + 8 <= n; i += 8) {
                s0 += (bigEndian ? Be32(p + i) : Le32(p + i)) + s1;
                s1 += (bigEndian ? Be32(p + i + 4) : Le32(p + i + 4)) + s0;
            }
        };
        sum(head, 24);
        if (s0 != Be32(head + 24) || s1 != Be32(head + 28)) return;
        const std::uint32_t salt1 = Be32(head + 16), salt2 = Be32(head + 20);
        std::map<std::uint32_t, std::uint64_t> pending;
        Bytes frame(kFrameHeader + size_);
        for (std::uint64_t at = kWalHeader; at + frame.size() <= logSize; at += frame.size()) {
            if (!wal_.ReadAt(at, frame.data(), frame.size())) break;
            if (Be32(frame.data() + 8) != salt1 || Be32(frame.data() + 12) != salt2) break;
            sum(frame.data(), 8);
            sum(frame.data() + kFrameHeader, size_);
            if (s0 != Be32(frame.data() + 16) || s1 != Be32(frame.data() + 20)) break;
            const std::uint32_t page = Be32(frame.data());
            if (page == 0) break;
            pending[page] = at + kFrameHeader;
            if (const std::uint32_t pagesAfterCommit = Be32(frame.data() + 4); pagesAfterCommit != 0) {
                for (const auto& [p, offset] : pending) log_[p] = offset;
                pending.clear();
                count_ = std::max(count_, pagesAfterCommit);
            }
        }
    }

    const Fd& main_;
    const Fd& wal_;
    std::uint32_t size_;
    std::uint64_t mainBytes_ = 0;
    std::uint32_t count_ = 0;
    std::map<std::uint32_t, std::uint64_t> log_;  // page -> offset of its newest committed copy
};

class Salvager {
public:
    Salvager(const Pages& pages, std::uint32_t usable) : pages_(pages), usable_(usable) {}

    std::vector<PrefEntry> Run() {
        const auto first = pages_.Get(1);
        std::set<std::uint32_t> free, reached;
        if (first && std::memcmp(first->data(), kHeaderMagic, sizeof kHeaderMagic) == 0) {
            free = FreeList(*first);
            if (const std::uint32_t root = RootPage(*first)) Walk(root, free, reached);
        }
        std::vector<PrefEntry> rows;
        std::set<std::string> keys;
        for (std::uint32_t n : reached) {
            if (auto page = pages_.Get(n)) Rows(*page, rows, keys);
        }
        // Then whatever of the table's shape the tree no longer reaches: a part whose parent was lost.
        for (std::uint32_t n = 2; n <= pages_.count(); ++n) {
            if (reached.count(n) || free.count(n)) continue;
            if (auto page = pages_.Get(n)) Rows(*page, rows, keys);
        }
        return rows;
    }

private:
    // The largest and smallest payload a cell keeps on its own page (the rest overflows).
    std::uint64_t MaxLocal(std::uint8_t type) const {
        return type == kTableLeaf ? usable_ - 35 : (std::uint64_t{usable_} - 12) * 64 / 255 - 23;
    }
    std::uint64_t MinLocal() const { return (std::uint64_t{usable_} - 12) * 32 / 255 - 23; }

    // The whole payload of a cell whose local part starts at `at`: false when any of it is missing.
    bool Payload(const Page& page, std::size_t at, std::uint64_t size, std::uint8_t type, std::string& out) const {
        const std::uint64_t maxLocal = MaxLocal(type), minLocal = MinLocal();
        std::uint64_t local = size;
        if (size > maxLocal) {
            const std::uint64_t k = minLocal + (size - minLocal) % (usable_ - 4);
            local = k <= maxLocal ? k : minLocal;
        }
        const bool overflows = local < size;
        const std::size_t end = std::min<std::size_t>(usable_, page.valid);
        if (size > kLongestValue || at + local + (overflows ? 4 : 0) > end) return false;  // cut off
        if ((size - local) / (usable_ - 4) > pages_.count()) return false;
        out.assign(reinterpret_cast<const char*>(page.data() + at), static_cast<std::size_t>(local));
        if (!overflows) return true;
        std::uint32_t next = Be32(page.data() + at + local);
        std::set<std::uint32_t> seen;
        while (out.size() < size) {
            if (!seen.insert(next).second) return false;
            const auto more = pages_.Get(next);
            if (!more) return false;
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(usable_ - 4, size - out.size()));
            if (4 + take > more->valid) return false;
            out.append(reinterpret_cast<const char*>(more->data() + 4), take);
            next = Be32(more->data());
        }
        return true;
    }

    // A record of exactly `columns` values; each as (serial type, bytes).
    static bool Record(const std::string& payload, std::size_t columns, std::vector<std::pair<std::uint64_t, std::string>>& out) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(payload.data());
        const auto* end = p + payload.size();
        std::uint64_t headerSize = 0;
        std::size_t at = Varint(p, end, headerSize);
        if (at == 0 || headerSize > payload.size() || headerSize < at) return false;
        std::vector<std::uint64_t> types;
        while (at < headerSize) {
            std::uint64_t t = 0;
            const std::size_t used = Varint(p + at, p + headerSize, t);
            if (used == 0 || types.size() == columns) return false;
            types.push_back(t);
            at += used;
        }
        if (types.size() != columns) return false;
        static constexpr std::uint64_t kFixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
        std::uint64_t body = headerSize;
        out.clear();
        for (std::uint64_t t : types) {
            if (t == 10 || t == 11) return false;
            const std::uint64_t n = t < 10 ? kFixed[t] : (t - 12) / 2;
            if (n > payload.size() - body) return false;
            out.emplace_back(t, payload.substr(static_cast<std::size_t>(body), static_cast<std::size_t>(n)));
            body += n;
        }
        return body == payload.size();
    }

    static bool IsText(std::uint64_t type) { return type >= 13 && type % 2 == 1; }

    static std::int64_t Integer(const std::string& bytes) {
        std::uint64_t v = bytes.empty() || (static_cast<std::uint8_t>(bytes[0]) & 0x80) == 0 ? 0 : ~std::uint64_t{0};
        for (char c : bytes) v = (v << 8) | static_cast<std::uint8_t>(c);
        return static_cast<std::int64_t>(v);
    }

    static std::optional<PrefEntry> Entry(const std::vector<std::pair<std::uint64_t, std::string>>& cols) {
        if (!IsText(cols[0].first)) return std::nullopt;
        PrefEntry e;
        e.key = cols[0].second;
        const auto& [type, bytes] = cols[1];
        if (type == 0) return std::nullopt;  // the table holds no NULL
        if (type <= 6 || type == 8 || type == 9) {
            e.kind = PrefKind::Int;
            e.intValue = type == 8 ? 0 : type == 9 ? 1 : Integer(bytes);
        } else if (type == 7) {
            e.kind = PrefKind::Float;
            const std::uint64_t bits = static_cast<std::uint64_t>(Integer(bytes));
            std::memcpy(&e.floatValue, &bits, sizeof bits);
        } else {
            e.kind = PrefKind::Text;  // text, or a blob read as its bytes (as the store reads one)
            e.textValue = bytes;
        }
        return e;
    }

    // The rows in the cells of one page of the table's shape.
    void Rows(const Page& page, std::vector<PrefEntry>& rows, std::set<std::string>& keys) const {
        const std::uint8_t type = page[0];
        if (type != kIndexLeaf && type != kIndexInterior) return;
        const std::size_t header = type == kIndexLeaf ? 8 : 12;
        const std::uint32_t cells = Be16(page.data() + 3);
        if (header + 2 * std::size_t{cells} > usable_) return;
        std::vector<std::pair<std::uint64_t, std::string>> cols;
        for (std::uint32_t i = 0; i < cells; ++i) {
            std::size_t at = Be16(page.data() + header + 2 * i);
            if (at < header + 2 * std::size_t{cells} || at >= usable_) continue;
            if (type == kIndexInterior) at += 4;  // the left child's page number
            std::uint64_t size = 0;
            const std::size_t used = Varint(page.data() + at, page.data() + std::min<std::size_t>(usable_, page.valid), size);
            std::string payload;
            if (used == 0 || !Payload(page, at + used, size, type, payload) || !Record(payload, 2, cols)) continue;
            auto e = Entry(cols);
            if (e && keys.insert(e->key).second) rows.push_back(std::move(*e));
        }
    }

    // Page 1's schema table names the root page of "prefs"; 0 when it cannot be read.
    std::uint32_t RootPage(const Page& first) const {
        const std::uint8_t* h = first.data() + kFileHeader;
        if (h[0] != kTableLeaf) return 0;
        const std::uint32_t cells = Be16(h + 3);
        std::vector<std::pair<std::uint64_t, std::string>> cols;
        for (std::uint32_t i = 0; i < cells && kFileHeader + 8 + 2 * std::size_t{i} + 2 <= usable_; ++i) {
            std::size_t at = Be16(h + 8 + 2 * i);
            std::uint64_t size = 0, rowid = 0;
            const std::uint8_t* end = first.data() + std::min<std::size_t>(usable_, first.valid);
            const std::size_t a = first.data() + at < end ? Varint(first.data() + at, end, size) : 0;
            const std::size_t b = a ? Varint(first.data() + at + a, end, rowid) : 0;
            std::string payload;
            if (!b || !Payload(first, at + a + b, size, kTableLeaf, payload) || !Record(payload, 5, cols)) continue;
            if (cols[0].second == "table" && cols[1].second == "prefs" && !IsText(cols[3].first) && cols[3].first <= 6) {
                const std::int64_t root = Integer(cols[3].second);
                if (root > 1 && root <= pages_.count()) return static_cast<std::uint32_t>(root);
            }
        }
        return 0;
    }

    // The pages the free list holds (their rows were deleted); what of it reads.
    std::set<std::uint32_t> FreeList(const Page& first) const {
        std::set<std::uint32_t> free;
        std::uint32_t trunk = Be32(first.data() + 32);
        while (trunk != 0 && free.insert(trunk).second) {
            const auto page = pages_.Get(trunk);
            if (!page) break;
            const std::uint32_t leaves = Be32(page->data() + 4);
            if (leaves > usable_ / 4 - 2) break;
            for (std::uint32_t i = 0; i < leaves; ++i) free.insert(Be32(page->data() + 8 + 4 * i));
            trunk = Be32(page->data());
        }
        return free;
    }

    // The table's pages that can still be reached from its root, through what reads of the tree.
    void Walk(std::uint32_t root, const std::set<std::uint32_t>& free, std::set<std::uint32_t>& reached) const {
        std::vector<std::uint32_t> todo{root};
        while (!todo.empty()) {
            const std::uint32_t n = todo.back();
            todo.pop_back();
            if (n < 2 || n > pages_.count() || free.count(n) || !reached.insert(n).second) continue;
            const auto page = pages_.Get(n);
            if (!page || (*page)[0] != kIndexInterior) continue;
            const std::uint32_t cells = Be16(page->data() + 3);
            if (12 + 2 * std::size_t{cells} > usable_) continue;
            todo.push_back(Be32(page->data() + 8));  // the right-most child
            for (std::uint32_t i = 0; i < cells; ++i) {
                const std::size_t at = Be16(page->data() + 12 + 2 * i);
                if (at + 4 <= usable_) todo.push_back(Be32(page->data() + at));
            }
        }
    }

    const Pages& pages_;
    std::uint32_t usable_;
};

bool PowerOfTwoPage(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

}  // namespace

std::vector<PrefEntry> PrefsSalvage::Read(const std::string& path) {
    const Fd main(path);
    const Fd wal(path + "-wal");
    if (main.fd < 0) return {};
    // The page size from the file's header; when that is lost, the sizes SQLite uses, the
    // default first, keeping the first that finds anything.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> layouts;  // page size, reserved bytes
    std::uint8_t head[kFileHeader];
    if (main.Size() >= kFileHeader && main.ReadAt(0, head, kFileHeader) && std::memcmp(head, kHeaderMagic, sizeof kHeaderMagic) == 0) {
        const std::uint32_t size = Be16(head + 16) == 1 ? 65536 : Be16(head + 16);
        if (PowerOfTwoPage(size) && head[20] < size - 480) layouts.emplace_back(size, head[20]);
    }
    if (layouts.empty()) {
        for (std::uint32_t size : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u}) layouts.emplace_back(size, 0);
    }
    for (const auto& [size, reserved] : layouts) {
        const Pages pages(main, wal, size);
        auto rows = Salvager(pages, size - reserved).Run();
        if (!rows.empty()) return rows;
    }
    return {};
}

}  // namespace engine
