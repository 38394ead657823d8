/*
 * Loads the word list into memory once, in the constructor, and answers the unit lookups from that
 * list. buildPacks then reads the sound files the list names, groups them by first letter, writes
 * one pack file per letter and records the packs in packs_. downloadFile looks in packs_ before
 * the download folder, so a built pack can be found only after buildPacks has finished.
 */
#include "Content.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Digest.h"

namespace service {

namespace fs = std::filesystem;

namespace {

// Yields one field more than there are tabs, keeping empty ones: "a\t\tb" gives "a", "" and "b".
// The caller's field count relies on this.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Writes to a sibling name first, so the rename stays inside one folder and a reader opening the
// target finds either the old bytes or the new ones.
void writeAtomically(const fs::path& target, const std::string& bytes) {
  fs::path tmp = target;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, target);
}

// The name becomes a path component under the sounds folder and its first character names a pack,
// hence no slash and a leading a-z.
bool validSoundName(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  if (s[0] < 'a' || s[0] > 'z') return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
  });
}

}  // namespace

Content::Content(fs::path dir) : dir_(std::move(dir)) {
  std::ifstream in(dir_ / "words.tsv");
  if (!in) throw std::runtime_error("cannot read " + (dir_ / "words.tsv").string());
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // getline removes only the line feed, so a file with CRLF endings would otherwise leave a
    // carriage return in the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto f = splitTabs(line);
    if (f.size() != 7) {
      throw std::runtime_error("words.tsv line " + std::to_string(lineNo) + ": 7 fields expected");
    }
    Word w;
    // stoi throws on text without a leading number and on overflow; both are turned into an error
    // that names the line.
    try {
      w.level = std::stoi(f[0]);
      w.unit = std::stoi(f[1]);
    } catch (const std::exception&) {
      throw std::runtime_error("words.tsv line " + std::to_string(lineNo) + ": bad level/unit");
    }
    w.word = f[2];
    w.mean = f[3];
    w.snd = f[4];
    w.sentence = f[5];
    w.sentenceMean = f[6];
    if (w.level < 1 || w.level > 3 || w.unit < 1 || w.unit > 200 || !validSoundName(w.snd) ||
        w.sentence.find('$') == std::string::npos || w.sentence.find('^') == std::string::npos) {
      throw std::runtime_error("words.tsv line " + std::to_string(lineNo) + ": bad record");
    }
    words_.push_back(std::move(w));
  }
}

// The pointers lead into words_, which is filled only by the constructor; they must not outlive
// this object.
std::vector<const Word*> Content::unitWords(int level, int unit) const {
  std::vector<const Word*> out;
  for (const Word& w : words_) {
    if (w.level == level && w.unit == unit) out.push_back(&w);
  }
  return out;
}

// Takes the highest unit number, not the number of distinct units: units 1, 2 and 5 give 5.
int Content::unitCount(int level) const {
  int n = 0;
  for (const Word& w : words_) {
    if (w.level == level) n = std::max(n, w.unit);
  }
  return n;
}

// Version 7 with "a.mp3" holding XYZ and "ab.mp3" holding Q gives "7|2|3^a.mp3|1^ab.mp3|XYZQ". The
// bodies have no separators, so a reader finds each one by adding up the sizes before it.
std::string packBytes(int64_t version, const std::vector<std::pair<std::string, std::string>>& sounds) {
  std::string out = std::to_string(version) + "|" + std::to_string(sounds.size()) + "|";
  for (const auto& [name, body] : sounds) {
    out += std::to_string(body.size()) + "^" + name + "|";
  }
  for (const auto& s : sounds) out += s.second;
  return out;
}

void Content::buildPacks(const fs::path& outDir, const std::map<std::string, int64_t>& versionOverride) {
  fs::create_directories(outDir);
  // Sounds by letter, in word-list order, each name once.
  std::map<char, std::vector<std::pair<std::string, std::string>>> byLetter;
  std::set<std::string> seen;
  for (const Word& w : words_) {
    // The unit test comes first, so a sound of an early unit is not marked as seen and is still
    // packed when a later unit uses it too.
    if (w.unit < kFirstPackUnit || !seen.insert(w.snd).second) continue;
    byLetter[w.snd[0]].emplace_back(w.snd, readFile(dir_ / "sounds" / w.snd));
  }
  std::vector<Pack> packs;
  // The map runs in letter order, which gives packs_ the name order its accessor promises.
  for (const auto& [letter, sounds] : byLetter) {
    Pack p;
    p.name = std::string(1, letter) + ".dat";
    // A pack's version follows its content, so a changed sound is fetched again.
    const std::string digest = sha256Hex(packBytes(0, sounds));
    // The digest is taken with version 0 because the version is itself part of the bytes. Seven
    // hex digits stay below 2^28, and the result lies in 1 to 999999: "000000a" is 10 and gives
    // 11.
    p.version = 1 + static_cast<int64_t>(std::stoul(digest.substr(0, 7), nullptr, 16) % 999999);
    if (auto it = versionOverride.find(p.name); it != versionOverride.end()) {
      p.version = it->second;
    }
    const std::string bytes = packBytes(p.version, sounds);
    p.file = outDir / p.name;
    p.size = bytes.size();
    writeAtomically(p.file, bytes);
    packs.push_back(std::move(p));
  }
  // Replaced only once every pack is written, so an exception on the way leaves the former list in
  // place.
  packs_ = std::move(packs);
}

// Accepts "a.dat" but refuses "a/b", ".a" and "a..b", so a name can't step out of the folder it is
// joined to.
bool Content::isBareName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.find("..") != std::string::npos) return false;
  const auto ok = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
        c == '-';
  };
  return std::isalnum(static_cast<unsigned char>(name[0])) && std::all_of(name.begin(), name.end(), ok);
}

std::optional<fs::path> Content::downloadFile(const std::string& name) const {
  if (!isBareName(name)) return std::nullopt;
  for (const Pack& p : packs_) {
    if (p.name == name) return p.file;
  }
  const fs::path f = dir_ / "down" / name;
  std::error_code ec;
  // symlink_status doesn't follow links, so a symbolic link in the folder is refused. With ec
  // passed, a missing file gives nullopt instead of an exception.
  if (fs::is_regular_file(fs::symlink_status(f, ec))) return f;
  return std::nullopt;
}

}  // namespace service
