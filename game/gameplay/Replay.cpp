/*
 * Turns a car's per-step inputs into a list of changes, plays that list back, and moves replays to
 * and from disk. Record and RecordPose fill the replay during a run; Apply later feeds the changes
 * into a StepInput the caller keeps from step to step. Load reads a file and passes its bytes to
 * Parse, which picks the reader by the opening bytes and then runs CheckFields on the result. Save
 * writes what Bytes returns to a temporary file and renames it into place.
 */
#include "game/gameplay/Replay.h"

#include "engine/platform/OutsideFile.h"
#include "game/core/LevelIndex.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <sstream>

namespace starlap {

namespace {

constexpr const char* kMagic = "starlap-replay";

// FNV-1a over the bytes: xor first, then multiply, with the unsigned wrap-around as part of the
// result. Going through unsigned char keeps the sum independent of whether char is signed.
std::uint32_t Checksum(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// %a prints the float's exact binary value in hex (0.5 becomes 0x1p-1), so ReadFloat gets back the
// same number.
std::string Exact(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
    return buf;
}

// The whole word has to be used up: "1.5x" stops at the x and is refused. An empty word needs its
// own test, because endp then already points at the terminator. Overflow comes back as infinity
// and fails isfinite.
float ReadFloat(const std::string& word, const std::string& what) {
    char* endp = nullptr;
    const float v = std::strtof(word.c_str(), &endp);
    if (word.empty() || *endp != '\0' || !std::isfinite(v)) throw ReplayError("damaged: " + what + " is not a number");
    return v;
}

// Accepts 0 to 100000000. strtol pins a number too big for long to the largest long, which the
// upper bound refuses.
int ReadInt(const std::string& word, const std::string& what) {
    char* endp = nullptr;
    const long v = std::strtol(word.c_str(), &endp, 10);
    if (word.empty() || *endp != '\0' || v < 0 || v > 100000000) throw ReplayError("damaged: " + what + " is not a count");
    return static_cast<int>(v);
}

// ByTilt has no float slot and would land on tilt here, so Apply handles that kind before calling.
float& Slot(StepInput& in, Replay::Kind k) {
    switch (k) {
    case Replay::Kind::Throttle: return in.throttle;
    case Replay::Kind::Axis: return in.axis;
    default: return in.tilt;
    }
}

}  // namespace

std::string BestRunFileName(int level, int car) {
    return LevelIndex::FileStem(level) + "-car" + std::to_string(car) + ".replay";
}

// Expects steps in rising order, since Apply and CheckFields rely on sorted changes. Throttle 1 on
// steps 0 to 9 and 0 from step 10 leaves two throttle entries, (0, 1) and (10, 0).
void Replay::Record(int step, const StepInput& in) {
    auto note = [&](Kind k, float now, float before) {
        // Compares bits, not values, so 0.0 and -0.0 count as different. The first call notes all
        // four inputs, as there is nothing yet to compare with.
        if (!any_ || std::memcmp(&now, &before, sizeof now) != 0) changes.push_back({step, k, now});
    };
    note(Kind::Throttle, in.throttle, last_.throttle);
    note(Kind::Axis, in.axis, last_.axis);
    note(Kind::Tilt, in.tilt, last_.tilt);
    note(Kind::ByTilt, in.byTilt ? 1.0f : 0.0f, last_.byTilt ? 1.0f : 0.0f);
    last_ = in;
    any_ = true;
    steps = step + 1;
}

void Replay::RecordPose(int step, const glm::vec3& position, const glm::quat& rotation) {
    // A missed step holds up the poses until it is supplied: without step 5 the size stays 5 and
    // steps 6, 7 and on are dropped. HasPoses then sees fewer poses than steps.
    if (step != static_cast<int>(poses.size())) return;  // one pose per step, in order
    poses.push_back(PoseGrid::Snap(position, rotation, poses.empty() ? nullptr : &poses.back()));
}

bool Replay::HasPoses() const { return startStep >= 0 && !poses.empty() && static_cast<int>(poses.size()) == steps; }

// The caller owns the cursor and `in`, so the replay itself stays unchanged. Skipping steps
// forward still applies their changes in order, but going back needs a cursor of 0 and a fresh
// StepInput.
void Replay::Apply(int step, std::size_t& cursor, StepInput& in) const {
    while (cursor < changes.size() && changes[cursor].step <= step) {
        const Change& c = changes[cursor++];
        if (c.kind == Kind::ByTilt) {
            in.byTilt = c.value != 0.0f;
        } else {
            Slot(in, c.kind) = c.value;
        }
    }
}

std::string Replay::Text() const {
    std::ostringstream s;
    s << kMagic << ' ' << kOldFormat << '\n';
    s << "game " << gameVersion << '\n';
    s << "level " << level << '\n';
    s << "car " << car << '\n';
    s << "steps " << steps << '\n';
    // ParseText reads word by word, so an empty result would make it take the time for the result.
    s << "end " << (end.result.empty() ? "unfinished" : end.result) << ' ' << Exact(end.time) << ' ' << end.coins << ' '
      << Exact(end.position.x) << ' ' << Exact(end.position.y) << ' ' << Exact(end.position.z) << '\n';
    s << "changes " << changes.size() << '\n';
    for (const Change& c : changes) s << c.step << ' ' << static_cast<char>(c.kind) << ' ' << Exact(c.value) << '\n';
    std::string body = s.str();
    char sum[32];
    std::snprintf(sum, sizeof sum, "check %08" PRIx32 "\n", Checksum(body));
    return body + sum;
}

Replay Replay::Parse(const std::string& bytes, const std::string& expectVersion) {
    Replay r = bytes.rfind(kPackedMagic, 0) == 0 ? ParsePacked(bytes, expectVersion) : ParseText(bytes, expectVersion);
    r.CheckFields(expectVersion);
    return r;
}

// What both formats must hold, once read: a replay that passes drives nothing out of bounds.
void Replay::CheckFields(const std::string& expectVersion) const {
    if (!expectVersion.empty() && gameVersion != expectVersion) {
        throw ReplayError("recorded by starlap " + gameVersion + "; this is starlap " + expectVersion);
    }
    if (steps > kMostSteps) throw ReplayError("damaged: more steps than a run can have");
    if (end.result != "finish" && end.result != "crash" && end.result != "unfinished") {
        throw ReplayError("damaged: unknown result '" + end.result + "'");
    }
    // -1 means not known, so 600 steps allow -1 to 599. With no steps the max still lets 0
    // through.
    if (startStep < -1 || startStep >= std::max(steps, 1)) throw ReplayError("damaged: the start line's step is past the end");
    if (!poses.empty() && static_cast<int>(poses.size()) != steps) throw ReplayError("damaged: fewer poses than steps");
    int lastStep = 0;
    for (const Change& c : changes) {
        if (c.step < lastStep || c.step >= std::max(steps, 1)) throw ReplayError("damaged: changes out of step order");
        lastStep = c.step;
    }
}

// The key order has to match Text. startStep and poses keep their defaults, so HasPoses is false
// for a replay read here.
Replay Replay::ParseText(const std::string& text, const std::string& expectVersion) {
    // The checksum first: a damaged file is refused before any field is trusted.
    const std::size_t at = text.rfind("check ");
    if (at == std::string::npos || (at > 0 && text[at - 1] != '\n')) {
        if (text.rfind(kMagic, 0) != 0) throw ReplayError("not a replay file");
        throw ReplayError("damaged: the checksum line is missing (cut short?)");
    }
    const std::string body = text.substr(0, at);
    char sum[32];
    std::snprintf(sum, sizeof sum, "check %08" PRIx32, Checksum(body));
    const std::string tail = text.substr(at);
    if (tail != std::string(sum) + "\n" && tail != sum) {
        throw ReplayError("damaged: the checksum does not match the contents");
    }
    std::istringstream in(body);
    std::string word;
    int format = 0;
    if (!(in >> word) || word != kMagic) throw ReplayError("not a replay file");
    if (!(in >> format)) throw ReplayError("damaged: no format version");
    if (format != kOldFormat) {
        throw ReplayError("replay format " + std::to_string(format) + ", this game reads formats " + std::to_string(kOldFormat) +
                          " and " + std::to_string(kFormat));
    }
    Replay r;
    auto expect = [&](const char* key) {
        if (!(in >> word) || word != key) throw ReplayError(std::string("damaged: expected '") + key + "'");
        if (!(in >> word)) throw ReplayError(std::string("damaged: '") + key + "' has no value");
        return word;
    };
    r.gameVersion = expect("game");
    if (!expectVersion.empty() && r.gameVersion != expectVersion) {
        throw ReplayError("recorded by starlap " + r.gameVersion + "; this is starlap " + expectVersion);
    }
    r.level = ReadInt(expect("level"), "level");
    r.car = ReadInt(expect("car"), "car");
    r.steps = ReadInt(expect("steps"), "steps");
    r.end.result = expect("end");
    if (r.end.result != "finish" && r.end.result != "crash" && r.end.result != "unfinished") {
        throw ReplayError("damaged: unknown result '" + r.end.result + "'");
    }
    std::string t, c, x, y, z;
    if (!(in >> t >> c >> x >> y >> z)) throw ReplayError("damaged: the end line is short");
    r.end.time = ReadFloat(t, "end time");
    r.end.coins = ReadInt(c, "end coins");
    r.end.position = {ReadFloat(x, "end x"), ReadFloat(y, "end y"), ReadFloat(z, "end z")};
    const int count = ReadInt(expect("changes"), "changes");
    // The announced count may be as high as 100000000, so at most 1048576 entries are reserved
    // ahead; push_back grows the vector further if the lines are really there.
    r.changes.reserve(static_cast<std::size_t>(std::min(count, 1 << 20)));
    int lastStep = 0;
    for (int i = 0; i < count; ++i) {
        std::string s, k, v;
        if (!(in >> s >> k >> v)) throw ReplayError("damaged: fewer changes than announced");
        Change ch;
        ch.step = ReadInt(s, "a change's step");
        if (ch.step < lastStep || ch.step >= std::max(r.steps, 1)) throw ReplayError("damaged: changes out of step order");
        lastStep = ch.step;
        // These four letters are the values of Kind, which makes the cast below valid; a new kind
        // has to be added here too.
        if (k.size() != 1 || std::string("vhts").find(k[0]) == std::string::npos) {
            throw ReplayError("damaged: unknown input '" + k + "'");
        }
        ch.kind = static_cast<Kind>(k[0]);
        ch.value = ReadFloat(v, "a change's value");
        r.changes.push_back(ch);
    }
    if (in >> word) throw ReplayError("damaged: more changes than announced");
    return r;
}

Replay Replay::Load(const std::filesystem::path& file, const std::string& expectVersion) {
    std::string error;
    const auto text = engine::OutsideFile::Read(file, &error);
    if (!text) throw ReplayError("cannot read the replay: " + error);
    try {
        // Parse does not know the file, so its errors are caught and thrown again with the path in
        // front.
        return Parse(*text, expectVersion);
    } catch (const ReplayError& e) {
        throw ReplayError("replay '" + file.string() + "': " + e.what());
    }
}

std::string ReplayTargetProblem(const std::filesystem::path& file) {
    const engine::FileKind kind = engine::OutsideFile::KindOf(file, false);
    if (kind == engine::FileKind::Missing || kind == engine::FileKind::Regular) return {};
    return "'" + file.string() + "' is " + engine::OutsideFile::Describe(kind) +
           ": a replay is written only to a regular file or a new path";
}

void Replay::Save(const std::filesystem::path& file) const {
    // Looked at again at the moment of writing: what stood there when the game started may have
    // been replaced since, and a rename would put the replay in place of a device or a folder.
    if (auto problem = ReplayTargetProblem(file); !problem.empty()) throw ReplayError(problem + "; nothing written");
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // A fresh temporary name, created here and nowhere else (O_EXCL, no links followed): a
    // leftover file, a pipe or a link under that name is never written through.
    static unsigned serial = 0;
    // The name lies beside the target, so the rename stays within one folder and replaces the old
    // file in one go.
    const std::filesystem::path tmp = file.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) throw ReplayError("cannot write '" + file.string() + "': " + std::strerror(errno));
    const std::string text = Bytes();
    std::size_t done = 0;
    // write may take only part of the bytes or be interrupted by a signal, so the loop goes on
    // from `done`. An error ends it and shows up below as a short count.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result counts too.
    const bool closed = ::close(fd) == 0;
    if (done != text.size() || !closed) {
        std::filesystem::remove(tmp, ec);
        throw ReplayError("cannot write '" + tmp.string() + "'");
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        throw ReplayError("cannot write '" + file.string() + "'");
    }
}

}  // namespace starlap
