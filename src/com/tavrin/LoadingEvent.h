#pragma once
// The notification of the study and game modules and of the friend-data loader: the modules'
// inner page changes, their data signals, the valley map changes and the end of a friend-data
// load (or its failure). A copy keeps its type and flags.
#include <string>

#include "platform/Event.h"

namespace com::tavrin {

class LoadingEvent : public platform::Event {
public:
    static constexpr const char* VOCASTUDY_NEXT_PAGE = "vocastudy_next_page";
    static constexpr const char* VOCAFINALSTUDY_NEXT_PAGE = "vocafinalstudy_next_page";
    static constexpr const char* VALLEY_NEXT_PAGE = "valley_next_page";
    static constexpr const char* BEANSTALK_NEXT_PAGE = "beanstalk_next_page";
    static constexpr const char* LOADING_COMPLETE = "loading_complete";
    static constexpr const char* GAME_START = "game_start";
    static constexpr const char* GAME_ENDPAGE = "game_endPage";
    static constexpr const char* VALLEY_CHANGE_MAP_FADEIN = "valley_change_map_fadein";
    static constexpr const char* VALLEY_CHANGE_MAP_END = "valley_change_map_end";
    static constexpr const char* FRIENDDATA_END = "friendData_end";
    // A friend-data load refused or lost: the page that waits lifts its overlay.
    static constexpr const char* FRIENDDATA_ERROR = "friendData_error";

    explicit LoadingEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable) {}

    // The text form for the debug output.
    std::string toString() const {
        return "[LoadingEvent type=\"" + type() + "\" bubbles=" + (bubbles() ? "true" : "false") +
            " cancelable=" + (cancelable() ? "true" : "false") +
            " eventPhase=" + std::to_string(static_cast<int>(eventPhase())) + "]";
    }
};

}  // namespace com::tavrin
