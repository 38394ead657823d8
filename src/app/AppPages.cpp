#include "AppPages.h"

#include "account/AccountPages.h"
#include "friends/FriendPages.h"
#include "hub/HubPages.h"

void registerAppPages() {
    registerAccountPages();
    registerHubPages();
    registerFriendPages();
}
