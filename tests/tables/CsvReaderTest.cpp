/*
 * Checks how CsvReader splits a text into a grid, reads cells as text, numbers or booleans, and
 * loads through the resource manager. Loading stores the cells untrimmed, and the getters trim and
 * convert when a cell is read, with an empty or zero result for anything absent or unparsable. The
 * hook test swaps methods for the length of a scope and checks that the reader's own grid is back
 * afterwards. The file test needs the application started on a resource folder first.
 */
#include "tables/CsvReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hotupdate/hook/CallableMethod.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/TextAsset.h"
#include "resources/AssetCacheManager.h"
#include "resources/ResourceMgr.h"
#include "resources/ResourcesLoader.h"
#include "tests/hotupdate/hook/HookTesting.h"
#include "tests/tables/SampleTables.h"

namespace {

using Utils::CsvReader;

TEST(CsvReaderTest, SemicolonsEndRowsAndCommasEndCells) {
    CsvReader reader;
    ASSERT_TRUE(reader.LoadFromString("a,b;c"));
    EXPECT_EQ(reader.RowCount(), 2);
    // The shorter second row does not lower the column count; its absent cell reads as empty text.
    EXPECT_EQ(reader.ColCount(), 2);
    EXPECT_EQ(reader.GetData(0, 0), "a");
    EXPECT_EQ(reader.GetData(0, 1), "b");
    EXPECT_EQ(reader.GetData(1, 0), "c");
    EXPECT_EQ(reader.GetData(1, 1), "");
}

TEST(CsvReaderTest, CellsOutsideTheGridAreEmpty) {
    CsvReader reader;
    ASSERT_TRUE(reader.LoadFromString("1,2;3"));
    // These are a negative row, a negative column, one past the last row and one past the last
    // column. The last pair, 1,1, lies within the 2 by 2 bounds, but row "3" has a single cell.
    for (const auto& [row, col] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {1, 1}}) {
        SCOPED_TRACE(testing::Message() << row << "," << col);
        EXPECT_EQ(reader.GetData(row, col), "");
        EXPECT_EQ(reader.GetIntData(row, col), 0);
        EXPECT_EQ(reader.GetFloatData(row, col), 0.0f);
        EXPECT_FALSE(reader.GetBoolData(row, col));
    }
}

TEST(CsvReaderTest, CellsAreTrimmedWhenRead) {
    CsvReader reader;
    // Only semicolons split rows, so the line breaks stay in the neighbouring cells: the rows are
    // "x, 1 ", "\r\n42,\t2.5\n" and "\n". Datas shows them raw, while the getters strip them.
    ASSERT_TRUE(reader.LoadFromString("x, 1 ;\r\n42,\t2.5\n;\n"));
    EXPECT_EQ(reader.RowCount(), 3);  // the last line break is a row with one blank cell
    EXPECT_EQ(reader.Datas()[1][0], "\r\n42");
    EXPECT_EQ(reader.GetData(1, 0), "42");
    EXPECT_EQ(reader.GetIntData(1, 0), 42);
    EXPECT_EQ(reader.GetIntData(0, 1), 1);
    EXPECT_FLOAT_EQ(reader.GetFloatData(1, 1), 2.5f);
    EXPECT_EQ(reader.GetData(2, 0), "");
}

TEST(CsvReaderTest, NumbersThatDoNotParseReadAsZero) {
    CsvReader reader;
    // 1.5 is no integer and gives 0 rather than 1, and 99999999999 does not fit an int32_t and
    // gives 0 rather than a clipped maximum. A boolean is true for a nonzero integer, so -1 is
    // true.
    ASSERT_TRUE(reader.LoadFromString("abc,-1,0,,1.5,99999999999"));
    EXPECT_EQ(reader.GetIntData(0, 0), 0);
    EXPECT_FALSE(reader.GetBoolData(0, 0));
    EXPECT_TRUE(reader.GetBoolData(0, 1));
    EXPECT_FALSE(reader.GetBoolData(0, 2));
    EXPECT_EQ(reader.GetIntData(0, 3), 0);
    EXPECT_EQ(reader.GetIntData(0, 4), 0);
    EXPECT_FLOAT_EQ(reader.GetFloatData(0, 4), 1.5f);
    EXPECT_EQ(reader.GetIntData(0, 5), 0);
    EXPECT_EQ(reader.GetFloatData(0, 0), 0.0f);
}

