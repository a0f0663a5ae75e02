#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hotupdate/hook/HookSlot.h"

namespace Utils {

// A small delimited text read into a grid of cells: rows end at ';', cells at ','.
class CsvReader {
public:
    static constexpr char cLineDims = ';';

    CsvReader();

    // Loads the text through the resource manager without taking a reference on it; false when no
    // text comes back (the grid stays as it was), else as LoadFromString.
    bool LoadFromFile(const std::string& fileName);
    // Replaces the grid with the cells of the text; false for an empty text (the grid is cleared).
    bool LoadFromString(std::string_view text);

    // The cell without surrounding white space, or the empty text outside the grid.
    std::string GetData(int32_t row, int32_t col) const;
    // The cell as a number; 0 when empty or unparsable.
    int32_t GetIntData(int32_t row, int32_t col) const;
    float GetFloatData(int32_t row, int32_t col) const;
    bool GetBoolData(int32_t row, int32_t col) const;

    void Clear();

    int32_t RowCount() const;
    int32_t ColCount() const;
    // A copy of the grid: hooked methods return by value.
    std::vector<std::vector<std::string>> Datas() const;

private:
    TAVRIX_HOOKABLE(CsvReader, "Utils.CsvReader");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(LoadFromFile);
    TAVRIX_HOTFIX(LoadFromString);
    TAVRIX_HOTFIX(GetData);
    TAVRIX_HOTFIX(GetIntData);
    TAVRIX_HOTFIX(GetFloatData);
    TAVRIX_HOTFIX(GetBoolData);
    TAVRIX_HOTFIX(Clear);
    TAVRIX_HOTFIX_GET(RowCount);
    TAVRIX_HOTFIX_GET(ColCount);
    TAVRIX_HOTFIX_GET(Datas);

    std::vector<std::vector<std::string>> m_Datas;
    int32_t m_Col = 0;
};

}  // namespace Utils
