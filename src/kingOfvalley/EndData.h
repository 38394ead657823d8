#pragma once
// The end of a valley run: the shared end exchange with the valley's path, key and progress
// record.
#include "miniGame/GameEnd.h"

namespace kingOfvalley {

class Valley;

class EndData : public miniGame::GameEnd {
public:
    explicit EndData(Valley& valley);
};

}  // namespace kingOfvalley
