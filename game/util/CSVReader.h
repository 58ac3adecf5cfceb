// CSVReader: reads small semicolon-separated tables kept as text. The first row names the
// columns; every later row becomes a map from column name to cell text. Key-value tables read
// the first two cells of every row after the header as key and value.
//
// Rules (the same for every entry point):
// - Rows end at every newline and every carriage return, so "\r\n" leaves an empty row behind,
//   which is skipped like every row whose first cell is empty.
// - Cells are split on every ";" wherever it stands: quotes do not protect a separator, they
//   are only stripped from both ends of each cell (header cells are kept as written).
// - Extra cells beyond the header are ignored; missing trailing cells leave their keys absent.
// - A missing or empty text, or a text with fewer than two rows, gives an empty table.
// - The "...StringData..." and "...KeyValue..." readers turn every '|' in a cell into a space;
//   ReadStringData and ReadKeyValueType also end rows at spaces.
//
// Every entry point switches the calling thread to the classic "C" number conventions (a point
// as decimal separator, no digit grouping) for the C library's parsing and printing on that
// thread — whatever the process locale is — so numbers read from these tables parse alike on
// every machine. Other threads keep theirs.
#pragma once

#include "game/util/TextAsset.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace starlap {

class CSVReader {
public:
    using Row = std::map<std::string, std::string>;
    using Table = std::vector<Row>;

    // Cell separator, row separators and the characters stripped from the ends of a cell.
    static constexpr std::string_view SPLIT_RE = ";";
    static constexpr std::string_view LINE_SPLIT_RE = "\n\r";
    static constexpr std::string_view TRIM_CHARS = "\"";
    // Stands for a space inside a cell in the text-based readers.
    static constexpr char space = '|';

    static Table Read(const TextAsset& data);
    // Loads the text asset at `file` (a path below the asset root); a missing file gives an
    // empty table.
    static Table Read(const std::string& file);
    static Table ReadStringData(std::string_view data);
    static Table ReadStringDataType(std::string_view data);
    // Throw CsvError when a kept row has a key and no value.
    static Row ReadKeyValue(std::string_view data);
    static Row ReadKeyValueType(std::string_view data);
};

class CsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes the calling thread use the classic "C" conventions for numbers (what the readers do).
void UseClassicNumbersOnThisThread();

}  // namespace starlap
