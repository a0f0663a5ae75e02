/*
 * Parses comma-separated text into rows of string cells, which the getters trim and convert on
 * demand. LoadFromString replaces the earlier contents: it clears them, then turns each non-empty
 * line into a row. Quotes have no special meaning, so a comma always ends a cell. Each public
 * method first checks its hook, and apart from the constructor a set hook takes over the whole
 * call.
 */
#include "tables/CsvReader.h"

#include <algorithm>

#include "platform/runtime/Parse.h"
#include "platform/runtime/Text.h"
#include "resources/ResourceCacheType.h"
#include "resources/ResourceMgr.h"

namespace Utils {

namespace {

constexpr char kColumnDims = ',';

// Keeps empty pieces, so "a,,b" gives three cells and a text without the separator gives one. The
// pieces are views into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string_view::npos;
         end = text.find(separator, start)) {
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

CsvReader::CsvReader() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

bool CsvReader::LoadFromFile(const std::string& fileName) {
    if (hotfix_LoadFromFile) {
        return hotfix_LoadFromFile.Invoke<bool>(this, fileName);
    }
    const auto text =
        NsLib::ResMgr::ResourceMgr::Instance().LoadText(fileName, NsLib::ResMgr::ResourceCacheType::rctNone);
    return text && LoadFromString(*text);
}

bool CsvReader::LoadFromString(std::string_view text) {
    if (hotfix_LoadFromString) {
        return hotfix_LoadFromString.Invoke<bool>(this, text);
    }
    // Clearing before the empty check means that an empty text also drops the old rows.
    Clear();
    if (text.empty()) {
        return false;
    }
    for (const std::string_view line : Split(text, cLineDims)) {
        // Skipped lines take no row index, so a row's index can lag behind its line's position in
        // the text.
        if (line.empty()) {
            continue;
        }
        std::vector<std::string> cells;
        for (const std::string_view cell : Split(line, kColumnDims)) {
            cells.emplace_back(cell);
        }
        // Tracks the widest row: rows of 3 and 2 cells give 3, and GetData answers the short row's
        // last column with an empty string.
        m_Col = std::max(m_Col, static_cast<int32_t>(cells.size()));
        m_Datas.push_back(std::move(cells));
    }
    return true;
}

std::string CsvReader::GetData(int32_t row, int32_t col) const {
    if (hotfix_GetData) {
        return hotfix_GetData.Invoke<std::string>(this, row, col);
    }
    if (row < 0 || row >= RowCount() || col < 0) {
        return {};
    }
    const auto& cells = m_Datas[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) >= cells.size()) {
        return {};
    }
    // Trimming happens on reading, so Datas still returns the cells with their surrounding blanks.
    return std::string(Runtime::Trim(cells[static_cast<std::size_t>(col)]));
}

int32_t CsvReader::GetIntData(int32_t row, int32_t col) const {
    if (hotfix_GetIntData) {
        return hotfix_GetIntData.Invoke<int32_t>(this, row, col);
    }
    int32_t value = 0;
    // A missing cell and text that does not parse both end as 0, just like a stored 0.
    return Runtime::TryParseInt32(GetData(row, col), value) ? value : 0;
}

float CsvReader::GetFloatData(int32_t row, int32_t col) const {
    if (hotfix_GetFloatData) {
        return hotfix_GetFloatData.Invoke<float>(this, row, col);
    }
    float value = 0;
    return Runtime::TryParseSingle(GetData(row, col), value) ? value : 0.0f;
}

bool CsvReader::GetBoolData(int32_t row, int32_t col) const {
    if (hotfix_GetBoolData) {
        return hotfix_GetBoolData.Invoke<bool>(this, row, col);
    }
    // Any non-zero integer counts as true; the word "true" gives false because it does not parse
    // as a number.
    return GetIntData(row, col) != 0;
}

void CsvReader::Clear() {
    if (hotfix_Clear) {
        hotfix_Clear.Invoke<void>(this);
        return;
    }
    m_Datas.clear();
    m_Col = 0;
}

int32_t CsvReader::RowCount() const {
    if (hotfix_get_RowCount) {
        return hotfix_get_RowCount.Invoke<int32_t>(this);
    }
    return static_cast<int32_t>(m_Datas.size());
}

int32_t CsvReader::ColCount() const {
    if (hotfix_get_ColCount) {
        return hotfix_get_ColCount.Invoke<int32_t>(this);
    }
    return m_Col;
}

std::vector<std::vector<std::string>> CsvReader::Datas() const {
    if (hotfix_get_Datas) {
        return hotfix_get_Datas.Invoke<std::vector<std::vector<std::string>>>(this);
    }
    return m_Datas;
}

}  // namespace Utils
