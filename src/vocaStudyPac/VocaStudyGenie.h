#pragma once
// The player's leading genie as it stands beside a study run: a copy of its record with a
// picture of its own (on the normal face at first), played in and out by a holder clip, and
// one lookup that turns a situation of the run into a face and the character's line. The
// review test uses the same class.
#include <memory>
#include <string>
#include <string_view>

#include "account/Genie.h"

namespace platform {
class MovieClip;
}

namespace vocaStudyPac {

class VocaStudyGenie : public Genie {
public:
    // The leading genie (copied, not linked) and the holder clip whose labels "show" and "out"
    // bring it in and out (not owned; may be null).
    VocaStudyGenie(const Genie& leader, std::shared_ptr<platform::MovieClip> holder);
    // A copy of the player's leading genie, or null when the player has none.
    static std::shared_ptr<VocaStudyGenie> ofLeader(std::shared_ptr<platform::MovieClip> holder);

    void setXY(double x, double y);
    void initGenie();
    void showGenie();
    void outGenie();
    // Sets the face of a situation and returns the character's line ("" for situations
    // without one, for an unknown keyword, and for a character outside 1-6).
    std::string situation(std::string_view kind);
    void addChildMc(const std::shared_ptr<platform::MovieClip>& parent);
    void removeChildMc();
    void stop() {}
    void resume() {}
    void end();

    // The tables: the face (1-5) of a situation for a character, 0 when none; and its line.
    static int faceOf(std::string_view kind, std::uint32_t charID);
    static std::string lineOf(std::string_view kind, std::uint32_t charID);

private:
    std::shared_ptr<platform::MovieClip> p_mc;
    std::weak_ptr<platform::MovieClip> genieParent;
};

}  // namespace vocaStudyPac
