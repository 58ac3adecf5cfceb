// Format 2 of the replay file (see Replay.h): the fields, the input changes and the poses packed
// as variable-length integers, column by column, and deflated.
//
// Each column is written as what is left once the obvious is taken out: a change's step as the
// steps since the change before; an input's value as the difference of its float's bits from that
// input's value before (the bot's steering moves a little every step, so the high bits repeat);
// each coordinate of a pose as its difference from where the two poses before it would have put
// it (the change of the change: zero or one on the grid for a car in free motion). Deflate then
// squeezes the runs of small numbers.
#include "game/gameplay/Replay.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace starlap {

namespace {

constexpr std::size_t kHeader = 12;               // compressed size, inflated size, CRC-32
// ParsePacked refuses a larger announced size before it allocates the buffer.
constexpr std::uint32_t kMostBody = 64u << 20;     // bytes, once inflated
constexpr int kInputKinds = 4;
// The position in this table is the number stored in the file, so reordering it would change the
// meaning of files already written. KindIndex is the reverse lookup.
constexpr Replay::Kind kKinds[kInputKinds] = {Replay::Kind::Throttle, Replay::Kind::Axis, Replay::Kind::Tilt,
                                              Replay::Kind::ByTilt};
// Also indexed by the number in the file. "unfinished" has to stay first, because ResultIndex
// falls back to 0 for a result it does not find, such as an empty one.
constexpr const char* kResults[] = {"unfinished", "finish", "crash"};

std::uint32_t BitsOf(float v) {
    std::uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

float FloatOf(std::uint32_t b) {
    float v = 0.0f;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// Lowest byte first by shifting, so the file does not depend on the machine's byte order:
// 0x01020304 goes out as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// The caller makes sure four bytes remain at `at`. The step through unsigned char matters: a
// negative char would set all the higher bits as well.
std::uint32_t GetU32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)])) << (8 * i);
    return v;
}

class Writer {
public:
    // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC
    // 02, and anything below 128 takes one byte.
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<char>((v & 0x7F) | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<char>(v));
    }
    // Zigzag: 0, -1, 1, -2 become 0, 1, 2, 3, so small numbers of either sign take one byte.
    // Without it -1 would be 64 one bits and take ten.
    void Signed(std::int64_t v) { Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
    void Float(float v) { PutU32(out, BitsOf(v)); }
    void Text(const std::string& s) {
        Varint(s.size());
        out += s;
    }
    std::string out;
};

// Reads what Writer wrote, in the same order of calls, since the bytes carry no tags. It only
// views the string, which must outlive it. at_ never passes the end, so the subtraction in left()
// cannot wrap.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}

    std::uint64_t Varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= in_.size()) throw ReplayError("damaged: the contents end before their fields do");
            const auto byte = static_cast<unsigned char>(in_[at_++]);
            v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return v;
        }
        throw ReplayError("damaged: a number runs on past 64 bits");
    }
    // A signed number within `most` of zero either way, or the file is damaged at `what` (the
    // sums a reader builds from them stay far from overflow).
    std::int64_t Signed(const char* what, std::int64_t most) {
        const std::uint64_t z = Varint();
        // Undoes the zigzag: z = 5 gives 2 ^ -1 = -3.
        const std::int64_t v = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
        if (v < -most || v > most) throw ReplayError(std::string("damaged: ") + what + " is out of range");
        return v;
    }
    // A whole number from 0 to `most`, or the file is damaged at `what`.
    int Count(const char* what, std::int64_t most) {
        const std::uint64_t v = Varint();
        // Compared as unsigned before the cast, so a huge number cannot turn negative and slip
        // under the limit. `most` has to fit an int.
        if (v > static_cast<std::uint64_t>(most)) throw ReplayError(std::string("damaged: ") + what + " is out of range");
        return static_cast<int>(v);
    }
    float Float(const char* what) {
        if (left() < 4) throw ReplayError("damaged: the contents end before their fields do");
        const float v = FloatOf(GetU32(in_, at_));
        at_ += 4;
        if (!std::isfinite(v)) throw ReplayError(std::string("damaged: ") + what + " is not a number");
        return v;
    }
    std::string Text(std::size_t most) {
        const std::uint64_t n = Varint();
        if (n > most || n > in_.size() - at_) throw ReplayError("damaged: a text runs past the contents");
        std::string s(in_.substr(at_, static_cast<std::size_t>(n)));
        at_ += static_cast<std::size_t>(n);
        return s;
    }
    bool done() const { return at_ == in_.size(); }
    std::size_t left() const { return in_.size() - at_; }

