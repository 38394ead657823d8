/*
 * Answers HTTP requests from scripted rules, with the time supplied by the caller of poll instead
 * of a clock. Replies are queued on a rule through chained modifiers; start records the request,
 * picks a rule and takes its next reply at once, and poll delivers that reply when it is due.
 * Callbacks run inside poll and may start or cancel requests, so poll works on a list of ids and
 * looks each one up again. Rules must be in place before start, since a pending request keeps its
 * own copy of the reply.
 */
#include "FakeTransport.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

std::string FakeRequest::field(std::string_view name) const {
    for (const auto& [k, v] : form) {
        if (k == name) return v;
    }
    return {};
}

bool FakeRequest::hasField(std::string_view name) const {
    return std::any_of(form.begin(), form.end(), [name](const auto& f) { return f.first == name; });
}

// ---------------------------------------------------------------------------------------------

FakeTransport::Rule& FakeTransport::Rule::reply(int status, std::string body) {
    Entry e;
    e.fixed.status = status;
    e.fixed.body = std::move(body);
    entries_.push_back(std::move(e));
    return *this;
}

FakeTransport::Rule& FakeTransport::Rule::fail(std::string error) {
    Entry e;
    e.fixed.status = 0;
    // The text must not be empty, because nextDue and poll recognise a failure by a non-empty
    // error, not by status 0.
    e.fixed.error = error.empty() ? "failed" : std::move(error);
    entries_.push_back(std::move(e));
    return *this;
}

FakeTransport::Rule& FakeTransport::Rule::respond(std::function<FakeReply(const FakeRequest&)> make) {
    Entry e;
    e.make = std::move(make);
    entries_.push_back(std::move(e));
    return *this;
}

// Modifiers change the most recently queued fixed reply. A computed reply has no fixed part to
// change, so it throws, as does a rule with no reply yet.
FakeReply& FakeTransport::Rule::last() {
    if (entries_.empty() || entries_.back().make) {
        throw std::logic_error("FakeTransport: a modifier must follow reply() or fail()");
    }
    return entries_.back().fixed;
}

FakeTransport::Rule& FakeTransport::Rule::delay(std::int64_t ms) {
    last().delayMs = std::max<std::int64_t>(0, ms);
    return *this;
}

FakeTransport::Rule& FakeTransport::Rule::chunked(std::uint64_t chunkBytes, std::int64_t intervalMs) {
    FakeReply& r = last();
    r.chunkBytes = chunkBytes;
    r.chunkIntervalMs = std::max<std::int64_t>(0, intervalMs);
    return *this;
}

FakeTransport::Rule& FakeTransport::Rule::chunked(std::uint64_t total, std::uint64_t chunkBytes,
                                                  std::int64_t intervalMs) {
    if (entries_.empty()) reply(200);
    last().body = patternBody(total);
    return chunked(chunkBytes, intervalMs);
}

FakeTransport::Rule& FakeTransport::Rule::resetAfter(std::uint64_t bytes) {
    last().resetAfter = bytes;
    return *this;
}

FakeTransport::Rule& FakeTransport::Rule::announce(std::uint64_t total) {
    last().total = total;
    return *this;
}

FakeTransport::Rule& FakeTransport::Rule::once() {
    once_ = true;
    return *this;
}

FakeReply FakeTransport::Rule::take(const FakeRequest& req) {
    ++hits_;
    // The last entry repeats once the queue is used up: with two replies, the third and later
    // calls get index 1 again. entries_ must not be empty, or size() - 1 wraps round; start checks
    // that before it calls.
    const Entry& e = entries_[std::min(next_, entries_.size() - 1)];
    ++next_;
    return e.make ? e.make(req) : e.fixed;
}

// ---------------------------------------------------------------------------------------------

FakeTransport::~FakeTransport() = default;

FakeTransport::Rule& FakeTransport::on(std::string path) {
    auto rule = std::make_unique<Rule>();
    rule->path_ = std::move(path);
    rules_.push_back(std::move(rule));
    return *rules_.back();
}

FakeTransport::Rule& FakeTransport::on(std::function<bool(const FakeRequest&)> match) {
    auto rule = std::make_unique<Rule>();
    rule->match_ = std::move(match);
    rules_.push_back(std::move(rule));
    return *rules_.back();
}

FakeTransport::Rule& FakeTransport::otherwise() {
    otherwise_ = std::make_unique<Rule>();
    return *otherwise_;
}

void FakeTransport::clearRules() {
    rules_.clear();
    otherwise_.reset();
}

std::vector<FakeRequest> FakeTransport::requestsTo(std::string_view path) const {
    std::vector<FakeRequest> out;
    for (const auto& r : requests_) {
        if (r.path == path) out.push_back(r);
    }
    return out;
}

std::string FakeTransport::patternBody(std::uint64_t n) {
    std::string s(n, '\0');
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256
    // is (7936 + 1) & 0xFF = 1, so a misplaced block can be noticed.
    for (std::uint64_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + i / 251) & 0xFF);
    return s;
}

