// The streaming writer must print the very bytes of a two-space indented nlohmann dump: the
// lodestar-dump golden tests and every script reading its output rely on that layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "common/CodePage.h"
#include "tools/json/JsonWriter.h"

namespace lodestar::dump {
namespace {

using Json = nlohmann::ordered_json;

// Runs `write` against a writer on a memory stream and returns what it printed.
template <typename F>
std::string Written(F write) {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&data, &size);
    {
        JsonWriter out(stream);
        write(out);
        out.Finish();
    }
    std::fclose(stream);
    std::string text(data, size);
    std::free(data);
    return text;
}

std::string Reference(const Json& doc) {
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

TEST(JsonWriter, TreesComeOutAsTheReferenceDump) {
    const Json cases[] = {
        Json::object(),
        Json::array(),
        Json(nullptr),
        Json(42),
        Json("text"),
        Json::parse(R"({"a": [], "b": {}, "c": [[], [{}]], "d": [1, -2, 3.5, true, false, null]})"),
        Json::parse(R"([{"x": {"y": {"z": [1, [2, [3]]]}}}, "s", 18446744073709551615])"),
        Json{{"double", 47849.0}, {"small", 1e-7}, {"big", 1.5e300}, {"neg", -0.25}},
        Json{{"quote\"key", "back\\slash"}, {"ctl", std::string("\x01\x1f\x7f\b\f\n\r\t", 8)}},
        Json{{"utf8", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"}},
    };
    for (const Json& doc : cases) {
        SCOPED_TRACE(doc.dump());
        EXPECT_EQ(Written([&](JsonWriter& out) { out.Value(doc); }), Reference(doc));
    }
    // Levels on both sides of the depth whose indent the writer copies in one piece.
    Json deep = {{"leaf", 1}, {"text", "t"}};
    for (int level = 0; level < 40; ++level)
        deep = level % 2 ? Json{{"k", deep}, {"n", level}} : Json::array({level, deep, true});
    EXPECT_EQ(Written([&](JsonWriter& out) { out.Value(deep); }), Reference(deep));
}

TEST(JsonWriter, StreamedMembersMatchTheTreeTheyStandFor) {
    Json tree = {{"file", "/tmp/a b.dat"},
                 {"truncated", false},
                 {"categories", Json::array({"Unfiled", "Business"})},
                 {"empty", Json::array()},
                 {"records", Json::array({{{"index", 0}, {"values", Json::array({"1", ""})}},
                                          {{"index", 1}, {"values", Json::array()}}})}};
    std::string streamed = Written([](JsonWriter& out) {
        out.BeginObject();
        out.StringMember("file", "/tmp/a b.dat");
        out.Member("truncated", false);
        out.Key("categories").BeginArray();
        out.Text("Unfiled");
        out.Text("Business");
        out.EndArray();
        out.Key("empty").BeginArray();
        out.EndArray();
        out.Key("records").BeginArray();
        out.BeginObject();
        out.Member("index", 0);
        out.Key("values").BeginArray();
        out.Text("1");
        out.Text("");
        out.EndArray();
        out.EndObject();
        out.Value(Json{{"index", 1}, {"values", Json::array()}});
        out.EndArray();
        out.EndObject();
    });
    EXPECT_EQ(streamed, Reference(tree));
}

TEST(JsonWriter, EveryCodePageByteConvertsAndEscapesAsTheReference) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    Json tree = Json::array({Cp1252ToUtf8(all)});
    EXPECT_EQ(Written([&](JsonWriter& out) {
                  out.BeginArray();
                  out.Text(all);
                  out.EndArray();
              }),
              Reference(tree));
}

TEST(JsonWriter, IllFormedUtf8InAPlainStringBecomesReplacementCharacters) {
    // A file name need not be UTF-8; it must never break the document.
    std::string name =
        "a\xFF"
        "b\xC3";
    std::string printed = Written([&](JsonWriter& out) { out.String(name); });
    EXPECT_EQ(printed,
              "\"a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\"\n");
    EXPECT_TRUE(Json::accept(printed));
}

TEST(JsonWriter, OutputLargerThanTheBufferArrivesWhole) {
    std::string text(1000, 'x');
    Json tree = Json::array();
    for (int i = 0; i < 500; ++i) tree.push_back(text);
    EXPECT_EQ(Written([&](JsonWriter& out) {
                  out.BeginArray();
                  for (int i = 0; i < 500; ++i) out.Text(text);
                  out.EndArray();
              }),
              Reference(tree));
}

TEST(JsonWriter, LongTextsComeOutWholeAcrossTheWritersPieces) {
    // Texts far longer than the pieces the writer escapes at once, with escapes, upper-half
    // bytes and UTF-8 sequences at every offset, so that some straddle each piece's end.
    std::string codePage, utf8;
    for (int i = 0; i < 40000; ++i) {
        codePage += "ab\"\x01\xE9\\x\x80"[i % 8];
        utf8 +=
            i % 3 ? std::string("e\xC3\xA9\xE2\x82\xAC") : std::string("\n\xF0\x9F\x98\x80\xFF");
    }
    for (size_t cut : {size_t{8191}, size_t{8192}, size_t{8193}, size_t{16385}, utf8.size()}) {
        SCOPED_TRACE(cut);
        const std::string a = codePage.substr(0, std::min(cut, codePage.size()));
        const std::string b = utf8.substr(0, cut - cut % 6);  // whole sequences only
        Json tree = Json::array({Cp1252ToUtf8(a), b});
        EXPECT_EQ(Written([&](JsonWriter& out) {
                      out.BeginArray();
                      out.Text(a);
                      out.String(b);
                      out.EndArray();
                  }),
                  Reference(tree));
    }
}

// Where two long outputs first differ, npos when they are the same: a failure names a place
// instead of printing megabytes.
size_t FirstDifference(const std::string& a, const std::string& b) {
    const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return x == a.end() && y == b.end() ? std::string::npos : static_cast<size_t>(x - a.begin());
}

// What the record dumps write per record: a small object whose size depends on the record.
void Element(JsonWriter& out, size_t i) {
    out.BeginObject();
    out.Member("index", i);
    out.Key("values").BeginArray();
    for (size_t v = 0; v < i % 4; ++v) out.Text(std::string(i % 300, static_cast<char>('a' + v)));
    out.EndArray();
    out.EndObject();
}

TEST(JsonWriter, ValuesMadeInBlocksMatchTheLoop) {
    // Counts around the block size, with and without members before them, in an array and as
    // members of an object, and inside deeper levels; the blocks hold more than the writer's
    // own buffer.
    struct Case {
        size_t count, block;
        bool before;
    } cases[] = {{0, 4, false},   {1, 4, false},       {4, 4, true},      {5, 4, false},
                 {1000, 7, true}, {3000, 1000, false}, {20000, 256, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " in blocks of " << c.block);
        auto document = [&](JsonWriter& out, bool blocks) {
            out.BeginObject();
            if (c.before) out.Member("before", 1);
            out.Key("list").BeginArray();
            if (c.before) out.Int(-1);
            if (blocks)
                out.Values(c.count, c.block, Element);
            else
                for (size_t i = 0; i < c.count; ++i) Element(out, i);
            out.Int(-2);
            out.EndArray();
            out.Key("deep").BeginArray();
            out.BeginObject();
            auto member = [](JsonWriter& w, size_t i) {
                char key[32];
                std::snprintf(key, sizeof key, "m%zu", i);
                w.Key(key).Int(1);
            };
            if (blocks)
                out.Values(c.count, c.block, member);
            else
                for (size_t i = 0; i < c.count; ++i) member(out, i);
            out.EndObject();
            out.EndArray();
            out.EndObject();
        };
        EXPECT_EQ(FirstDifference(Written([&](JsonWriter& out) { document(out, true); }),
                                  Written([&](JsonWriter& out) { document(out, false); })),
                  std::string::npos);
    }
}

TEST(JsonWriter, ValuesMadeInBlocksStopAtAFailureAfterWhatCameBefore) {
    // A value that cannot be written: what the loop wrote before it still goes out (the writer
    // leaves it when an error ends the document), nothing after it.
    auto failing = [](size_t at) {
        return [at](JsonWriter& out, size_t i) {
            if (i == at) throw std::runtime_error(std::to_string(i));
            Element(out, i);
        };
    };
    for (size_t at : {size_t{0}, size_t{5}, size_t{999}, size_t{4321}}) {
        SCOPED_TRACE(at);
        auto document = [&](JsonWriter& out, bool blocks) {
            out.BeginArray();
            try {
                if (blocks)
                    out.Values(5000, 64, failing(at));
                else
                    for (size_t i = 0; i < 5000; ++i) failing(at)(out, i);
                ADD_FAILURE() << "no failure came through";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(), std::to_string(at));
            }
        };
        EXPECT_EQ(FirstDifference(Written([&](JsonWriter& out) { document(out, true); }),
                                  Written([&](JsonWriter& out) { document(out, false); })),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace lodestar::dump
