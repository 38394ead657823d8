/*
 * Builds friend-service replies as XML from small row structs and feeds them to a test that runs
 * the real friend pages. Rows pass through the list builders, and FriendState::reply joins the
 * lists into one document. From there load() parses it straight into the global models, while
 * serve() registers it as the transport's answer for a page to fetch. Either one belongs before
 * the page that needs the data is opened. The models are globals shared by the tests, so the
 * fixture empties the friend store and lists as it is built.
 */
#pragma once
// The document on a headless harness with the hub's pages, a signed-in member, and friend
// replies in the service's forms for the fake transport.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/Friend.h"
#include "account/Friend_info.h"
#include "account/Note.h"
#include "friends/FriendPages.h"
#include "hub/HubFixture.h"
#include "platform/Stage.h"

namespace friendtest {

// One FRIEND of a friend list (FRIEND_LIST's element names).
struct Person {
    // Rows are written as positional lists, so the order of these fields matters to every test:
    // {103, "태양", 15, 4, 4, 2, 0, 1} sets hero to 0 and ban to 1 and leaves studyLevel at its
    // default.
    std::uint32_t uIdx;
    std::string nick;
    std::uint32_t friendship = 0;
    std::uint32_t charID = 2;
    std::uint32_t face = 1;
    std::uint32_t level = 3;
    // 0 hides the hero badge on the hub, and 13 is shown with the last badge, frame 12.
    std::uint32_t hero = 0;
    int ban = 0;
    // The hub shows 1 as Basic and 3 as Advanced.
    std::uint32_t studyLevel = 1;
};

// Writes two sibling lists, the people and their study levels, which belong together by UIDX. The
// element names are parameters because recommendations use the same form under other names. The
// nickname goes in as it is, so it must not contain markup characters such as & or <.
inline std::string friendList(const std::vector<Person>& people, const char* list = "FRIEND_LIST",
                              const char* study = "FRIEND_STUDY") {
    std::string out = std::string("<") + list + ">";
    for (const Person& p : people) {
        out += "<FRIEND><UIDX>" + std::to_string(p.uIdx) + "</UIDX><FRIENDSHIP>" + std::to_string(p.friendship) +
            "</FRIENDSHIP><NICKNAME>" + p.nick + "</NICKNAME><GENIE_CHARID>" + std::to_string(p.charID) +
            "</GENIE_CHARID><GENIE_BASICFACE>" + std::to_string(p.face) + "</GENIE_BASICFACE><GENIE_LEVEL>" +
            std::to_string(p.level) +
            "</GENIE_LEVEL><GENIE_DEX>20</GENIE_DEX><GENIE_MANA>20</GENIE_MANA>"
            "<GENIE_PHY>20</GENIE_PHY><HERONUM>" +
            std::to_string(p.hero) + "</HERONUM><BAN>" + std::to_string(p.ban) + "</BAN></FRIEND>";
    }
    out += std::string("</") + list + "><" + study + ">";
    for (const Person& p : people)
        out += "<FRIEND><UIDX>" + std::to_string(p.uIdx) + "</UIDX><STUDY_LEVEL>" + std::to_string(p.studyLevel) +
            "</STUDY_LEVEL><STUDY_UNIT>4</STUDY_UNIT></FRIEND>";
    return out + "</" + study + ">";
}

// Requests use shorter element names than friends, without the GENIE_ prefix, and carry no
// friendship or ban. Those two fields and studyLevel of a Person therefore have no effect here;
// the study level is fixed at 2.
inline std::string requestList(const std::vector<Person>& people) {
    std::string out = "<ALLOWFRIEND_LIST>";
    for (const Person& p : people)
        out += "<FRIEND><UIDX>" + std::to_string(p.uIdx) + "</UIDX><NICKNAME>" + p.nick + "</NICKNAME><CHARID>" +
            std::to_string(p.charID) + "</CHARID><BASICFACE>" + std::to_string(p.face) + "</BASICFACE><LEVEL>" +
            std::to_string(p.level) + "</LEVEL><DEX>20</DEX><MANA>20</MANA><PHY>20</PHY><HERONUM>" +
            std::to_string(p.hero) + "</HERONUM></FRIEND>";
    out += "</ALLOWFRIEND_LIST><ALLOWFRIEND_STUDY>";
    for (const Person& p : people)
        out += "<FRIEND><UIDX>" + std::to_string(p.uIdx) +
            "</UIDX><STUDY_LEVEL>2</STUDY_LEVEL><STUDY_UNIT>1</STUDY_UNIT></FRIEND>";
    return out + "</ALLOWFRIEND_STUDY>";
}

struct NoteRow {
    // A claim posts this number back as seq, so it should be unique within a list.
    int seq;
    // The sender's uIdx. An id that is not among the friends gives a note without a sender name or
    // reply button.
    int from;
    // 0 means the note brings no present, and the inbox then hides its claim button.
    int itemID = 0;
    int itemNum = 0;
    int isGet = 0;
    std::string content = "안녕!";
};

inline std::string noteList(const std::vector<NoteRow>& notes) {
    std::string out = "<NOTE_LIST>";
    for (const NoteRow& n : notes)
        out += "<NOTE><SEQ>" + std::to_string(n.seq) + "</SEQ><UIDX>" + std::to_string(n.from) + "</UIDX><CONTENT>" +
            n.content + "</CONTENT><ITEMID>" + std::to_string(n.itemID) + "</ITEMID><ITEMNUM>" +
            std::to_string(n.itemNum) + "</ITEMNUM><MYGENIEID>3</MYGENIEID><MYGENIEFACE>2</MYGENIEFACE><ISGET>" +
            std::to_string(n.isGet) + "</ISGET><WDATE>2026.12.26</WDATE></NOTE>";
    return out + "</NOTE_LIST>";
}

// The ids stand directly in the list, without a wrapper element for each entry as the other lists
// have.
inline std::string todayList(const std::vector<int>& ids) {
    std::string out = "<TODAYPRESENT_LIST>";
    for (int id : ids) out += "<UIDX>" + std::to_string(id) + "</UIDX>";
    return out + "</TODAYPRESENT_LIST>";
}

// A whole friend-data reply.
struct FriendState {
    std::vector<Person> friends;
    std::vector<Person> recommended;
    std::vector<Person> requests;
    std::vector<NoteRow> notes;
    std::vector<int> today;
    std::string reply() const {
        std::string out = "<data><RS>true</RS><MSG></MSG>" + friendList(friends);
        // The recommendation lists are left out altogether when there are none, whereas the other
        // lists are written even when empty.
        if (!recommended.empty()) out += friendList(recommended, "FRIEND_RECOM_LIST", "FRIEND_RECOM_STUDY");
        return out + requestList(requests) + noteList(notes) + todayList(today) + "</data>";
    }
};

// The demo-like state most tests start from: three friends (one blocked), a request, notes.
inline FriendState demoState() {
    FriendState s;
    // Friend 103 is the blocked one. The hub skips him, so from his place on a row number on the
    // hub is one lower than the index in the friend list.
    s.friends = {{101, "지민이", 120, 2, 1, 7, 5}, {102, "소라", 40, 1, 2, 3, 1}, {103, "태양", 15, 4, 4, 2, 0, 1}};
    s.requests = {{201, "하늘", 0, 5, 5, 10, 8}};
    // Two presents and one plain note: two of item 3, nothing, and one of item 19.
    s.notes = {{1, 101, 3, 2}, {2, 102}, {3, 102, 19, 1}};
    return s;
}

inline constexpr const char* kFriendUrl = "/app/t9d/friendPage.html";

struct FriendFixture : ::testing::Test, hubtest::HubFixture {
    // The HubFixture base is complete before this body runs, so the registration here can replace
    // what it set up.
    FriendFixture() {
        // The real friend pages in place of the stand-ins.
        registerFriendPages();
        member();
        Tamsel::friend_info->clear();
        Tamsel::friend_ar.clear();
        Tamsel::friendRecom_ar.clear();
    }
    // The middle of an object on the stage.
    std::pair<double, double> centre(const std::string& path) {
        auto o = node(path);
        if (!o) {
            // ASSERT macros need a void function, so a missing object is recorded as a failure and
            // the caller goes on with the corner of the stage.
            ADD_FAILURE() << "no " << path;
            return {0, 0};
        }
        // Bounds are taken in stage coordinates because the presses and moves are given in them.
        const platform::Rect b = o->getBounds(&h.stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // Presses `path`, drags the finger by `dy` px (one frame a step) and lets go there.
    void pressDragRelease(const std::string& path, std::initializer_list<double> steps) {
        auto [x, y] = centre(path);
        h.pressAt(x, y);
        h.frames(1);
        // The steps add up: {-60, -60} ends 120 px above the press. An empty list is a still tap.
        for (double d : steps) {
            y += d;
            h.moveTo(x, y);
            h.frames(1);
        }
        h.releaseAt(x, y);
        h.frames(1);
    }
    bool overlay() const { return doc->loading_mc != nullptr; }
    // The models as a load of `s` leaves them.
    void load(const FriendState& s) {
        auto reply = platform::XmlDocument::parse(s.reply());
        // A failure here leaves load() alone, and the test that called it runs on with the models
        // as they are.
        ASSERT_TRUE(reply.ok()) << reply.error();
        ASSERT_TRUE(LoginReplyModels::readFriendData(reply.root(), *Tamsel::friend_info));
    }
    // The text is built at the moment of the call, so later changes to the state need another
    // serve().
    void serve(const FriendState& s) { h.net().on(kFriendUrl).reply(200, s.reply()); }
    Friend_info& store() { return *Tamsel::friend_info; }
};

}  // namespace friendtest
