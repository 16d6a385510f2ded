// The view-based split agrees with SplitText.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/Errors.h"
#include "core/text/SplitText.h"

namespace vornlet {
namespace {

// Checks TextItems against SplitText: each text in a table is split both ways, and the two lists
// of items must be equal, first in full and then under growing limits. Two more tests cover what
// the table leaves out: items that had to be unescaped keep their text while many more follow, and
// At reports an index outside the list.
struct AgreeCase {
    std::string text;
    char delimiter;
};

TEST(TextItemsTest, AgreesWithSplitTextAlsoWhenLimited) {
    const std::vector<AgreeCase> cases = {
        {"", ';'},
        {"  \t ", ','},
        {"a;;b", ';'},
        {"a;", ';'},
        {";a", ';'},
        {"a b;c", ';'},
        {"  a ;  b  ", ';'},
        {"a; ", ';'},
        {"\"A,B\",C", ','},
        {"\"a\"\"b\"", ','},
        {"\"a\"\"b\"\"\",\"c\"\"\"\"d\",e", ','},
        {"\"ab,c", ','},
        {"\"ab\"\"", ','},
        {"\"a\"b", ','},
        {std::string("a,b\0,c", 6), ','},
        {",X5", ','},
        {"\xe9t\xe9", ','},
        {"4@0&0@X000&0&0&0@0", '@'},
        {"0*LD X000\r\nAND X001\r\n", ' '},
        {"\"\"", ';'},
        {"\"\";\"\"\"\"", ';'},
        // Instruction lines, split at blanks.
        {"LD X000", ' '},
        {"  OUT  T000\tK10 \r\n", ' '},
        {"", ' '},
        {" \x01 ", ' '},
        {"LD \"X 0\" Y", ' '},
        {"LD X\"0 Y\"", ' '},
        {std::string("LD X0\0 Y1", 10), ' '},
        {"AND\xe9 \x7f", ' '},
        {"a b c d e f g h i j k l m n o p q r s", ' '},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        SplitText(c.text, c.delimiter, expected);
        const TextItems items(c.text, c.delimiter);
        const std::vector<std::string> got(items.Views().begin(), items.Views().end());
        EXPECT_EQ(got, expected) << c.text;
        // The limits run from 0 to one past the item count, so an empty result and a limit larger
        // than the list are both covered. With three items the limits are 0 to 4, and limit 4 must
        // still give three.
        for (size_t limit = 0; limit <= expected.size() + 1; ++limit) {
            const TextItems first(c.text, c.delimiter, limit);
            const std::vector<std::string> head(first.Views().begin(), first.Views().end());
            const std::vector<std::string> wanted(
                expected.begin(), expected.begin() + std::min(limit, expected.size()));
            EXPECT_EQ(head, wanted) << c.text << " limit " << limit;
        }
    }
}

TEST(TextItemsTest, UnescapedItemsOutliveFurtherItems) {
    std::string text;
    // Each round adds an item such as "q""7", whose doubled quote has to become one, so the result
    // is no plain slice of the text. The delimiter after the last round leaves an empty item,
    // hence 101.
    for (int i = 0; i < 100; ++i)
        text += "\"q\"\"" + std::to_string(i) + "\";";
    const TextItems items(text, ';');
    ASSERT_EQ(items.Size(), 101u);
    EXPECT_EQ(items[0], "q\"0");
    EXPECT_EQ(items[99], "q\"99");
}

TEST(TextItemsTest, AtFailsWithTheListIndexError) {
    const TextItems items("a;b", ';');
    EXPECT_EQ(items.At(1), "b");
    try {
        items.At(2);
        FAIL();
    } catch (const ListIndexError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (2)");
    }
    EXPECT_THROW(items.At(-1), ListIndexError);
}

}  // namespace
}  // namespace vornlet
