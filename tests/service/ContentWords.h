#pragma once
// The service's word table (tools/service/content/words.tsv) as the tests read it, apart from
// the service's own reader: level, unit, word, meaning and sound name of every line.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace contenttest {

struct ContentWord {
    int level = 0, unit = 0;
    std::string word, mean, snd;
};

inline std::vector<ContentWord> contentWords(const std::filesystem::path& wordsTsv) {
    std::vector<ContentWord> out;
    std::ifstream in(wordsTsv);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string level, unit;
        ContentWord w;
        std::getline(row, level, '\t');
        std::getline(row, unit, '\t');
        std::getline(row, w.word, '\t');
        std::getline(row, w.mean, '\t');
        std::getline(row, w.snd, '\t');
        w.level = std::stoi(level);
        w.unit = std::stoi(unit);
        out.push_back(std::move(w));
    }
    return out;
}

}  // namespace contenttest