private:
    std::string_view in_;
    std::size_t at_ = 0;
};

// --- the grid --------------------------------------------------------------------------------

std::int64_t PositionToGrid(float v) {
    // Rounds to the nearest grid step: 0.3 m is 153.6 steps, kept as 154, and comes back as
    // 0.30078125 m. The clamp holds the result within 512000000 either way.
    return std::llround(static_cast<double>(std::clamp(v, -PoseGrid::kReach, PoseGrid::kReach)) * PoseGrid::kPerMetre);
}
// Dividing by a power of two is exact, so a snapped position maps to the same grid number again
// and saving it repeatedly does not make it drift.
float GridToPosition(std::int64_t q) { return static_cast<float>(q) / PoseGrid::kPerMetre; }
std::int64_t RotationToGrid(float v) { return std::llround(std::clamp(v, -1.0f, 1.0f) * PoseGrid::kPerUnit); }
float GridToRotation(std::int64_t q) { return static_cast<float>(q) / PoseGrid::kPerUnit; }

std::array<std::int64_t, 7> ToGrid(const RunPose& p) {
    const glm::quat& r = p.rotation;
    return {PositionToGrid(p.position.x), PositionToGrid(p.position.y), PositionToGrid(p.position.z),
            RotationToGrid(r.x),          RotationToGrid(r.y),          RotationToGrid(r.z),
            RotationToGrid(r.w)};
}

RunPose FromGrid(const std::array<std::int64_t, 7>& q) {
    RunPose p;
    p.position = {GridToPosition(q[0]), GridToPosition(q[1]), GridToPosition(q[2])};
    // glm's constructor takes w first, while ToGrid stores it last, hence index 6 ahead of 3, 4
    // and 5.
    p.rotation = glm::quat(GridToRotation(q[6]), GridToRotation(q[3]), GridToRotation(q[4]), GridToRotation(q[5]));
    return p;
}

// The largest grid number per column, in ToGrid's order: 512000000 for the three coordinates, 8192
// for the four rotation parts.
constexpr std::int64_t kGridReach[7] = {
    static_cast<std::int64_t>(PoseGrid::kReach * PoseGrid::kPerMetre), static_cast<std::int64_t>(PoseGrid::kReach * PoseGrid::kPerMetre),
    static_cast<std::int64_t>(PoseGrid::kReach * PoseGrid::kPerMetre), static_cast<std::int64_t>(PoseGrid::kPerUnit),
    static_cast<std::int64_t>(PoseGrid::kPerUnit), static_cast<std::int64_t>(PoseGrid::kPerUnit), static_cast<std::int64_t>(PoseGrid::kPerUnit)};

// Where the two values before would put the next one: at rest stays, in motion keeps its pace.
std::int64_t Predicted(const std::vector<std::array<std::int64_t, 7>>& q, std::size_t n, int c) {
    if (n == 0) return 0;
    if (n == 1) return q[0][static_cast<std::size_t>(c)];
    // Goes on by the last difference: after 10 and 13 comes 16, so a real 16 is stored as 0 and a
    // real 17 as 1.
    return 2 * q[n - 1][static_cast<std::size_t>(c)] - q[n - 2][static_cast<std::size_t>(c)];
}

int KindIndex(Replay::Kind k) {
    for (int i = 0; i < kInputKinds; ++i) {
        if (kKinds[i] == k) return i;
    }
    return 0;
}

int ResultIndex(const std::string& result) {
    for (int i = 0; i < 3; ++i) {
        if (result == kResults[i]) return i;
    }
    return 0;
}

// --- the body --------------------------------------------------------------------------------

void PutChanges(Writer& w, const std::vector<Replay::Change>& changes) {
    // Three columns follow: all steps, all kinds, all values. GetChanges reads them in the same
    // order. Steps 0, 0, 5, 9 are written as 0, 0, 5, 4.
    w.Varint(changes.size());
    int lastStep = 0;
    for (const auto& c : changes) {
        w.Varint(static_cast<std::uint64_t>(std::max(c.step - lastStep, 0)));
        lastStep = c.step;
    }
    for (const auto& c : changes) w.Varint(static_cast<std::uint64_t>(KindIndex(c.kind)));
    // Each kind is compared with its own last value, starting from zero bits: a first throttle of
    // 1.0 is written as 1065353216, a later return to 0.0 as -1065353216.
    std::array<std::uint32_t, kInputKinds> last{};
    for (const auto& c : changes) {
        auto& before = last[static_cast<std::size_t>(KindIndex(c.kind))];
        w.Signed(static_cast<std::int64_t>(BitsOf(c.value)) - static_cast<std::int64_t>(before));
        before = BitsOf(c.value);
    }
}

