/*
 * Gathers the folders' page registrations into one call, which makeDocument() runs before it makes
 * the Tamsel object, so the pages are registered by the time that starts.
 */
#include "AppPages.h"

#include "account/AccountPages.h"
#include "beanStalkPac/BeanGamePage.h"
#include "beanStalkPac/BeanStalkPages.h"
#include "friends/FriendPages.h"
#include "hub/HubPages.h"
#include "kingOfvalley/ValleyPages.h"
#include "vocaStudyPac/VocaStudyPages.h"
#include "vocaFinalStudyPac/VocaFinalStudyPages.h"

void registerAppPages() {
    registerAccountPages();
    registerHubPages();
    registerFriendPages();
    registerValleyPages();
    registerBeanStalkPages();
    registerVocaStudyPages();
    registerVocaFinalStudyPages();
    registerBeanGamePage();
}
