#pragma once
// Read-only XML documents (server replies). A document is shared: every XmlNode holds the
// document alive, so a node stays valid as long as it is kept, even after the XmlDocument it
// came from is gone. Handles are cheap to copy.
//
// Reading is forgiving the way the app expects: a missing element or attribute is an empty
// node, its text is "" and its number 0, so a reply without a field reads as the field's
// empty value. Text is the element's own character data (text and CDATA children joined),
// with leading and trailing white space dropped.
//
// A document that is not XML (an empty reply, an error page) fails to parse, and the failure
// is reported by ok() and error(); it is never an empty document that looks fine.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace platform {

class XmlNode {
public:
    XmlNode() = default;

    // False for a node that is missing (a lookup that found nothing).
    bool exists() const { return node_ != nullptr; }
    explicit operator bool() const { return exists(); }

    std::string name() const;
    std::string text() const;
    // The text as a number; missing, empty or not a number gives 0.
    double number() const;
    // The number with its fraction cut off (toward zero), read signed and held within the
    // 64-bit range (a whole number exactly, however long); 0 where number() is 0.
    std::int64_t toInt64() const;
    // toInt64() held within the 32-bit range: a number from outside never wraps round into a
    // small or negative one.
    std::int32_t toInt() const;

    // The first child element of that name, or a missing node.
    XmlNode child(std::string_view name) const;
    // Child elements of that name in document order; all child elements for an empty name.
    std::vector<XmlNode> children(std::string_view name = {}) const;
    // Follows child names separated by '.': path("A.B") is child("A").child("B").
    XmlNode path(std::string_view dotted) const;
    // The attribute's value, "" when missing.
    std::string attribute(std::string_view name) const;
    bool hasAttribute(std::string_view name) const;

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<const pugi::xml_document> doc, pugi::xml_node_struct* node)
        : doc_(std::move(doc)), node_(node) {}

    std::shared_ptr<const pugi::xml_document> doc_;
    pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
public:
    // Parses UTF-8 text (a byte-order mark, or another encoding it declares, is honoured).
    static XmlDocument parse(std::string_view text);

    bool ok() const { return ok_; }
    // Why parsing failed (for the debug output), "" when ok.
    const std::string& error() const { return error_; }
    // The document element (e.g. <data>), a missing node when parsing failed.
    XmlNode root() const;

private:
    std::shared_ptr<const pugi::xml_document> doc_;
    bool ok_ = false;
    std::string error_;
};

// The number in a text as XmlNode::number reads it: decimal, optional sign, fraction and
// exponent, surrounding white space allowed; anything else gives 0.
double parseNumber(std::string_view text);

// The number in a text as XmlNode::toInt64 reads it, and that held within [lo, hi]: what a
// model's field can hold.
std::int64_t parseWhole(std::string_view text);
std::int64_t parseWhole(std::string_view text, std::int64_t lo, std::int64_t hi);

}  // namespace platform
