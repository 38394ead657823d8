/*
 * Reads XML through pugixml and turns its text into numbers. parse() yields a document holding
 * either a tree or an error message; root() gives the first node, and child(), children() and
 * path() pass doc_ on to each node they find. A missing node is an empty XmlNode that gives empty
 * results and 0, so lookups can be chained without checks.
 */
#include "Xml.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>

#include <pugixml.hpp>

namespace platform {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

pugi::xml_node wrap(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

}  // namespace

double parseNumber(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return 0;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a finite number: "1.5" gives 1.5, while "12px", "inf" and "1e999"
    // give 0.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
    return value;
}

std::int64_t parseWhole(std::string_view text) {
    // Plain digits are read exactly (a double holds 53 bits); anything else as a number.
    std::string_view digits = trim(text);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::uint64_t magnitude = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
        (void)end;
        constexpr std::uint64_t top = std::uint64_t(INT64_MAX);
        // A negative number may reach 2^63, one more than a positive one; beyond the range the
        // result sticks at the nearer end.
        if (ec == std::errc::result_out_of_range || magnitude > top + (negative ? 1 : 0))
            return negative ? INT64_MIN : INT64_MAX;
        // Subtracting in unsigned arithmetic keeps 2^63 from overflowing: it becomes INT64_MIN.
        return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    }
    // Fractions are cut towards zero, so "-12.9" gives -12; text that is no number gives 0.
    const double t = std::trunc(parseNumber(text));
    // 2^63 is the first double beyond the range (INT64_MAX itself rounds up to it).
    if (t >= 9223372036854775808.0) return INT64_MAX;
    if (t <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(t);
}

// std::clamp needs lo <= hi. Unreadable text counts as 0 before clamping, so with lo = 1 it gives
// 1.
std::int64_t parseWhole(std::string_view text, std::int64_t lo, std::int64_t hi) {
    return std::clamp(parseWhole(text), lo, hi);
}

std::string XmlNode::name() const { return exists() ? wrap(node_).name() : ""; }

// Joins only the node's own text and CDATA parts; text inside child elements is left out, and
// trimming happens once, after joining.
std::string XmlNode::text() const {
    if (!exists()) return "";
    std::string out;
    for (pugi::xml_node c = wrap(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return std::string(trim(out));
}

double XmlNode::number() const { return parseNumber(text()); }

std::int64_t XmlNode::toInt64() const { return parseWhole(text()); }

std::int32_t XmlNode::toInt() const { return static_cast<std::int32_t>(parseWhole(text(), INT32_MIN, INT32_MAX)); }

XmlNode XmlNode::child(std::string_view name) const {
    if (!exists()) return {};
    for (pugi::xml_node c = wrap(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name()) return XmlNode(doc_, c.internal_object());
    return {};
}

// An empty name matches every child element; comments and text nodes are skipped.
std::vector<XmlNode> XmlNode::children(std::string_view name) const {
    std::vector<XmlNode> out;
    if (!exists()) return out;
    for (pugi::xml_node c = wrap(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && (name.empty() || name == c.name()))
            out.push_back(XmlNode(doc_, c.internal_object()));
    return out;
}

XmlNode XmlNode::path(std::string_view dotted) const {
    XmlNode n = *this;
    while (n.exists()) {
        const auto dot = dotted.find('.');
        // For "a.b" the first pass takes a and leaves "b"; the second finds no dot, so substr
        // takes the rest and the loop ends.
        n = n.child(dotted.substr(0, dot));
        if (dot == std::string_view::npos) break;
        dotted.remove_prefix(dot + 1);
    }
    return n;
}

// A missing attribute and an empty one both give ""; hasAttribute() tells them apart.
std::string XmlNode::attribute(std::string_view name) const {
    if (!exists()) return "";
    for (pugi::xml_attribute a = wrap(node_).first_attribute(); a; a = a.next_attribute())
        if (name == a.name()) return a.value();
    return "";
}

bool XmlNode::hasAttribute(std::string_view name) const {
    if (!exists()) return false;
    for (pugi::xml_attribute a = wrap(node_).first_attribute(); a; a = a.next_attribute())
        if (name == a.name()) return true;
    return false;
}

XmlDocument XmlDocument::parse(std::string_view text) {
    XmlDocument d;
    auto doc = std::make_shared<pugi::xml_document>();
    // load_buffer() works on its own copy, so the caller's text need not outlive this call.
    const pugi::xml_parse_result r =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!r) {
        d.error_ = "XML parse error at byte " + std::to_string(r.offset) + ": " + r.description();
        return d;
    }
    if (!doc->document_element()) {
        d.error_ = "XML parse error: no document element";
        return d;
    }
    d.ok_ = true;
    d.doc_ = std::move(doc);
    return d;
}

XmlNode XmlDocument::root() const {
    // doc_ is set only together with ok_, so it must not be followed before this test.
    if (!ok_) return {};
    return XmlNode(doc_, doc_->document_element().internal_object());
}

}  // namespace platform
