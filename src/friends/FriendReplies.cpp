/*
 * Sorts the replies of friend actions into accepted, refused and lost, and shows the box for the
 * last two.
 */
#include "FriendReplies.h"

#include <cstdlib>
#include <string>

#include "FriendText.h"
#include "shell/PageKit.h"

namespace friends {

Answer answerOf(const platform::XmlNode& reply) {
    const platform::XmlNode rs = reply.child("RS");
    if (!rs.exists()) return Answer::Lost;
    // Only the exact text "false" refuses; an RS that is empty or holds other text counts as
    // accepted.
    return rs.text() == "false" ? Answer::Refused : Answer::Accepted;
}

std::int64_t friendshipGain(const platform::XmlNode& reply) {
    // "120abc" gives 120, "-5" gives -5, and an empty text gives 0.
    const std::string plus = reply.child("PLUSFRIENDSHIP").text();
    return std::strtoll(plus.c_str(), nullptr, 10);
}

bool acceptedOrSay(PageKit& kit, const platform::XmlNode& reply) {
    switch (answerOf(reply)) {
        case Answer::Accepted: return true;
        case Answer::Refused: kit.box(reply.child("MSG").text()); return false;
        case Answer::Lost: kit.box(TRANSPORT_ERROR_TEXT); return false;
    }
    return false;
}

}  // namespace friends