std::uint64_t FakeTransport::start(const HttpRequest& req, HttpCallbacks cb) {
    FakeRequest rec;
    rec.id = ++nextId_;
    rec.method = req.method;
    rec.url = req.url;
    rec.path = urlPath(req.url);
    rec.form = req.form;
    rec.changesState = req.changesState;
    if (req.method == HttpRequest::Method::Post) rec.body = encodeForm(req.form);
    rec.startedMs = now_;

    Rule* rule = nullptr;
    // Newest rule first, so a later rule overrides an earlier one for the same path. Rules without
    // replies and exhausted ones are passed over, which lets an older rule take over again.
    for (auto it = rules_.rbegin(); it != rules_.rend() && !rule; ++it) {
        Rule& r = **it;
        if (r.entries_.empty() || r.exhausted()) continue;
        const bool matches = r.match_ ? r.match_(rec) : r.path_ == rec.path;
        if (matches) rule = &r;
    }
    if (!rule && otherwise_ && !otherwise_->entries_.empty() && !otherwise_->exhausted()) rule = otherwise_.get();

    auto p = std::make_shared<Pending>();
    p->cb = std::move(cb);
    p->startedMs = now_;
    // poll skips a request whose startPoll equals its own number, so one started inside a callback
    // is not answered in the same poll.
    p->startPoll = polls_;
    if (rule) {
        p->reply = rule->take(rec);
    } else {
        p->reply.status = 404;
        log_.push_back(std::string("no rule for ") + (req.method == HttpRequest::Method::Get ? "GET " : "POST ") +
                       req.url);
    }
    requests_.push_back(std::move(rec));
    pending_.emplace(nextId_, std::move(p));
    return nextId_;
}

void FakeTransport::cancel(std::uint64_t id) {
    if (pending_.erase(id) == 0) return;
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        if (it->id == id) {
            it->cancelled = true;
            break;
        }
    }
}

std::int64_t FakeTransport::nextDue(const Pending& p) {
    const FakeReply& r = p.reply;
    const std::int64_t first = p.startedMs + r.delayMs;
    if (!r.error.empty() || r.chunkBytes == 0) return first;
    // Each whole chunk already reported moves the due time by one interval: started at 100 with
    // delay 50, chunks of 10 bytes every 20 ms and 30 bytes reported, the next is due at 150 + 3 *
    // 20 = 210.
    return first + static_cast<std::int64_t>(p.reported / r.chunkBytes) * r.chunkIntervalMs;
}

void FakeTransport::poll(std::int64_t nowMs) {
    now_ = nowMs;
    const std::uint64_t thisPoll = ++polls_;

    // What is due now, earliest first; requests started by a callback below wait for the next poll.
    std::vector<std::pair<std::int64_t, std::uint64_t>> due;
    for (const auto& [id, p] : pending_) {
        if (p->startPoll >= thisPoll) continue;
        const std::int64_t at = nextDue(*p);
        if (at <= nowMs) due.emplace_back(at, id);
    }
    // Pairs compare by time and then by id, so requests due at the same moment are answered in the
    // order they were started.
    std::sort(due.begin(), due.end());

    for (const auto& [at, id] : due) {
        auto it = pending_.find(id);
        if (it == pending_.end()) continue;  // cancelled by an earlier callback
        // This copy keeps the Pending, and r inside it, alive when a callback cancels the request
        // and erases it from the map.
        std::shared_ptr<Pending> p = it->second;
        const FakeReply& r = p->reply;

        HttpResult result;
        if (!r.error.empty()) {
            result.error = r.error;
            result.mayHaveReached = !failedBeforeSending(r.error);
        } else {
            // The server is reached when its reply first comes due (a transport error never is).
            if (!p->opened) {
                p->opened = true;
                if (p->cb.opened) {
                    p->cb.opened();
                    if (!pending_.count(id)) continue;  // cancelled in its own callback
                }
            }
            const std::uint64_t size = r.body.size();
            const std::uint64_t limit = r.resetAfter ? std::min<std::uint64_t>(*r.resetAfter, size) : size;
            std::uint64_t arrived = limit;
            if (r.chunkBytes > 0 && r.chunkIntervalMs > 0) {
                // The first chunk comes with the delay itself, hence the + 1. Continuing the
                // nextDue example, at 210 this is 60 / 20 + 1 = 4 chunks or 40 bytes; a late poll
                // gets several chunks in one progress call.
                const std::int64_t chunks = (nowMs - p->startedMs - r.delayMs) / r.chunkIntervalMs + 1;
                arrived = std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(chunks) * r.chunkBytes);
            }
            if (arrived > p->reported) {
                p->reported = arrived;
                if (p->cb.progress) {
                    p->cb.progress(arrived, r.total.value_or(size));
                    if (!pending_.count(id)) continue;  // cancelled in its own progress callback
                }
            }
            if (arrived < limit) continue;
            result.status = r.status;
            if (r.resetAfter) {
                result.body = r.body.substr(0, limit);
                result.error = "connection reset";
            } else {
                result.body = r.body;
                result.ok = r.status > 0 && r.status < 400;
            }
        }
        // Erased before done runs, so a cancel from inside done finds nothing and does not mark
        // the request as cancelled.
        pending_.erase(id);
        if (p->cb.done) p->cb.done(result);
    }
}

}  // namespace platform
