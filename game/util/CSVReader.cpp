/*
 * Cuts text into rows and cells as views, then makes strings from the cells that go into a result.
 * ReadTable and ReadPairs do the work: each switches the thread's number conventions, even for
 * empty text, then splits rows, splits cells and cleans them. The public readers choose the row
 * separators and, for tables, whether bars become spaces.
 */
#include "game/util/CSVReader.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <locale.h>

namespace starlap {

namespace {

// One "C" locale per thread, installed with uselocale() and put back before the thread ends.
class ClassicThreadLocale {
public:
    // newlocale returns null on failure; Use then does nothing and the thread keeps its current
    // locale.
    ClassicThreadLocale() : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {}
    ~ClassicThreadLocale() {
        if (!c_) return;
        // A locale must not be freed while installed, so the thread goes back to the global one
        // first; a different locale installed since is left alone.
        if (uselocale(static_cast<locale_t>(nullptr)) == c_) uselocale(LC_GLOBAL_LOCALE);
        freelocale(c_);
    }
    void Use() const {
        if (c_) uselocale(c_);
    }

private:
    locale_t c_;
};

std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Running one step past the last character pushes the final piece, so "a;;b" gives "a", "" and
    // "b", and empty text gives one empty piece.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

enum class Bars { Keep, ToSpaces };

std::string Clean(std::string_view cell, Bars bars) {
    // Trimming touches the ends only, so inner quotes stay; a cell made up of nothing but quotes
    // becomes empty.
    const auto first = cell.find_first_not_of(CSVReader::TRIM_CHARS);
    std::string out = first == std::string_view::npos
                          ? std::string()
                          : std::string(cell.substr(first, cell.find_last_not_of(CSVReader::TRIM_CHARS) - first + 1));
    if (bars == Bars::ToSpaces) {
        for (char& c : out) {
            if (c == CSVReader::space) c = ' ';
        }
    }
    return out;
}

// A row is kept when it splits into cells and its first cell is not empty.
bool Kept(const std::vector<std::string_view>& cells) { return !cells.empty() && !cells[0].empty(); }

CSVReader::Table ReadTable(std::string_view data, std::string_view rowSeparators, Bars bars) {
    UseClassicNumbersOnThisThread();
    CSVReader::Table table;
    if (data.empty()) return table;
    const auto rows = Split(data, rowSeparators);
    if (rows.size() < 2) return table;
    const auto keys = Split(rows[0], CSVReader::SPLIT_RE);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const auto cells = Split(rows[r], CSVReader::SPLIT_RE);
        // Kept sees the raw text, so a first cell of two quotes counts as filled although Clean
        // empties it.
        if (!Kept(cells)) continue;
        CSVReader::Row row;
        // With a repeated column name the later cell replaces the earlier one.
        for (std::size_t j = 0; j < keys.size() && j < cells.size(); ++j) row[std::string(keys[j])] = Clean(cells[j], bars);
        table.push_back(std::move(row));
    }
    return table;
}

CSVReader::Row ReadPairs(std::string_view data, std::string_view rowSeparators) {
    UseClassicNumbersOnThisThread();
    CSVReader::Row pairs;
    if (data.empty()) return pairs;
    const auto rows = Split(data, rowSeparators);
    if (rows.size() < 2) return pairs;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const auto cells = Split(rows[r], CSVReader::SPLIT_RE);
        if (!Kept(cells)) continue;
        if (cells.size() < 2) {
            throw CsvError("key-value table: row " + std::to_string(r + 1) + " has the key '" + std::string(cells[0]) +
                           "' and no value (expected key;value)");
        }
        // A repeated key keeps its last value.
        pairs[Clean(cells[0], Bars::ToSpaces)] = Clean(cells[1], Bars::ToSpaces);
    }
    return pairs;
}

// A space ends a row here, so '|' is the way to write one inside a cell: "k;v a;x|y" gives the key
// "a" the value "x y".
constexpr std::string_view kRowsAndSpaces = " \n\r";

}  // namespace

void UseClassicNumbersOnThisThread() {
    // The locale stays installed after this call returns, so each thread owns one until it exits.
    static thread_local ClassicThreadLocale classic;
    classic.Use();
}

TextAsset TextAsset::Load(const std::string& path) {
    try {
        return {path, engine::Paths::ReadAsset(path)};
    } catch (const std::exception& e) {
        engine::Log::Warning("Text asset '{}' could not be read: {}", path, e.what());
        return {path, ""};
    }
}

CSVReader::Table CSVReader::Read(const TextAsset& data) { return ReadTable(data.text, LINE_SPLIT_RE, Bars::Keep); }

CSVReader::Table CSVReader::Read(const std::string& file) { return Read(TextAsset::Load(file)); }

CSVReader::Table CSVReader::ReadStringData(std::string_view data) { return ReadTable(data, kRowsAndSpaces, Bars::ToSpaces); }

CSVReader::Table CSVReader::ReadStringDataType(std::string_view data) { return ReadTable(data, LINE_SPLIT_RE, Bars::ToSpaces); }

CSVReader::Row CSVReader::ReadKeyValue(std::string_view data) { return ReadPairs(data, LINE_SPLIT_RE); }

CSVReader::Row CSVReader::ReadKeyValueType(std::string_view data) { return ReadPairs(data, kRowsAndSpaces); }

}  // namespace starlap
