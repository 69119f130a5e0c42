#include "SystemPages.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

// A buffer of several pages, not aligned on one, filled with a pattern that no page of zeros
// could mistake.
std::vector<unsigned char> Patterned(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    std::iota(buffer.begin(), buffer.end(), static_cast<unsigned char>(1));
    return buffer;
}

} // namespace

// Preparing pages only spares their faults: a buffer written before keeps every byte, inside
// the whole pages and in the parts of pages around them (given back, they would read as zeros).
TEST(SystemPagesTest, PreparedPagesKeepWhatIsWrittenInThem) {
    const struct {
        const char* Description;
        std::size_t Offset;
        std::size_t Bytes;
    } cases[] = {
        {"many whole pages and two parts", 123, std::size_t{5} << 20},
        {"less than a page", 7, 100},
        {"nothing", 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> buffer = Patterned(c.Offset + c.Bytes + 4096);
        const std::vector<unsigned char> before = buffer;
        PreparePages(buffer.data() + c.Offset, c.Bytes);
        EXPECT_EQ(buffer, before) << c.Description;
    }
}
