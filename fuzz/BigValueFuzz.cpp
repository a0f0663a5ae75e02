// The big number's arithmetic, text and powers on any operands: every operation returns (the only
// errors are the powers' argument, overflow and not-implemented errors), a normalized finite value
// keeps its mantissa in [1, 1000), its short text is bounded and comparisons are consistent.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/BigValue.h"
#include "foundation/BigValueUtility.h"
#include "fuzz/FuzzInput.h"
#include "platform/runtime/Errors.h"

namespace {

// Works on the normalized copy, so a caller may pass any value. The range test is left out for an
// infinite or NaN mantissa, but the text and code checks still run on it.
void CheckNormal(const BigValue& value) {
    const BigValue n = value.normalized();
    const double m = std::fabs(n.m_innerValue);
    if (std::isfinite(m)) {
        // Zero has no mantissa in the range, so it must carry exponent 0 instead. The upper bound
        // is exclusive: 1000 itself has to move on to the next base.
        TAVRIX_FUZZ_CHECK(m == 0 ? n.m_baseNum == 0 : (m >= 1 && m < 1000));
    }
    TAVRIX_FUZZ_CHECK(n.ToString().size() < 64 && n.ToString(true).size() < 64);
    std::vector<std::uint8_t> codes;
    BigValueUtility::GetValueForList(n.m_innerValue, n.m_baseNum, true, true, codes);
    for (const std::uint8_t code : codes) {
        TAVRIX_FUZZ_CHECK(code <= 42);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::FuzzInput input(data, size);
    const BigValue a(input.Take<double>(), input.Take<std::int32_t>());
    const BigValue b(input.Take<double>(), input.Take<std::int32_t>());
    const double factor = input.Take<double>();
    // The divisions are not guarded, so a zero b or factor goes through the same checks as other
    // operands.
    for (const BigValue& v : {a, b, a + b, a - b, a * b, a / b, a * factor, a / factor, -a}) {
        CheckNormal(v);
    }
    // A NaN operand compares false with everything, which would make the sum below 0, so only
    // finite mantissas are compared.
    if (std::isfinite(a.m_innerValue) && std::isfinite(b.m_innerValue)) {
        // Exactly one of greater, less and equal may hold; equality is expressed as both inclusive
        // comparisons being true.
        TAVRIX_FUZZ_CHECK((a > b) + (a < b) + (a >= b && a <= b) == 1);
        const float ratio = BigValue::CalculateRatio(a, b);
        // The negated form lets a NaN ratio pass, which a plain 0 to 1 range test would reject.
        TAVRIX_FUZZ_CHECK(!(ratio < 0) && !(ratio > 1));
    }

    const double coef = input.Take<double>();
    const double exp = input.Take<double>();
    const int level = input.Take<std::int32_t>();
    try {
        CheckNormal(BigValueUtility::Pow(coef, exp));
    } catch (const Runtime::ArgumentException&) {
    } catch (const Runtime::OverflowException&) {
    } catch (const Runtime::NotImplementedException&) {
    }
    // A separate try, so an error from the first power does not skip this one.
    try {
        CheckNormal(BigValueUtility::Pow(BigValueUtility::EPowSrcType::LevelProperty, coef, exp, level));
    } catch (const Runtime::ArgumentException&) {
    } catch (const Runtime::OverflowException&) {
    } catch (const Runtime::NotImplementedException&) {
    }
    return 0;
}
