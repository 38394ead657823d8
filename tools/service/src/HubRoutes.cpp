// The coin draw and the genie settings.
#include <algorithm>
#include <array>
#include <optional>
#include <random>

#include "Reply.h"
#include "Routes.h"
#include "Rules.h"

namespace service {

namespace {

template <size_t N>
int64_t weighted(std::mt19937& rng, const std::array<std::pair<int64_t, int>, N>& table) {
  int total = 0;
  for (const auto& e : table) total += e.second;
  int pick = std::uniform_int_distribution<int>(0, total - 1)(rng);
  for (const auto& e : table) {
    if ((pick -= e.second) < 0) return e.first;
  }
  return table.back().first;
}

// Snacks 1-6 are the genies' favourites and come up more often.
constexpr std::array<std::pair<int64_t, int>, 10> kSnackIds = {
    {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 1}, {8, 1}, {9, 1}, {10, 1}}};
// Big handfuls (8 and more) are rare.
constexpr std::array<std::pair<int64_t, int>, 10> kSnackCounts = {
    {{1, 20}, {2, 20}, {3, 18}, {4, 14}, {5, 10}, {6, 8}, {7, 5}, {8, 3}, {9, 1}, {10, 1}}};
constexpr std::array<std::pair<int64_t, int>, 11> kItems = {
    {{11, 14}, {12, 14}, {13, 14}, {14, 12}, {15, 9}, {16, 5}, {17, 8}, {18, 4}, {19, 3}, {20, 6}, {21, 2}}};

// "/app/t9d/gacha.html": uIdx, uid, kind (0 snack, 1 item, 2 genie).
// The app reads RS ("false" refused, with MSG), two SNACK (SNACKID, SNACKNUM), the first ITEM
// (ITEMID, ITEMNUM) or GENIEID. COIN (the coins left) is extra.
std::string gacha(Context& c, const Form& f) {
  auto user = requestMember(c, f);
  if (!user) return refusal("RS", kNotMember);
  const auto kind = f.integer("kind");
  if (!kind || *kind < 0 || *kind > 2) return refusal("RS", kBadRequest);
  const int64_t cost = rules::kGachaCost[*kind];
  if (user->coin < cost) return refusal("RS", "코인이 부족합니다.");
  const int64_t uidx = user->uidx;

  Reply r;
  auto root = r.root();
  if (*kind == 2) {
    std::vector<int64_t> missing;
    for (int64_t id = 1; id <= rules::kCharacterCount; ++id) {
      if (!c.store.genie(uidx, id)) missing.push_back(id);
    }
    if (missing.empty()) return refusal("RS", "더 이상 뽑을 수 있는 지니가 없어요.");
    const int64_t id = missing[std::uniform_int_distribution<size_t>(0, missing.size() - 1)(c.rng)];
    c.store.db().transaction([&] {
      c.store.addCoins(uidx, -cost);
      c.store.addGenie(uidx, id, 3, false);
    });
    add(root, "RS", "true");
    add(root, "GENIEID", id);
  } else if (*kind == 0) {
    const int64_t first = weighted(c.rng, kSnackIds);
    int64_t second = first;
    while (second == first) second = weighted(c.rng, kSnackIds);
    const int64_t n1 = weighted(c.rng, kSnackCounts), n2 = weighted(c.rng, kSnackCounts);
    c.store.db().transaction([&] {
      c.store.addCoins(uidx, -cost);
      c.store.addItem(uidx, first, n1);
      c.store.addItem(uidx, second, n2);
    });
    add(root, "RS", "true");
    for (auto [id, n] : {std::pair{first, n1}, std::pair{second, n2}}) {
      auto s = add(root, "SNACK", "");
      add(s, "SNACKID", id);
      add(s, "SNACKNUM", n);
    }
  } else {
    const int64_t id = weighted(c.rng, kItems);
    c.store.db().transaction([&] {
      c.store.addCoins(uidx, -cost);
      if (const int64_t coins = rules::coinBundleValue(id); coins > 0) {
        c.store.addCoins(uidx, coins);
      } else {
        c.store.addItem(uidx, id, 1);
      }
    });
    add(root, "RS", "true");
    auto i = add(root, "ITEM", "");
    add(i, "ITEMID", id);
    add(i, "ITEMNUM", int64_t{1});
  }
  add(root, "MSG", "");
  add(root, "COIN", c.store.userByIdx(uidx)->coin);
  return r.str();
}

// "/app/t9d/saveGenie.html": uIdx, uid, charID, basicFace: the leading genie and its face.
// The app reads RS ("true" saved / "false" refused) and MSG (shown in both cases).
std::string saveGenie(Context& c, const Form& f) {
  auto user = requestMember(c, f);
  if (!user) return refusal("RS", kNotMember);
  const auto charId = f.integer("charID");
  const auto face = f.integer("basicFace");
  if (!charId || !face || !rules::isFace(*face)) return refusal("RS", kBadRequest);
  if (!c.store.genie(user->uidx, *charId)) return refusal("RS", "가지고 있지 않은 지니예요.");
  c.store.db().transaction([&] { c.store.makeBoss(user->uidx, *charId, *face); });
  Reply r;
  add(r.root(), "RS", "true");
  add(r.root(), "MSG", "대표 지니를 저장했어요.");
  return r.str();
}

// "/app/t9d/saveGenie_useItem.html": uIdx, uid, charID, itemID (18 level +5, 19 limit +10).
// The app reads RS, MSG, and RSLEVEL with PLUSEXP (item 18) or PLUSLIMITLEVEL (item 19).
std::string useGenieItem(Context& c, const Form& f) {
  auto user = requestMember(c, f);
  if (!user) return refusal("RS", kNotMember);
  const auto charId = f.integer("charID");
  const auto itemId = f.integer("itemID");
  if (!charId || !itemId || (*itemId != rules::kItemLevelUp && *itemId != rules::kItemLimitUp)) {
    return refusal("RS", kBadRequest);
  }
  auto g = c.store.genie(user->uidx, *charId);
  if (!g) return refusal("RS", "가지고 있지 않은 지니예요.");
  if (c.store.itemCount(user->uidx, *itemId) < 1) return refusal("RS", "아이템이 없어요.");

  Reply r;
  auto root = r.root();
  const rules::Character& ch = rules::kCharacters[g->charId];
  if (*itemId == rules::kItemLevelUp) {
    if (g->level >= g->limitLevel) return refusal("RS", "지니 레벨이 한계레벨에 도달했어요.");
    // Experience up to the start of the level five above, no further than the limit.
    const int64_t target = std::min(g->level + 5, g->limitLevel);
    const int64_t needed = static_cast<int64_t>(rules::levelEndExp(static_cast<uint64_t>(target - 1)));
    const int64_t plusExp = std::max<int64_t>(0, needed - g->exp);
    const int64_t gained = target - g->level;
    g->exp += plusExp;
    g->level = target;
    g->phy += static_cast<double>(gained) * ch.growPhy;
    g->mana += static_cast<double>(gained) * ch.growMana;
    g->dex += static_cast<double>(gained) * ch.growDex;
    add(root, "RS", "true");
    add(root, "MSG", "지니 레벨이 올라갔어요.");
    add(root, "RSLEVEL", g->level);
    add(root, "PLUSEXP", plusExp);
  } else {
    if (g->limitLevel >= 100) return refusal("RS", "한계레벨은 100단계까지만 가능해요.");
    const int64_t before = g->limitLevel;
    g->limitLevel = std::min<int64_t>(100, g->limitLevel + 10);
    add(root, "RS", "true");
    add(root, "MSG", "지니 한계레벨이 올라갔어요.");
    add(root, "RSLEVEL", g->level);
    add(root, "PLUSLIMITLEVEL", g->limitLevel - before);
  }
  c.store.db().transaction([&] {
    c.store.saveGenie(user->uidx, *g);
    c.store.addItem(user->uidx, *itemId, -1);
  });
  return r.str();
}

}  // namespace

void registerHubRoutes(Routes& r) {
  r.add("/app/t9d/gacha.html", gacha);
  r.add("/app/t9d/saveGenie.html", saveGenie);
  r.add("/app/t9d/saveGenie_useItem.html", useGenieItem);
}

}  // namespace service
