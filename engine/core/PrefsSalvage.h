// What a page-by-page read of a damaged prefs store still finds. SQLite's own reading stops at
// the first page it cannot follow, so a file cut short or with one bad page can give up nothing,
// though the page holding the player's record is intact. This reads the file's raw pages (and
// the committed frames of its write-ahead log, which hold the newest copies) without SQLite:
// every row of the prefs table that reads whole, found on the pages of its b-tree still
// reachable from the table's root first, then on any other page of that shape the file still
// holds (a part of the tree whose parent page was lost). Pages on the free list (deleted rows)
// are never read, and a row is taken only when every byte of it reads (its overflow pages
// included) and its record decodes exactly; each key is taken once.
#pragma once

#include "engine/core/PrefsStore.h"

#include <string>
#include <vector>

namespace engine {

class PrefsSalvage {
public:
    // The rows found in the store file at `path` (and `path`-wal), in no particular order.
    static std::vector<PrefEntry> Read(const std::string& path);
};

}  // namespace engine
