#include "FriendReplies.h"

#include "FriendText.h"
#include "shell/PageKit.h"

namespace friends {

Answer answerOf(const platform::XmlNode& reply) {
    const platform::XmlNode rs = reply.child("RS");
    if (!rs.exists()) return Answer::Lost;
    return rs.text() == "false" ? Answer::Refused : Answer::Accepted;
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
