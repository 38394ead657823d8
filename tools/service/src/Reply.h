#pragma once
// XML replies. The app reads the root's children by name and never the root's own name.
#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace service {

class Reply {
 public:
  Reply();
  pugi::xml_node root() { return root_; }
  std::string str() const;

 private:
  pugi::xml_document doc_;
  pugi::xml_node root_;
};

// Appends <name>text</name> to `parent` and returns it.
pugi::xml_node add(pugi::xml_node parent, const char* name, std::string_view text);
pugi::xml_node add(pugi::xml_node parent, const char* name, int64_t value);
pugi::xml_node add(pugi::xml_node parent, const char* name, double value);
pugi::xml_node add(pugi::xml_node parent, const char* name, const char* text);
pugi::xml_node add(pugi::xml_node parent, const char* name, const std::string& text);
pugi::xml_node add(pugi::xml_node parent, const char* name, int value);
pugi::xml_node list(pugi::xml_node parent, const char* name);

// A stat as text: at most two decimals, trailing zeros dropped ("20.7", "22").
std::string realText(double v);

}  // namespace service
