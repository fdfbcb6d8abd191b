#include <gtest/gtest.h>

#include <string>

#include "engine/core/Printable.h"

namespace hr {
namespace {

TEST(Quoted, ShowsEveryByteAsPrintableText) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"Ada L", R"("Ada L")"},
        {"Zoë ✓ 日本 😀", R"("Zoë ✓ 日本 😀")"},
        {"say \"hi\"\\", R"("say \"hi\"\\")"},
        {"a\nb\tc\r", R"("a\nb\tc\r")"},
        {std::string("nul\0end", 7), R"("nul\u0000end")"},
        {"\x1b[31mred", R"("\u001b[31mred")"},
        {"\x7f", R"("\u007f")"},
        {"\xc2\x9b", R"("\u009b")"},                    // a C1 control (CSI)
        {"Zo\xeb", R"("Zo\xeb")"},                      // Latin-1, not UTF-8
        {"\xc3", R"("\xc3")"},                          // cut short
        {"\xc0\xaf", R"("\xc0\xaf")"},                  // overlong
        {"\xed\xa0\x80", R"("\xed\xa0\x80")"},          // a surrogate
        {"\xf4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},  // past U+10FFFF
        {"\xe2\x9c"
         "x",
         R"("\xe2\x9cx")"},  // a sequence broken by ASCII
    };
    for (const Case& c : cases)
        EXPECT_EQ(Quoted(c.bytes), c.shown) << c.shown;
}

}  // namespace
}  // namespace hr
