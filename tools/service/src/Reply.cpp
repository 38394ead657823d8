/*
 * Builds a reply as a pugixml tree under one DATA element and turns it into text. The typed `add`
 * overloads convert their value and end in the string_view one, which does the appending.
 */
#include "Reply.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace service {

Reply::Reply() { root_ = doc_.append_child("DATA"); }

std::string Reply::str() const {
  std::ostringstream out;
  // Raw format puts no indentation between elements; the declaration is left out because the next
  // line writes it.
  doc_.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + out.str() + "\n";
}

pugi::xml_node add(pugi::xml_node parent, const char* name, std::string_view text) {
  auto n = parent.append_child(name);
  // Empty text adds no text node, which leaves a bare element that can also serve as a parent.
  if (!text.empty()) n.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
  return n;
}
pugi::xml_node add(pugi::xml_node parent, const char* name, const char* text) {
  return add(parent, name, std::string_view(text));
}
pugi::xml_node add(pugi::xml_node parent, const char* name, const std::string& text) {
  return add(parent, name, std::string_view(text));
}
pugi::xml_node add(pugi::xml_node parent, const char* name, int64_t value) {
  return add(parent, name, std::to_string(value));
}
// Without this overload an int argument would be ambiguous between int64_t and double.
pugi::xml_node add(pugi::xml_node parent, const char* name, int value) {
  return add(parent, name, std::to_string(value));
}
pugi::xml_node add(pugi::xml_node parent, const char* name, double value) { return add(parent, name, realText(value)); }
pugi::xml_node list(pugi::xml_node parent, const char* name) { return parent.append_child(name); }

std::string realText(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", std::round(v * 100.0) / 100.0);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The zero loop stops at the point, so "100.00" ends as "100" and not "1".
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.001 rounds to "-0.00" and is stripped to "-0".
  if (s == "-0") s = "0";
  return s;
}

}  // namespace service
