#pragma once
// The service's own content: the words of every level and unit (words.tsv), their sounds,
// the study packs built from the sounds of units 3 and later, and the files of the download
// folder (study packs and notice images).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace service {

struct Word {
  int level = 0;
  int unit = 0;
  std::string word;  // English
  std::string mean;  // Korean meaning
  std::string snd;  // sound file name, e.g. "apple.mp3"
  std::string sentence;  // example, marked word between '$' and '^'
  std::string sentenceMean;  // Korean translation, marked span between '$' and '^'
};

struct Pack {
  std::string name;  // "a.dat"
  int64_t version = 0;
  std::filesystem::path file;
  uint64_t size = 0;
};

// The units from this one on take their sounds from study packs; earlier ones are built into
// the app.
inline constexpr int kFirstPackUnit = 3;

class Content {
 public:
  // Reads words.tsv of `dir`. Throws on a malformed line.
  explicit Content(std::filesystem::path dir);

  const std::filesystem::path& dir() const { return dir_; }
  const std::vector<Word>& words() const { return words_; }
  std::vector<const Word*> unitWords(int level, int unit) const;
  // Highest unit with words in a level (0 when none).
  int unitCount(int level) const;

  // Builds one pack per initial letter of the pack units' sound names into `outDir`
  // (atomically replaced). `versionOverride` replaces the version of a pack by name.
  void buildPacks(const std::filesystem::path& outDir, const std::map<std::string, int64_t>& versionOverride = {});
  // In name order: the list the login reply gives.
  const std::vector<Pack>& packs() const { return packs_; }

  // The file behind a download name: a built pack or a file of content/down. Only bare names
  // are served.
  std::optional<std::filesystem::path> downloadFile(const std::string& name) const;
  static bool isBareName(const std::string& name);

 private:
  std::filesystem::path dir_;
  std::vector<Word> words_;
  std::vector<Pack> packs_;
};

// The pack bytes for the given sounds: "version|count|size^name|...|" then the bodies.
std::string packBytes(int64_t version, const std::vector<std::pair<std::string, std::string>>& sounds);

}  // namespace service
