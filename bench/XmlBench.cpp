// Parsing a server reply of about 100 KB: through the app's XML reader (parse and read every
// field, as a page does) and through pugixml alone.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <string>

#include "platform/Xml.h"

namespace {

// A word list reply: 100 KB of items with attributes, text and Korean meanings.
const std::string& reply() {
    // Built once and shared, so both benchmarks parse identical bytes; each fetches it before its
    // loop, which keeps the building out of the timing.
    static const std::string xml = [] {
        std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data><result>1</result><msg>성공</msg><list>";
        const char* words[][2] = {{"apple", "사과"}, {"banana", "바나나"}, {"grape", "포도"}, {"cloud", "구름"}};
        // The size is tested before each item, so the text passes 102,400 bytes by less than one
        // item, plus the closing tags.
        for (int i = 0; s.size() < 100 * 1024; ++i) {
            const auto& w = words[i % 4];
            // Values cycle with i: item 41 is a banana with level 6, unit 2 and score 87 (287 %
            // 100).
            s += "<item idx=\"" + std::to_string(i) + "\" level=\"" + std::to_string(i % 6 + 1) + "\" unit=\"" +
                std::to_string(i % 40 + 1) + "\"><word>" + w[0] + "</word><mean><![CDATA[" + w[1] +
                "]]></mean><sound>snd_" + w[0] + "_" + std::to_string(i) + ".mp3</sound><score>" +
                std::to_string(i * 7 % 100) + "</score></item>";
        }
        s += "</list></data>";
        return s;
    }();
    return xml;
}

void BM_XmlReply100KB(benchmark::State& state) {
    const std::string& xml = reply();
    for (auto _ : state) {
        auto doc = platform::XmlDocument::parse(xml);
        double sum = 0;
        size_t chars = 0;
        for (const auto& item : doc.root().child("list").children("item")) {
            sum += item.child("score").number();
            chars += item.child("word").text().size() + item.child("mean").text().size() + item.attribute("idx").size();
        }
        // Without a use of both totals the compiler could drop the field reads.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_XmlReply100KB)->Unit(benchmark::kMicrosecond);

// Parses without reading a field, so the gap to the benchmark above includes the cost of the reads
// as well as of the wrapper. load_buffer works on its own copy, leaving the shared text intact for
// the next iteration.
void BM_PugixmlParse100KB(benchmark::State& state) {
    const std::string& xml = reply();
    for (auto _ : state) {
        pugi::xml_document doc;
        auto r = doc.load_buffer(xml.data(), xml.size());
        benchmark::DoNotOptimize(r.status);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_PugixmlParse100KB)->Unit(benchmark::kMicrosecond);

}  // namespace
