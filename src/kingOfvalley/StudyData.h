#pragma once
// The start of a valley run: the shared start exchange with the valley's paths, its companion
// field (a recommended user only), words the battle can spell (1 to 20), and a reply for
// another member counted as a faulty one.
#include "miniGame/GameStart.h"

namespace kingOfvalley {

class Valley;

class StudyData : public miniGame::GameStart {
public:
    // What this game's start needs of its reply.
    static miniGame::StartRules startRules();

    explicit StudyData(Valley& valley);
};

}  // namespace kingOfvalley
