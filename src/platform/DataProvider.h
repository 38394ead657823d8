#pragma once
// The entries of a list or combo box: each has the label the row shows and, optionally, a
// value the code reads back (a level number, an id). A plain value: a combo box keeps its own
// copy, so changes go through the combo box, which keeps its selection and rows in step.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct ListItem {
    std::string label;
    std::optional<std::string> value;

    ListItem() = default;
    ListItem(std::string l) : label(std::move(l)) {}
    ListItem(std::string l, std::string v) : label(std::move(l)), value(std::move(v)) {}
    bool operator==(const ListItem&) const = default;
};

class DataProvider {
public:
    DataProvider() = default;
    DataProvider(std::initializer_list<ListItem> items) : items_(items) {}
    explicit DataProvider(std::vector<ListItem> items) : items_(std::move(items)) {}

    int length() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    const std::vector<ListItem>& items() const { return items_; }
    // Null for an index outside the list.
    const ListItem* getItemAt(int index) const {
        return index >= 0 && index < length() ? &items_[static_cast<std::size_t>(index)] : nullptr;
    }

    void addItem(ListItem item) { items_.push_back(std::move(item)); }
    // An index past the end appends; a negative one inserts at the front.
    void addItemAt(ListItem item, int index) {
        const int at = index < 0 ? 0 : (index > length() ? length() : index);
        items_.insert(items_.begin() + at, std::move(item));
    }
    // Removing outside the list does nothing.
    void removeItemAt(int index) {
        if (index >= 0 && index < length()) items_.erase(items_.begin() + index);
    }
    void removeAll() { items_.clear(); }

    bool operator==(const DataProvider&) const = default;

private:
    std::vector<ListItem> items_;
};

}  // namespace platform
