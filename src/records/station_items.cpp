#include "records/station_items.h"

#include <algorithm>

#include "errors/basic_error.h"
#include "textio/number_item.h"

namespace vardel {
namespace {

// The data for the item rules, byte by byte, with the place reached.
class LocatingSource final : public ItemSource {
 public:
  explicit LocatingSource(std::string_view data) : data_(data) {}
  int Peek() override { return at_ < data_.size() ? static_cast<unsigned char>(data_[at_]) : -1; }
  void Take() override { ++at_; }
  std::size_t offset() const { return at_; }

 private:
  std::string_view data_;
  std::size_t at_ = 0;
};

}  // namespace

std::vector<Item> LocateItems(std::string_view data, std::size_t most) {
  LocatingSource source(data);
  std::vector<Item> items;
  while (items.size() < most) {
    while (source.Peek() == ' ') source.Take();
    if (source.Peek() < 0) break;
    Item item;
    item.begin = source.offset();
    try {
      item.text = CollectItem(source);
    } catch (const BasicError&) {
      break;  // the data ended before the item: vardel's 62
    }
    try {
      item.value = ConvertItem(item.text);
    } catch (const BasicError& error) {
      item.error = error.code;
    }
    items.push_back(std::move(item));
  }
  return items;
}

LineStarts::LineStarts(std::string_view data) {
  starts_.push_back(0);
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\n') starts_.push_back(i + 1);
  }
}

std::uint32_t LineStarts::Of(std::size_t offset) const {
  return static_cast<std::uint32_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                                    starts_.begin());
}

}  // namespace vardel