TEST(CsvReaderTest, LoadingReplacesTheGrid) {
    CsvReader reader;
    ASSERT_TRUE(reader.LoadFromString("a,b,c;d"));
    // A text of separators alone loads successfully but leaves no rows.
    EXPECT_TRUE(reader.LoadFromString(";;"));
    EXPECT_EQ(reader.RowCount(), 0);
    EXPECT_EQ(reader.ColCount(), 0);

    ASSERT_TRUE(reader.LoadFromString("a,b"));
    // An empty text reports failure and still drops the old grid, unlike a missing file, which
    // keeps it.
    EXPECT_FALSE(reader.LoadFromString(""));
    EXPECT_EQ(reader.RowCount(), 0);

    ASSERT_TRUE(reader.LoadFromString("a,b"));
    reader.Clear();
    EXPECT_EQ(reader.RowCount(), 0);
    EXPECT_EQ(reader.ColCount(), 0);
}

TEST(CsvReaderTest, HookedMethodsRunTheirReplacement) {
    for (const char* name :
         {"_c__Hotfix_ctor", "__Hotfix_LoadFromFile", "__Hotfix_LoadFromString", "__Hotfix_GetData",
          "__Hotfix_GetIntData", "__Hotfix_GetFloatData", "__Hotfix_GetBoolData", "__Hotfix_Clear",
          "__Hotfix_get_RowCount", "__Hotfix_get_ColCount", "__Hotfix_get_Datas"}) {
        EXPECT_NE(IL::HookSlot::Find("Utils.CsvReader", name), nullptr) << name;
    }
    CsvReader reader;
    ASSERT_TRUE(reader.LoadFromString("a"));
    {
        // The declared parameters start at args[1], which holds the row. Row 3 is outside the
        // one-cell grid, so "cell 3" can only come from the replacement.
        const HookTesting::ScopedReplacement getData(
            "Utils.CsvReader", "__Hotfix_GetData", [](std::span<Runtime::Value> args) {
                return Runtime::Value("cell " + std::to_string(args[1].Cast<int32_t>()));
            });
        EXPECT_EQ(reader.GetData(3, 0), "cell 3");
    }
    EXPECT_EQ(reader.GetData(0, 0), "a");

    // The grid is copied into a variable outside the scope, so it can be compared once the
    // replacement is gone.
    std::vector<std::vector<std::string>> grid;
    {
        const HookTesting::ScopedReplacement datas(
            "Utils.CsvReader", "__Hotfix_get_Datas", [](std::span<Runtime::Value>) {
                return Runtime::Value::Box(std::vector<std::vector<std::string>>{{"x", "y"}});
            });
        grid = reader.Datas();
    }
    EXPECT_EQ(grid, (std::vector<std::vector<std::string>>{{"x", "y"}}));
    EXPECT_EQ(reader.Datas(), (std::vector<std::vector<std::string>>{{"a"}}));
}

// Adds nothing to its base; it gives the file tests a fixture with the temporary folder and
// StartApplication.
class CsvReaderFileTest : public TableResourcesTest {};

// The file name goes to the resource manager as it is, and the reader holds no reference on the text.
TEST_F(CsvReaderFileTest, LoadFromFileReadsThroughTheResourceManager) {
    const std::filesystem::path resources = m_folder.Path() / "resources";
    std::filesystem::create_directories(resources / "Csv");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the application starts.
    std::ofstream(resources / "Csv" / "grid.txt", std::ios::binary) << "1,2;3";
    StartApplication(resources);

    CsvReader reader;
    ASSERT_TRUE(reader.LoadFromFile("resources/Csv/grid.txt"));
    EXPECT_EQ(reader.RowCount(), 2);
    EXPECT_EQ(reader.GetIntData(1, 0), 3);
    const auto& loader =
        dynamic_cast<NsLib::ResMgr::ResourcesLoader&>(*NsLib::ResMgr::ResourceMgr::Instance().ResLoader());
    const auto cache = loader.FindCache("resources/Csv/grid.txt", typeid(Engine::TextAsset));
    ASSERT_NE(cache, nullptr);
    // The entry is still cached but nobody holds it, so LoadFromFile gave back the reference it
    // took.
    EXPECT_EQ(cache->RefCount(), 0);

    // A missing file leaves the grid as it was.
    EXPECT_FALSE(reader.LoadFromFile("resources/Csv/missing.txt"));
    EXPECT_EQ(reader.RowCount(), 2);
    EXPECT_EQ(reader.GetData(0, 1), "2");
}

}  // namespace
