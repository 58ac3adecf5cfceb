// The CSV reader: row and cell splitting, stripping, short and long rows, the bar-as-space
// readers, key-value errors, the number conventions of the calling thread, and the unit tables.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/util/CSVReader.h"
#include "game/util/TestReadData.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <algorithm>
#include <string>
#include <thread>

using starlap::CSVReader;
using Table = CSVReader::Table;

namespace {

// Whole tables are compared, so a key too many or too few fails the test just as a wrong value
// does.
TEST(CSVReaderTest, TablesFollowTheRowAndCellRules) {
    struct Row {
        const char* what;
        std::string text;
        Table expected;
    };
    // Each expected table is a list of rows, and each row maps a header cell to the text below it.
    // Skipped rows leave no gap: in "a;b\n;y\n3;4" the line ;y has an empty first cell, so 3;4
    // becomes the first row of the result.
    const Row rows[] = {
        {"newline", "a;b\n1;2", {{{"a", "1"}, {"b", "2"}}}},
        {"carriage return and newline", "a;b\r\n1;2\r\n", {{{"a", "1"}, {"b", "2"}}}},
        {"quotes stripped", "a;b\n\"x\";\"y\"", {{{"a", "x"}, {"b", "y"}}}},
        {"empty first cell skips the row", "a;b\n;y\n3;4", {{{"a", "3"}, {"b", "4"}}}},
        {"extra cells ignored", "a;b\n1;2;3", {{{"a", "1"}, {"b", "2"}}}},
        {"a short row sets only its keys", "a;b\n1", {{{"a", "1"}}}},
        {"quotes do not protect a separator", "a;b\n\"1;2\"", {{{"a", "1"}, {"b", "2"}}}},
        {"header cells kept as written", "\"a\";b\n1;2", {{{"\"a\"", "1"}, {"b", "2"}}}},
        {"a repeated key keeps the later cell", "a;a\n1;2", {{{"a", "2"}}}},
        {"bars stay bars", "a\nx|y", {{{"a", "x|y"}}}},
        {"header only", "a;b", {}},
        {"header and an empty line", "a;b\n", {}},
        {"empty", "", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(CSVReader::Read(starlap::TextAsset{"t", r.text}), r.expected);
    }
}

// A bar stands for a space inside a cell. ReadStringData needs this, because a real space would
// end the row there: "k;v a|b;c" is the header k;v and one row with the cells "a b" and c.
TEST(CSVReaderTest, TheStringReadersTurnBarsIntoSpaces) {
    // ReadStringData also ends rows at spaces: the space after the header ends it.
    EXPECT_EQ(CSVReader::ReadStringData("k;v a|b;c"), (Table{{{"k", "a b"}, {"v", "c"}}}));
    // This reader does not end a row at a space, so "c d" stays one cell. Quotes are stripped and
    // the bar still becomes a space.
    EXPECT_EQ(CSVReader::ReadStringDataType("k;v\n\"a|b\";c d"), (Table{{{"k", "a b"}, {"v", "c d"}}}));
    // The header row gives no entry, bars are replaced in keys as well as values, and the row with
    // an empty key is dropped without an error.
    EXPECT_EQ(CSVReader::ReadKeyValue("key;value\r\nfirst|name;Ann|Lee\nage;7\n;ignored"),
              (CSVReader::Row{{"first name", "Ann Lee"}, {"age", "7"}}));
    // Rows end at spaces here too, so the text holds a header and two rows for the key a. The
    // second replaces the value 1 with 2.
    EXPECT_EQ(CSVReader::ReadKeyValueType("k;v a;1 a;2"), (CSVReader::Row{{"a", "2"}})) << "a later row overwrites";
    EXPECT_TRUE(CSVReader::ReadKeyValue("k;v").empty());
}

TEST(CSVReaderTest, AKeyValueRowWithoutAValueIsAnError) {
    try {
        // The message is checked as well as the type, which is why this uses try and catch. The
        // header counts as row 1 and a;1 as row 2, so the lonely key is reported in row 3.
        CSVReader::ReadKeyValue("k;v\na;1\nlonely");
        ADD_FAILURE() << "accepted";
    } catch (const starlap::CsvError& e) {
        EXPECT_STREQ(e.what(), "key-value table: row 3 has the key 'lonely' and no value (expected key;value)");
    }
    EXPECT_THROW(CSVReader::ReadKeyValueType("k;v a"), starlap::CsvError);
}

TEST(CSVReaderTest, AMissingResourceGivesAnEmptyTable) {
    // A std::string argument is taken as a resource path, while a TextAsset carries its text with
    // it. A path that cannot be found does not throw: the caller gets an empty table, and the path
    // appears in the log.
    EXPECT_TRUE(CSVReader::Read(std::string("tables/no_such_table.csv")).empty());
    EXPECT_TRUE(engine::Log::Contains("no_such_table.csv"));
}

// A German locale, compiled into a temporary folder when the system has none installed.
bool UseGermanLocale() {
    // The switch applies to the whole process, not just to the calling thread, so the caller has
    // to put the "C" locale back when it is done.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;
    const auto dir = std::filesystem::temp_directory_path() / "starlap-test-locales";
    // The LC_NUMERIC file marks a finished compile, so a later run can use the folder again
    // without calling localedef.
    if (!std::filesystem::exists(dir / "de_DE.UTF-8" / "LC_NUMERIC")) {
        std::filesystem::create_directories(dir);
        const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // localedef can return a non-zero status for mere warnings after writing its output. The
        // compile therefore counts as failed only if the LC_NUMERIC file is absent too.
        if (std::system(cmd.c_str()) != 0 && !std::filesystem::exists(dir / "de_DE.UTF-8" / "LC_NUMERIC")) return false;
    }
    // The C library looks for compiled locales in LOCPATH. It is set just for the next call and
    // then removed, so later lookups use the usual folders.
    setenv("LOCPATH", dir.c_str(), 1);
    const bool ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return ok;
}

// snprintf takes the decimal sign from the locale in force for the calling thread: 1.5 prints as
// "1,50" under the German one and as "1.50" under "C".
std::string Print(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

TEST(CSVReaderTest, AfterReadingTheThreadPrintsAndParsesNumbersWithAPoint) {
    std::string seen;
    // The reader changes the number conventions of the thread that calls it, so the work runs in a
    // thread of its own and the test runner's thread keeps its settings. No lock is needed for
    // seen, because it is read after the join.
    std::thread reader([&] {
        if (!UseGermanLocale()) {
            seen = "no locale";
            return;
        }
        const std::string before = Print(1.5);
        CSVReader::Read(starlap::TextAsset{"t", "a\n1"});
        const std::string after = Print(1.5);
        const double parsed = std::strtod("2.25", nullptr);
        // This thread starts after the read and still prints a comma, which shows that the
        // process-wide locale stayed German. The comparison prints as 1 when strtod took "2.25" in
        // full; with a comma locale it would stop at the point and give 2.
        std::thread other([&] { seen = before + " " + after + " " + std::to_string(parsed == 2.25) + " other " + Print(1.5); });
        other.join();
        std::setlocale(LC_ALL, "C");
    });
    reader.join();
    // GTEST_SKIP returns from the function it stands in, so it has to be here in the test body;
    // inside the lambda it would leave just the thread.
    if (seen == "no locale") GTEST_SKIP() << "no German locale could be made (locales package, localedef)";
    EXPECT_EQ(seen, "1,50 1.50 1 other 1,50") << "only the reading thread switches";
}

TEST(CSVReaderTest, TestReadDataLogsEveryRowOfTheShippedUnitTables) {
    engine::Runtime rt;
    // The object starts inactive so that the assets are in place before the component's hooks can
    // run.
    auto* go = engine::GameObject::Create("Tables", nullptr, false);
    auto& reader = go->AddComponent<starlap::TestReadData>();
    reader.assets = {starlap::TextAsset::Load("tables/miners.csv"), starlap::TextAsset::Load("tables/soldiers.csv")};
    ASSERT_FALSE(reader.assets[0].text.empty());
    go->SetActive(true);
    const auto mark = engine::Log::LastNumber();
    rt.Frame(0.02f);
    std::vector<std::string> info;
    bool indexLine = false;
    for (const auto& l : engine::Log::Since(mark)) {
        if (l.level == engine::LogLevel::Info) info.push_back(l.text);
        if (l.level == engine::LogLevel::Error && l.text == "1") indexLine = true;
    }
    // The lines below index up to info[3], so a shorter log must stop the test here.
    ASSERT_GE(info.size(), 4u);
    EXPECT_EQ(info[0], "0miner_1Worker400.51500.6120825");
    EXPECT_EQ(info[2], "2miner_3Foreman700.5522600.82321660") << "quotes stripped";
    EXPECT_TRUE(indexLine);
    // The numbering starts again at 0 for the second table. Its first row follows the three miner
    // rows, so the assets are logged in list order.
    EXPECT_EQ(info[3], "0soldier_1Front802.5300.812.54151.22.5");
}

TEST(CSVReaderTest, TestReadDataRefusesAMissingColumnAndAnEmptyAssetList) {
    engine::Runtime rt;
    struct Row {
        std::vector<starlap::TextAsset> assets;
        const char* message;
    };
    // Row 1 in the second message is the first row below the header, unlike the key-value errors,
    // which count the header as row 1.
    const Row rows[] = {
        {{}, "TestReadData has no assets to read"},
        {{{"short.csv", "INDEX;UNIT_ID\n1;x"}}, "short.csv: row 1 has no column 'STANDING_GROUP'"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        auto* go = engine::GameObject::Create("Tables", nullptr, false);
        go->AddComponent<starlap::TestReadData>().assets = r.assets;
        go->SetActive(true);
        rt.Frame(0.02f);  // the engine logs the hook's exception as an error naming the object
        EXPECT_TRUE(engine::Log::Contains(r.message));
        // Both cases share one runtime, so the object is destroyed before the next case creates
        // its own.
        engine::GameObject::Destroy(go);
    }
}

}  // namespace
