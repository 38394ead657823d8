#include "platform/Xml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::XmlDocument;
using platform::XmlNode;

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
    EXPECT_EQ(root.path("USER.COIN").toInt(), -7);

    const auto items = root.path("LIST").children("ITEM");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].attribute("idx"), "3");
    EXPECT_EQ(items[0].child("NAME").text(), "\xEC\x82\xAC\xEA\xB3\xBC");
    EXPECT_EQ(items[1].attribute("idx"), "4");
    EXPECT_TRUE(items[1].hasAttribute("idx"));
    EXPECT_EQ(root.child("LIST").children().size(), 3u);
}

TEST(Xml, MissingPartsReadAsEmpty) {
    const auto doc = XmlDocument::parse(kReply);
    const XmlNode root = doc.root();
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
    EXPECT_EQ(root.child("LIST").text(), "");  // an element without character data
    EXPECT_EQ(root.path("LIST.OTHER").toInt(), 0);
    EXPECT_TRUE(root.path("LIST.OTHER").exists());
    EXPECT_EQ(root.child("LIST").child("ITEM").attribute("missing"), "");
    EXPECT_FALSE(root.child("LIST").child("ITEM").hasAttribute("missing"));
}

TEST(Xml, BrokenDocumentsReportAnError) {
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
        EXPECT_FALSE(doc.root().exists()) << text;
    }
}

TEST(Xml, NodesKeepTheirDocumentAlive) {
    XmlNode name;
    {
        const auto doc = XmlDocument::parse(kReply);
        name = doc.root().path("LIST.ITEM.NAME");
    }
    EXPECT_EQ(name.text(), "\xEC\x82\xAC\xEA\xB3\xBC");
}

TEST(Xml, NumbersFromText) {
    struct Case {
        const char* text;
        double number;
        std::int32_t integer;
    };
    const Case cases[] = {
        {"12", 12, 12},
        {" 7\n", 7, 7},
        {"-3.5", -3.5, -3},
        {"+5", 5, 5},
        {"1e3", 1000, 1000},
        {".5", 0.5, 0},
        {"", 0, 0},
        {"abc", 0, 0},
        {"12abc", 0, 0},
        {"0x10", 0, 0},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"1 2", 0, 0},
        {"++1", 0, 0},
        {"4294967297", 4294967297.0, 1},
        {"2147483648", 2147483648.0, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::parseNumber(c.text), c.number) << c.text;
        const auto doc = XmlDocument::parse(std::string("<v>") + c.text + "</v>");
        ASSERT_TRUE(doc.ok());
        EXPECT_EQ(doc.root().toInt(), c.integer) << c.text;
    }
}

}  // namespace
