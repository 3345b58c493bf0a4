/*
 * Checks that Guid parses braced registry text into its data1, data2, data3 and data4 fields,
 * formats back in upper case, rejects malformed text, and that compile-time makeGuid agrees with
 * runtime parsing.
 */
#include "platform/com/guid.h"

#include <gtest/gtest.h>

using platform::Guid;

TEST(Guid, ParsesAndFormatsTheRegistryForm)
{
    const char* text = "{0BE35204-8F91-11CE-9DE3-00AA004BB851}";
    // parse returns an empty result on failure, hence the boolean check before dereferencing.
    const auto g = Guid::parse(text);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->data1, 0x0BE35204u);
    EXPECT_EQ(g->data2, 0x8F91u);
    EXPECT_EQ(g->data3, 0x11CEu);
    EXPECT_EQ(g->data4[0], 0x9Du);
    EXPECT_EQ(g->data4[7], 0x51u);
    EXPECT_EQ(g->toString(), text);
}

TEST(Guid, LowerCaseInputFormatsUpperCase)
{
    const auto g = Guid::parse("{0be35204-8f91-11ce-9de3-00aa004bb851}");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->toString(), "{0BE35204-8F91-11CE-9DE3-00AA004BB851}");
}

TEST(Guid, RejectsMalformedText)
{
    // Empty text, missing braces, one hex digit short or over, a wrong separator, a non-hex digit
    // and round brackets each fail.
    for (const char* bad : {"", "0BE35204-8F91-11CE-9DE3-00AA004BB851", "{0BE35204-8F91-11CE-9DE3-00AA004BB85}",
                            "{0BE35204-8F91-11CE-9DE3-00AA004BB8511}", "{0BE35204+8F91-11CE-9DE3-00AA004BB851}",
                            "{0BE3520G-8F91-11CE-9DE3-00AA004BB851}", "(0BE35204-8F91-11CE-9DE3-00AA004BB851)"}) {
        EXPECT_FALSE(Guid::parse(bad)) << bad;
    }
}

TEST(Guid, CompileTimeLiteralEqualsRuntimeParse)
{
    constexpr Guid g = platform::makeGuid("{00000000-0000-0000-C000-000000000046}");
    // The two texts differ in letter case; equality compares the parsed fields.
    EXPECT_EQ(g, *Guid::parse("{00000000-0000-0000-c000-000000000046}"));
    EXPECT_FALSE(g.isNull());
    EXPECT_TRUE(Guid{}.isNull());
}
