// The shop's items: every one is obtained by watching a rewarded video. The coin page looks up
// three of them by id, so the file must hold those three.
#include <array>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "content/content_reader.h"
#include "content/json_values.h"

namespace content::loader {

namespace {

using nlohmann::json;

// The array's size is also the least number of items the list may hold, so another id added here
// raises that minimum too.
constexpr std::array<std::string_view, 3> kCoinPageItems = {
    "com.tarnwick.coinst1", "com.tarnwick.starpack", "com.tarnwick.allaccess"};
constexpr int kLastItemKind = 4;  // 0 cat, 1 no interstitials, 2 pack, 3 all access, 4 coins

}  // namespace

bool ReadItems(Reader& r, const json& root, ContentData& data) {
  const json* items = r.Member(root, "", "items");
  if (!items || !r.Array(*items, "items", kCoinPageItems.size(), "item")) return false;
  std::set<std::string> ids;
  for (std::size_t i = 0; i < items->size() && r.ok(); ++i) {
    const json& row = (*items)[i];
    const std::string p = At("items", i);
    if (!r.Object(row, p, {"id", "name", "description", "cost", "iapType", "multiplier", "priceText"}))
      break;
    std::string id, name, description, priceText;
    float cost = 0.f;
    float multiplier = 0.f;
    int kind = 0;
    // The && runs the second check only on a value that was read. A failure stays recorded in r,
    // so the reads need no early return of their own.
    r.Get(row, p, "id", id) && r.NotEmpty(Join(p, "id"), id);
    if (r.ok() && id.find('|') != std::string::npos)
      r.Fail(Join(p, "id"), "must not hold '|' (it separates the saved item ids)");
    // insert() both records the id and tells whether it was there already; the ok() test keeps an
    // id refused above out of the set.
    if (r.ok() && !ids.insert(id).second) r.Fail(Join(p, "id"), "duplicate item id " + json_values::Quote(id));
    r.Get(row, p, "name", name);
    r.Get(row, p, "description", description);
    r.Get(row, p, "cost", cost);
    r.Get(row, p, "iapType", kind) && r.Within(Join(p, "iapType"), kind, 0, kLastItemKind);
    r.Get(row, p, "multiplier", multiplier) && r.AtLeast(Join(p, "multiplier"), multiplier, 0);
    r.GetOptional(row, p, "priceText", priceText);
    // A row with a failure leaves here, before its half-read values can become an item.
    if (!r.ok()) break;
    IAPItem item(id, name, description, cost, kind, multiplier);
    item.SetCostRealMoneyString(priceText);
    data.items.push_back(std::move(item));
  }
  // The minimum count cannot tell three other items from these three, so each id is looked up by
  // itself. The set is ordered by plain std::string and takes no string_view, hence the copy.
  for (std::string_view needed : kCoinPageItems)
    if (r.ok() && ids.count(std::string(needed)) == 0)
      r.Fail("items", "missing the coin page's item " + json_values::Quote(std::string(needed)));
  return r.ok();
}

}  // namespace content::loader
