/*
 * Checks reading of server replies: a text is parsed into a document, and nodes are then reached
 * by child name, dotted path or list and read as text, attributes or numbers. Lookups that find
 * nothing give an empty node that can be queried further, so callers need no check at each step.
 * Text that fails to parse gives an error and no root. Numbers are held at the limits of the
 * requested type, and text that is not wholly a number reads as 0.
 */
#include "platform/Xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

using platform::XmlDocument;
using platform::XmlNode;

// The blanks around 42 and around the item name, and the line breaks between elements, are
// deliberate: they show that values are trimmed and that layout is not taken for content.
const char* kReply =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<data>\n"
    "  <RESULT>1</RESULT>\n"
    "  <MSG><![CDATA[\xEC\x95\x88\xEB\x85\x95 <b>]]></MSG>\n"  // 안녕 <b>
    "  <USER><UIDX> 42 </UIDX><COIN>-7.9</COIN></USER>\n"
    "  <LIST>\n"
    "    <ITEM idx=\"3\"><NAME> \xEC\x82\xAC\xEA\xB3\xBC </NAME></ITEM>\n"  // 사과
    "    <OTHER/>\n"
    "    <ITEM idx=\"4\"/>\n"
    "  </LIST>\n"
    "</data>";

TEST(Xml, ReadsAReply) {
    const auto doc = XmlDocument::parse(kReply);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.error(), "");
    const XmlNode root = doc.root();
    EXPECT_EQ(root.name(), "data");
    EXPECT_EQ(root.child("RESULT").toInt(), 1);
    EXPECT_EQ(root.child("MSG").text(), "\xEC\x95\x88\xEB\x85\x95 <b>");
    EXPECT_EQ(root.path("USER.UIDX").toInt(), 42);
    EXPECT_DOUBLE_EQ(root.path("USER.COIN").number(), -7.9);
    // Fractions are cut towards zero, so -7.9 becomes -7 and not -8.
    EXPECT_EQ(root.path("USER.COIN").toInt(), -7);

    // Filtering by name keeps document order and skips the OTHER element between the two items.
    const auto items = root.path("LIST").children("ITEM");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].attribute("idx"), "3");
    EXPECT_EQ(items[0].child("NAME").text(), "\xEC\x82\xAC\xEA\xB3\xBC");
    EXPECT_EQ(items[1].attribute("idx"), "4");
    EXPECT_TRUE(items[1].hasAttribute("idx"));
    // Without a name all child elements are returned, OTHER included, but not the whitespace
    // between them: 3 in all.
    EXPECT_EQ(root.child("LIST").children().size(), 3u);
}

TEST(Xml, MissingPartsReadAsEmpty) {
    const auto doc = XmlDocument::parse(kReply);
    const XmlNode root = doc.root();
    // Five ways to get an empty node: a missing child, a path that breaks in the middle, a path
    // that breaks at its first step, a default-made node, and the root of a document that failed
    // to parse.
    const XmlNode nodes[] = {root.child("NOPE"), root.path("USER.NOPE.DEEPER"), root.path("NOPE.UIDX"), XmlNode(),
                             XmlDocument::parse("").root()};
    for (const auto& n : nodes) {
        EXPECT_FALSE(n.exists());
        EXPECT_EQ(n.text(), "");
        EXPECT_EQ(n.number(), 0);
        EXPECT_EQ(n.toInt(), 0);
        EXPECT_EQ(n.name(), "");
        EXPECT_EQ(n.attribute("idx"), "");
        EXPECT_TRUE(n.children().empty());
        EXPECT_FALSE(n.child("X").exists());
    }
    // LIST holds only whitespace and child elements; the names inside its items do not become part
    // of its own text.
    EXPECT_EQ(root.child("LIST").text(), "");  // an element without character data
    EXPECT_EQ(root.path("LIST.OTHER").toInt(), 0);
    // OTHER reads as 0 just like a missing node, so exists() is what tells an empty element from
    // an absent one.
    EXPECT_TRUE(root.path("LIST.OTHER").exists());
    EXPECT_EQ(root.child("LIST").child("ITEM").attribute("missing"), "");
    EXPECT_FALSE(root.child("LIST").child("ITEM").hasAttribute("missing"));
}