// `steps` must have been read already: a step holds at most one change per kind, so steps times
// four also limits the count.
std::vector<Replay::Change> GetChanges(Reader& r, int steps) {
    // Each change takes three bytes at least: a count past what is left cannot be true.
    const int count = r.Count("the number of input changes",
                              std::min(static_cast<std::int64_t>(std::max(steps, 1)) * kInputKinds, static_cast<std::int64_t>(r.left() / 3)));
    std::vector<Replay::Change> changes(static_cast<std::size_t>(count));
    int step = 0;
    for (auto& c : changes) {
        // The differences cannot be negative, so the steps come out in order, and checking the sum
        // each time keeps it far from int overflow. CheckFields later compares the steps with the
        // run's length.
        step += r.Count("a change's step", Replay::kMostSteps);
        if (step > Replay::kMostSteps) throw ReplayError("damaged: changes out of step order");
        c.step = step;
    }
    for (auto& c : changes) c.kind = kKinds[r.Count("an input's kind", kInputKinds - 1)];
    std::array<std::uint32_t, kInputKinds> last{};
    for (auto& c : changes) {
        auto& before = last[static_cast<std::size_t>(KindIndex(c.kind))];
        const std::int64_t bits = static_cast<std::int64_t>(before) + r.Signed("a change's value", 0xFFFFFFFFll);
        // The sum has to land in 32 bits again to be a float's pattern; it then becomes the base
        // for the next change of the same kind.
        if (bits < 0 || bits > 0xFFFFFFFFll) throw ReplayError("damaged: a change's value is out of range");
        before = static_cast<std::uint32_t>(bits);
        c.value = FloatOf(before);
        if (!std::isfinite(c.value)) throw ReplayError("damaged: a change's value is not a number");
    }
    return changes;
}

void PutPoses(Writer& w, const std::vector<RunPose>& poses) {
    w.Varint(poses.size());
    std::vector<std::array<std::int64_t, 7>> q;
    q.reserve(poses.size());
    for (const RunPose& p : poses) q.push_back(ToGrid(p));
    // One coordinate over the whole run, then the next. The full grid is built first because
    // Predicted looks up to two poses back.
    for (int c = 0; c < 7; ++c) {
        for (std::size_t n = 0; n < q.size(); ++n) w.Signed(q[n][static_cast<std::size_t>(c)] - Predicted(q, n, c));
    }
}

std::vector<RunPose> GetPoses(Reader& r, int steps) {
    const int count = r.Count("the number of poses", steps);
    if (count != 0 && count != steps) throw ReplayError("damaged: fewer poses than steps");
    // Each pose takes seven bytes at least, one per column, so a false count is caught before 56
    // bytes per pose are allocated.
    if (static_cast<std::size_t>(count) > r.left() / 7) throw ReplayError("damaged: the contents end before their poses do");
    std::vector<std::array<std::int64_t, 7>> q(static_cast<std::size_t>(count));
    for (int c = 0; c < 7; ++c) {
        for (std::size_t n = 0; n < q.size(); ++n) {
            // With two earlier values within R of zero, the prediction 2a - b lies within 3R and
            // the true value within R, so a proper difference never exceeds 4R. n has to rise, as
            // Predicted reads the values just restored.
            const std::int64_t v = Predicted(q, n, c) + r.Signed("a pose", 4 * kGridReach[c]);
            if (v < -kGridReach[c] || v > kGridReach[c]) throw ReplayError("damaged: a pose lies out of reach");
            q[n][static_cast<std::size_t>(c)] = v;
        }
    }
    std::vector<RunPose> poses;
    poses.reserve(q.size());
    for (const auto& g : q) poses.push_back(FromGrid(g));
    return poses;
}

}  // namespace

glm::vec3 PoseGrid::Snap(const glm::vec3& position) {
    return {GridToPosition(PositionToGrid(position.x)), GridToPosition(PositionToGrid(position.y)),
            GridToPosition(PositionToGrid(position.z))};
}

RunPose PoseGrid::Snap(const glm::vec3& position, const glm::quat& rotation, const RunPose* previous) {
    glm::quat r = glm::length(rotation) > 0.0f ? glm::normalize(rotation) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (previous && glm::dot(r, previous->rotation) < 0.0f) r = -r;
    return FromGrid(ToGrid(RunPose{position, r}));
}

