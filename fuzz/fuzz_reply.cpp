// The readers of the service's replies: the login reply (as the start-up and login pages read
// it), the guest reply's pack list and the friend-data reply, on any bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzHarness.h"
#include "account/Friend_info.h"
#include "account/LoginReply.h"
#include "account/LoginReplyModels.h"
#include "platform/Stage.h"
#include "platform/Xml.h"
#include "shell/Tamsel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tamsel& doc = fuzz::document();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto xml = platform::XmlDocument::parse(bytes);
    const platform::XmlNode root = xml.root();
    const bool loginPage = size > 0 && (data[0] & 1);
    LoginReply::read(root, doc, {loginPage ? LoginReply::Reader::LoginPage : LoginReply::Reader::StartUp, loginPage});
    LoginReply::readPacksByLevel(root.child("FILE_VERSION"));
    Friend_info friends;
    LoginReplyModels::readFriendData(root, friends);
    return 0;
}
