#pragma once
// Reading the replies of the friend actions. A reply that changes server state counts only
// when it says so: RS "false" is a refusal (its MSG shown), and a reply without RS at all (an
// error page that happened to parse, a cut document) is taken as lost in transport, so the
// app changes nothing, credits nothing and spends nothing on it.
#include <cstdint>

#include "platform/Xml.h"

class PageKit;

namespace friends {

enum class Answer { Accepted, Refused, Lost };
Answer answerOf(const platform::XmlNode& reply);

// The signed friendship gain a sent note or present reports (PLUSFRIENDSHIP): its leading
// whole number, saturating at the 64-bit range; 0 when there is none.
std::int64_t friendshipGain(const platform::XmlNode& reply);

// Accepted: true. Refused: MSG in a kind-1 box; Lost: the transport text; both false.
bool acceptedOrSay(PageKit& kit, const platform::XmlNode& reply);

}  // namespace friends