TEST(Xml, BrokenDocumentsReportAnError) {
    // Besides bad syntax, a text with no root element also counts as broken, such as a lone
    // declaration or a lone comment. The last entry resembles an error page whose outer element is
    // never closed.
    const std::string broken[] = {"",
                                  "   ",
                                  "hello",
                                  "<a><b></a>",
                                  "<a>",
                                  "<?xml version=\"1.0\"?>",
                                  "<a x=1/>",
                                  "<!-- only a comment -->",
                                  "<html><body>502</body>"};
    for (const auto& text : broken) {
        const auto doc = XmlDocument::parse(text);
        EXPECT_FALSE(doc.ok()) << text;
        EXPECT_FALSE(doc.error().empty()) << text;
        // Even where some elements were read before the error, as in <a><b></a>, no partial tree
        // is offered.
        EXPECT_FALSE(doc.root().exists()) << text;
    }
}

TEST(Xml, NodesKeepTheirDocumentAlive) {
    XmlNode name;
    {
        // The document goes out of scope at the end of this block, so the node kept outside has to
        // hold the parsed data itself for the read below to work.
        const auto doc = XmlDocument::parse(kReply);
        name = doc.root().path("LIST.ITEM.NAME");
    }
    EXPECT_EQ(name.text(), "\xEC\x82\xAC\xEA\xB3\xBC");
}

TEST(Xml, NumbersFromText) {
    // Whole numbers are read signed and held, never wrapped: a level of -5 or 4294967297 from
    // the server must not come out as 4294967291 or 1.
    struct Case {
        // One text with its three readings: as a double, held to 32 bits, and held to 64 bits.
        const char* text;
        double number;
        std::int32_t integer;
        std::int64_t wide;
    };
    const Case cases[] = {
        {"12", 12, 12, 12},
        {" 7\n", 7, 7, 7},
        {"-3.5", -3.5, -3, -3},
        {"+5", 5, 5, 5},
        {"1e3", 1000, 1000, 1000},
        {".5", 0.5, 0, 0},
        {"", 0, 0, 0},
        {"abc", 0, 0, 0},
        {"12abc", 0, 0, 0},
        {"0x10", 0, 0, 0},
        {"inf", 0, 0, 0},
        {"nan", 0, 0, 0},
        {"1 2", 0, 0, 0},
        {"++1", 0, 0, 0},
        {"-", 0, 0, 0},
        {"-5", -5, -5, -5},
        {"4294967297", 4294967297.0, INT32_MAX, 4294967297},
        {"2147483648", 2147483648.0, INT32_MAX, 2147483648},
        {"-2147483649", -2147483649.0, INT32_MIN, -2147483649},
        {"-4294967291", -4294967291.0, INT32_MIN, -4294967291},
        {"9007199254740993", 9007199254740993.0, INT32_MAX, 9007199254740993},  // beyond a double's 53 bits
        {"9223372036854775807", 9223372036854775807.0, INT32_MAX, INT64_MAX},
        {"9223372036854775808", 9223372036854775808.0, INT32_MAX, INT64_MAX},
        {"-9223372036854775808", -9223372036854775808.0, INT32_MIN, INT64_MIN},
        {"-9223372036854775809", -9223372036854775809.0, INT32_MIN, INT64_MIN},
        {"123456789012345678901234567890", 123456789012345678901234567890.0, INT32_MAX, INT64_MAX},
        {"1e300", 1e300, INT32_MAX, INT64_MAX},
        {"-1e300", -1e300, INT32_MIN, INT64_MIN},
        {"-0.9", -0.9, 0, 0},
    };
    // The whole text must be a number apart from surrounding whitespace, so 12abc gives 0 and not
    // 12. For 9007199254740993 the double rounds to ...992 while the 64-bit reading keeps ...993,
    // so whole numbers cannot be read by way of a double.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::parseNumber(c.text), c.number) << c.text;
        const auto doc = XmlDocument::parse(std::string("<v>") + c.text + "</v>");
        ASSERT_TRUE(doc.ok());
        EXPECT_EQ(doc.root().toInt(), c.integer) << c.text;
        EXPECT_EQ(doc.root().toInt64(), c.wide) << c.text;
        // The given range is applied after reading: abc reads as 0 and becomes 1, 12 stays 12, and
        // 4294967297 becomes 100. Text that is not a number therefore yields the lower bound
        // whenever that bound is above 0.
        EXPECT_EQ(platform::parseWhole(c.text, 1, 100), std::clamp<std::int64_t>(c.wide, 1, 100)) << c.text;
    }
}

}  // namespace
