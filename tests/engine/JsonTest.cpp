/*
 * Pins down how JSON text becomes a Value and is written back. Most tests build or list texts,
 * parse them and compare either the parts or the rewritten text. Covered are very long lists and
 * maps, the order and merging of keys, the line between integers and other numbers, and the
 * refusal of deep or malformed input. TryParseJson reports a refusal by an empty result, ParseJson
 * by an exception that starts with the name it was given.
 */
#include <gmock/gmock.h>

#include "engine/core/Json.h"
#include "support/World.h"

namespace {

using namespace engine;

// Joins the items with commas between the two ends: "[", "{}", 3 and "]" give [{},{},{}].
std::string Repeated(std::string_view open, std::string_view item, std::size_t count, std::string_view close) {
    std::string text(open);
    for (std::size_t i = 0; i < count; ++i)
        text.append(i ? "," : "").append(item);
    return text.append(close);
}

// Each key's number is also its value and its place: a count of 3 gives {"k0":0,"k1":1,"k2":2}.
// The tests below rely on this to find members by position.
std::string LongMap(std::size_t count) {
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i)
        text += fmt::format(R"({}"k{}":{})", i ? "," : "", i, i);
    return text + "}";
}

// Texts from outside may be long: each of these used to take minutes, as the reader went over the whole parent
// again after each member, or over every earlier key.
TEST(Json, LongListsAndMapsAreReadAndWrittenWhole) {
    const std::optional<Value> empties = TryParseJson(Repeated("[", "{}", 350'000, "]"));
    ASSERT_TRUE(empties);
    EXPECT_EQ(empties->AsList().size(), 350'000u);
    EXPECT_TRUE(empties->AsList().back().IsMap());

    const std::string text = LongMap(200'000);
    const std::optional<Value> map = TryParseJson(text);
    ASSERT_TRUE(map);
    ASSERT_EQ(map->AsMap().size(), 200'000u);
    EXPECT_EQ((*map)["k199999"].AsInteger(), 199'999);
    // Equal text shows that no member was lost and that the keys kept their order.
    EXPECT_EQ(ToJson(*map), text);
}

TEST(Json, AMapLaidOverAnotherReplacesInPlaceAndAddsInOrder) {
    for (const std::size_t keys : {5, 200'000}) {  // a short map and a long one, which used to take minutes
        SCOPED_TRACE(keys);
        ValueMap map = TryParseJson(LongMap(keys)).value().AsMap();
        // For 5 keys this holds new, k1, k4, k0 and new2. The known keys come out of order on
        // purpose, to show that replacing does not move them.
        const ValueMap over =
            TryParseJson(fmt::format(R"({{"new":"a","k1":"b","k{}":"c","k0":null,"new2":1}})", keys - 1))
                .value()
                .AsMap();
        map.Merge(over);
        // Laying a map over itself must change nothing, though it is read and written at once.
        map.Merge(map);
        // Three of the five keys were there already, so only two are added: 5 becomes 7.
        ASSERT_EQ(map.size(), keys + 2);
        EXPECT_TRUE(map.begin()[0].second.IsNull());
        EXPECT_EQ(map.begin()[1].second.AsString(), "b");
        // The third from the end is the last original key, just before the two added ones.
        EXPECT_EQ(map.end()[-3].second.AsString(), "c");
        EXPECT_EQ(map.end()[-2].first, "new");
        EXPECT_EQ(map.end()[-1].first, "new2");
        EXPECT_EQ(map[fmt::format("k{}", keys / 2)].AsInteger(), static_cast<std::int64_t>(keys / 2));
    }
}

TEST(Json, ARepeatedKeyKeepsItsFirstPlaceAndTakesTheLastValue) {
    for (const std::size_t keys : {3, 100}) {  // a short map and one that is looked up
        SCOPED_TRACE(keys);
        std::string text = LongMap(keys);
        // Goes in before the closing brace, so k1 and k2 each appear a second time.
        text.insert(text.size() - 1, R"(,"k1":{"k1":"inner","k1":"last"},"k2":null)");
        const ValueMap map = TryParseJson(text).value().AsMap();
        ASSERT_EQ(map.size(), keys);
        EXPECT_EQ(map.begin()[1].first, "k1");
        // The later value replaces the number 1 as a whole, and the same rule holds inside it,
        // where "last" wins over "inner".
        EXPECT_EQ(ToJson(map.begin()[1].second), R"({"k1":"last"})");
        EXPECT_TRUE(map["k2"].IsNull());
        EXPECT_EQ(map["k0"].AsInteger(), 0);
    }
}

TEST(Json, NumbersKeepTheirKind) {
    struct Case {
        const char* text;
        Value::Kind kind;
        const char* written;
    };
    for (const auto& [text, kind, written] : {
             // The sign of a negative zero is lost, as integers have none. The two long cases lie
             // one step outside the signed 64-bit range, above and below, and so become
             // floating-point numbers. Whole ones are written with ".0", so that reading them
             // again gives the same kind.
             Case{"-0", Value::Kind::Integer, "0"},
             Case{"9223372036854775807", Value::Kind::Integer, "9223372036854775807"},
             Case{"9223372036854775808", Value::Kind::Number, "9.223372036854776e+18"},
             Case{"-9223372036854775809", Value::Kind::Number, "-9.223372036854776e+18"},
             Case{"1.0", Value::Kind::Number, "1.0"},
             Case{"1E2", Value::Kind::Number, "100.0"},
         }) {
        const Value value = TryParseJson(text).value();
        EXPECT_EQ(value.GetKind(), kind) << text;
        EXPECT_EQ(ToJson(value), written) << text;
    }
}

TEST(Json, CompactTextIsWrittenBackAsItWasRead) {
    // The control character must stay escaped while the accented letter is written as it is.
    for (const char* text :
         {R"({"a":[],"b":{},"c":[[],{},[{}]],"d":"\u0001é\n\"","e":-1.5,"f":null,"g":true})", "[]", "{}", R"("")", "0"})
        EXPECT_EQ(ToJson(ParseJson(text, "text")), text);
    // The last argument is the number of spaces for each level; without it the text is compact.
    EXPECT_EQ(ToJson(ParseJson(R"({"a":[1]})", "text"), 1), "{\n \"a\": [\n  1\n ]\n}");
}

TEST(Json, NestingIsBoundedAndMalformedTextIsRefused) {
    // Exactly 200 levels are allowed, and one more is refused even though the brackets match.
    EXPECT_TRUE(TryParseJson(std::string(200, '[') + std::string(200, ']')));
    EXPECT_FALSE(TryParseJson(std::string(201, '[') + std::string(201, ']')));
    EXPECT_FALSE(TryParseJson(std::string(1 << 20, '{')));
    EXPECT_FALSE(TryParseJson(Repeated(R"({"a":)", R"({"a":)", 300, "")));
    // The last text is half of a surrogate pair, which stands for no character on its own. The
    // comment is refused here, but ParseJson below accepts comments.
    for (const char* text : {"", "[1,]", "{\"a\"}", "[1] [2]", "// a note\n1", "\"\\ud800\""})
        EXPECT_FALSE(TryParseJson(text)) << text;
    EXPECT_EQ(ParseJson("// a note\n[1, /* two */ 2]", "notes").AsList().size(), 2u);
    EXPECT_THAT([] { ParseJson(std::string(300, '['), "deep.json"); },
                support::FailsWith("deep.json: nested too deeply"));
    EXPECT_THAT([] { ParseJson("[1,]", "list.json"); }, support::FailsWith("list.json: parse error at line 1"));
}

}  // namespace