// The order of the fields is the file's layout and has to match ParsePacked. The header is put
// together last, as it needs both sizes and the checksum of the compressed bytes.
std::string Replay::Bytes() const {
    Writer w;
    w.Text(gameVersion);
    w.Varint(static_cast<std::uint64_t>(std::max(level, 0)));
    w.Varint(static_cast<std::uint64_t>(std::max(car, 0)));
    w.Varint(static_cast<std::uint64_t>(std::max(steps, 0)));
    // Shifted by one so that -1, not known, is stored as 0; ParsePacked takes the one off again.
    w.Varint(static_cast<std::uint64_t>(std::max(startStep + 1, 0)));
    w.Varint(static_cast<std::uint64_t>(ResultIndex(end.result)));
    w.Float(end.time);
    w.Varint(static_cast<std::uint64_t>(std::max(end.coins, 0)));
    w.Float(end.position.x);
    w.Float(end.position.y);
    w.Float(end.position.z);
    PutChanges(w, changes);
    PutPoses(w, poses);

    // compressBound gives the worst case; compress2 replaces packedSize with the size really used,
    // and the string is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(w.out.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(w.out.data()),
                  static_cast<uLong>(w.out.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw ReplayError("the replay could not be packed");
    }
    packed.resize(packedSize);
    std::string file(kPackedMagic);
    PutU32(file, static_cast<std::uint32_t>(packed.size()));
    PutU32(file, static_cast<std::uint32_t>(w.out.size()));
    PutU32(file, static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uInt>(packed.size()))));
    return file + packed;
}

// Works from the outside in: header present, length exact, checksum, claimed size, inflating, then
// the fields. Parse calls it only once the opening text has matched.
Replay Replay::ParsePacked(const std::string& bytes, const std::string& expectVersion) {
    const std::string_view in(bytes);
    // 17 characters of text and 12 bytes of header, so the compressed bytes start at 29.
    const std::size_t begin = kPackedMagic.size() + kHeader;
    if (in.size() < begin) throw ReplayError("damaged: cut short before its contents");
    const std::uint32_t packedSize = GetU32(in, kPackedMagic.size());
    const std::uint32_t bodySize = GetU32(in, kPackedMagic.size() + 4);
    if (in.size() - begin < packedSize) throw ReplayError("damaged: cut short (" + std::to_string(in.size() - begin) + " of " +
                                                          std::to_string(packedSize) + " bytes of contents)");
    if (in.size() - begin > packedSize) throw ReplayError("damaged: more bytes than the contents announce");
    const std::string_view packed = in.substr(begin);
    const auto sum = static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uInt>(packed.size())));
    if (sum != GetU32(in, kPackedMagic.size() + 8)) throw ReplayError("damaged: the checksum does not match the contents");
    if (bodySize > kMostBody) throw ReplayError("damaged: the contents claim " + std::to_string(bodySize) + " bytes");
    std::string body(bodySize, '\0');
    uLongf got = bodySize;
    // Contents too large for the buffer make uncompress fail; contents too small succeed but leave
    // `got` below bodySize, hence both tests.
    if (uncompress(reinterpret_cast<Bytef*>(body.data()), &got, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        got != bodySize) {
        throw ReplayError("damaged: the contents do not unpack");
    }

    Reader r(body);
    Replay out;
    out.gameVersion = r.Text(256);
    // The version first: a replay of another game version is refused for that, not for its contents.
    if (!expectVersion.empty() && out.gameVersion != expectVersion) {
        throw ReplayError("recorded by starlap " + out.gameVersion + "; this is starlap " + expectVersion);
    }
    out.level = r.Count("the level", 100'000'000);
    out.car = r.Count("the car", 100'000'000);
    out.steps = r.Count("the number of steps", kMostSteps);
    out.startStep = r.Count("the start line's step", kMostSteps) - 1;
    out.end.result = kResults[r.Count("the result", 2)];
    out.end.time = r.Float("the end time");
    out.end.coins = r.Count("the coins", 100'000'000);
    // The three initialisers run from left to right, matching the order in which Bytes wrote x, y
    // and z.
    const float x = r.Float("the end x"), y = r.Float("the end y"), z = r.Float("the end z");
    out.end.position = {x, y, z};
    out.changes = GetChanges(r, out.steps);
    out.poses = GetPoses(r, out.steps);
    // Bytes left over mean that the fields read do not account for the whole body, so the replay
    // is refused.
    if (!r.done()) throw ReplayError("damaged: more contents than its fields");
    return out;
}

}  // namespace starlap
