// A replay file, as a kept best run or a --replay file can be anything: every input either reads
// as a replay whose fields make sense together or is refused with ReplayError, never a crash. The
// first byte picks the form: the bytes as a file (text or packed), or the rest taken as the packed
// contents and wrapped in a sound header and checksum, so the mutations reach the field reader
// behind the checksum.
#include "game/gameplay/Replay.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string Wrapped(const std::string& body) {
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
                  static_cast<uLong>(body.size()), Z_BEST_SPEED) != Z_OK) {
        std::abort();
    }
    packed.resize(size);
    std::string file = "starlap-replay 2\n";
    PutU32(file, static_cast<std::uint32_t>(packed.size()));
    PutU32(file, static_cast<std::uint32_t>(body.size()));
    PutU32(file, static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uInt>(packed.size()))));
    return file + packed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string bytes = (data[0] & 1) ? Wrapped(rest) : rest;
    try {
        const starlap::Replay r = starlap::Replay::Parse(bytes, "");
        if (r.steps < 0 || r.steps > starlap::Replay::kMostSteps) std::abort();
        if (!r.poses.empty() && static_cast<int>(r.poses.size()) != r.steps) std::abort();  // a pose a step, or none
        int step = 0;
        for (const auto& c : r.changes) {
            if (c.step < step) std::abort();  // the changes keep step order
            step = c.step;
        }
        // What reads must write back and read again as the same replay.
        const starlap::Replay again = starlap::Replay::Parse(r.Bytes(), "");
        if (again.steps != r.steps || again.changes.size() != r.changes.size() || again.poses != r.poses) std::abort();
    } catch (const starlap::ReplayError&) {
    }
    return 0;
}
