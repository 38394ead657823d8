#pragma once
// A member's game runs on the service, for the games that share the run exchange (the valley,
// the beanstalk): a start or practice start, an end form with its key, and the counters a
// run charges and credits.
#include <string>
#include <utility>

#include "ServiceFixture.h"

namespace service::test {

struct GamePaths {
    const char* start;
    const char* practice;
    const char* end;
    bool companion;  // the start carries friendUidx
};

class GameRunFixture : public ServiceFixture {
protected:
    explicit GameRunFixture(GamePaths paths) : paths_(paths) {}

    std::unique_ptr<Replied> start(const Member& m, int level, int unit, const std::string& items = "") {
        httplib::Params form{{"uIdx", std::to_string(m.uidx)},
                             {"level", std::to_string(level)},
                             {"unit", std::to_string(unit)},
                             {"useItem", items}};
        if (paths_.companion) form.emplace("friendUidx", "");
        form.emplace("uid", m.uid);
        return post(level == 0 ? paths_.practice : paths_.start, form);
    }
    httplib::Params endForm(const Member& m, int level, int unit, int point, int stars, int exp) {
        return {{"uIdx", std::to_string(m.uidx)},
                {"level", std::to_string(level)},
                {"unit", std::to_string(unit)},
                {"uid", m.uid},
                {"point", std::to_string(point)},
                {"getStar", std::to_string(stars)},
                {"key", sha256Hex(std::to_string(unit) + std::to_string(point) + std::to_string(stars))},
                {"exp", std::to_string(exp)}};
    }
    std::unique_ptr<Replied> end(const httplib::Params& form) { return post(paths_.end, form); }
    int64_t coins(const Member& m) { return svc_->store().userByIdx(m.uidx)->coin; }
    int64_t cookies(const Member& m) { return svc_->store().userByIdx(m.uidx)->cookie; }
    int64_t items(const Member& m, int64_t id) { return svc_->store().itemCount(m.uidx, id); }
    static int64_t sum(const Replied& r, const char* list, int64_t kind) {
        int64_t n = 0;
        for (auto e : r.root().child(list).children("REWARD"))
            if (num(e, "KIND") == kind) n += num(e, "NUM");
        return n;
    }

private:
    GamePaths paths_;
};

}  // namespace service::test
