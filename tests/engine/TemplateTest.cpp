/*
 * Builds node trees from JSON files and checks how references, shared assets, overrides and event
 * targets come out, and what is reported for a faulty file. The types below describe their fields
 * to a TypeBuilder, and the fixture registers them and writes two files, Fast.json and Box.json,
 * on which the tests build. The first two tests create or clone nodes and look at the results. The
 * last two write one Bad.json after another and compare the error text.
 */
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RawImage.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace support;

enum class Mood { Calm, Wild = 5 };
// The parameter serves only to pick the overload for Mood. The text must be kept in step with the
// enumerators by hand, including "=5" where the values stop counting up by one.
constexpr std::string_view EnumNames(Mood) {
    return "Calm Wild=5";
}

// An asset made of described fields, so it can live in a file of its own, like Fast.json, or be
// written in place, as Lid does in Box.json.
struct Tuning : Asset {
    static void Describe(TypeBuilder<Tuning>& type) { type.Field("speed", &Tuning::speed); }
    float speed = 1;
};

struct Link {
    static void Describe(TypeBuilder<Link>& type) { type.Field("to", &Link::to); }
    Ref<Node> to;
};

class Gadget : public Component {
public:
    // The names given here are the keys accepted in JSON; another key is refused with "has no such
    // field". Message makes Raise callable by name, which the onPoke entries in Box.json rely on.
    static void Describe(TypeBuilder<Gadget>& type) {
        type.Base<Component>()
            .Field("count", &Gadget::count)
            .Field("mood", &Gadget::mood)
            .Field("tint", &Gadget::tint)
            .Field("links", &Gadget::links)
            .Field("peer", &Gadget::peer)
            .Field("tuning", &Gadget::tuning)
            .Field("onPoke", &Gadget::onPoke)
            .Message<&Gadget::Raise>("Raise");
    }
    void Raise(int by) { count += by; }

    int count = 0;
    Mood mood = Mood::Calm;
    Color tint;
    std::vector<Link> links;
    Ref<Gadget> peer;
    std::shared_ptr<Tuning> tuning;
    Event<int> onPoke;
};

// Describes nothing itself, yet takes Gadget's fields in JSON and is found where a Gadget is asked
// for, such as by peer.
class SubGadget : public Gadget {};

class Templates : public World {
protected:
    Templates() {
        The<TypeRegistry>().Add<Gadget, SubGadget, Tuning>();
        PutFile("Fast.json", R"({"type": "Tuning", "speed": 9})");
        // Paths start from the node that holds the component: "Lid" and "./Lid" are the same child
        // and "." is Box itself. The tuning "fast.json" finds Fast.json, so case does not matter.
        PutFile("Box.json", R"({"name": "Box", "components": {"Gadget": {
            "mood": "Wild", "tint": "#ff000080", "peer": "Lid", "links": [{"to": "./Lid"}], "tuning": "fast.json",
            "onPoke": [{"target": "Lid", "method": "Raise"}, {"target": ".", "method": "Raise", "argument": 100}]}},
            "children": [{"name": "Lid", "components": {"SubGadget": {"count": 1, "tuning": {"speed": 3}}}}]})");
    }
};

TEST_F(Templates, CopiesReferToTheirOwnNodes) {
    const Ref<Gadget> first = The<Assets>().Load<Template>("Box.json")->Create()->Get<Gadget>();
    first->onPoke.Add(nullptr, [](int) { FAIL() << "listeners added by code are not copied"; });
    // Cloning a component copies its whole node with the children, and references inside the copy
    // lead to the copied nodes. The tuning asset is shared, not copied.
    const Ref<Gadget> second = Clone(*first);

    EXPECT_EQ(second->mood, Mood::Wild);
    EXPECT_EQ(second->tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(second->tuning, first->tuning);
    EXPECT_EQ(second->tuning->speed, 9);
    EXPECT_EQ(second->peer->tuning->speed, 3);
    EXPECT_TRUE(second->links.at(0).to == second->Owner().Find("Lid"));
    // Lid's entry has no argument and receives the event's 5, so its count goes from 1 to 6. The
    // entry for Box always passes its own 100.
    second->onPoke(5);
    EXPECT_EQ(second->peer->count, 6);
    EXPECT_EQ(second->count, 100);
    EXPECT_EQ(first->peer->count, 1);
    EXPECT_FALSE(second->Owner().SendMessage("Unknown"));
}

TEST_F(Templates, NestedTemplatesTakeOverridesAndOutliveARelease) {
    // "@Box.json" refers to the Gadget inside the template itself, not to a node of this tree.
    // Left adds its count to what Box.json sets, while the override reaches down to Lid, where "/"
    // means the topmost node, Shelf.
    const Ref<Node> shelf = Build(R"({"name": "Shelf", "components": {"Gadget": {"peer": "@Box.json"}}, "children": [
        {"name": "Left", "template": "Box.json", "components": {"Gadget": {"count": 2}},
         "overrides": {"Lid": {"active": false, "components": {"SubGadget": {"peer": "/"}}}}}]})");
    // Shelf's peer still points into Box.json, so the template has to survive this; the clone on
    // the last line depends on it.
    The<Assets>().ReleaseUnused();

    const Ref<Gadget> left = shelf->GetAt<Gadget>("Left");
    EXPECT_EQ(left->count, 2);
    EXPECT_EQ(left->mood, Mood::Wild);
    EXPECT_EQ(left->peer->Owner().Path(), "Shelf/Left/Lid");
    EXPECT_TRUE(left->peer->peer == shelf->Get<Gadget>());
    // Shelf and Left are found; Lid is inactive and counts only with Search::All.
    EXPECT_EQ(shelf->GetAllInChildren<Gadget>().size(), 2u);
    EXPECT_EQ(shelf->GetAllInChildren<Gadget>(Search::All).size(), 3u);
    EXPECT_TRUE(Clone(*shelf->Get<Gadget>()->peer)->IsActiveAndEnabled());
}

TEST_F(Templates, AMistakeNamesItsFileAndPlace) {
    // Each pair holds one property for the node Kid and a part of the expected message. 3000000000
    // is beyond the 2147483647 of a 32-bit int, and Box.json exists but holds a Template, so it is
    // no Tuning.
    const std::pair<const char*, const char*> cases[] = {
        {R"("size": [1,,2])", "Bad.json: parse error at line 1"},
        {R"("colour": 1)", "Bad.json: Root.Kid.colour: a node has no such property"},
        {R"("components": {"Widget": {}})", "Root.Kid.components.Widget: unknown component"},
        {R"("components": {"Gadget": {"cuont": 1}})", "Gadget.cuont: Gadget has no such field"},
        {R"("components": {"Gadget": {"count": "1"}})", "Gadget.count: expected a whole number, found a text"},
        {R"("components": {"Gadget": {"count": 3000000000}})", "out of range"},
        {R"("components": {"Gadget": {"mood": 2}})", "expected one of: Calm Wild"},
        {R"("components": {"Gadget": {"links": [{}, {"to": "../X"}]}})", "links[1].to: there is no node at"},
        {R"("components": {"Gadget": {"peer": "Root"}})", "\"Root\" has no Gadget"},
        {R"("components": {"Gadget": {"tuning": "Box.json"}})", "there is no Tuning at"},
        {R"("components": {"Gadget": {"onPoke": [{"target": ".", "method": "X"}]}})", "does not answer"},
        {R"("template": "Bad.json")", "refers to itself"},
    };
    for (const auto& [json, message] : cases) {
        // Doubled braces come out as single ones; the lone pair takes the property. The file name
        // is reused, so a failed load must not be remembered for the next case.
        PutFile("Bad.json", fmt::format(R"({{"name": "Root", "children": [{{"name": "Kid", {}}}]}})", json));
        EXPECT_THAT([] { The<Assets>().Find("Bad.json"); }, FailsWith(message));
    }
}

TEST_F(Templates, OnlyADataAssetCanBeWrittenInPlace) {
    // An object where an asset belongs means "written in place" and needs a data asset type; even
    // an empty one is not taken as "none". A sprite may be written in place, so its case fails
    // later, for want of a texture.
    const std::pair<const char*, const char*> cases[] = {
        {R"("template": {})", "Bad.json: Root.Kid.template: Template is no data asset"},
        {R"("template": {"name": "Inner"})", "Root.Kid.template: Template is no data asset"},
        {R"("template": [])", "Root.Kid.template: expected a text, found a list"},
        {R"("template": 7)", "Root.Kid.template: expected a text, found a number"},
        {R"("components": {"RawImage": {"texture": {}}})", "RawImage.texture: Texture is no data asset"},
        {R"("components": {"RawImage": {"texture": [{}]}})", "RawImage.texture: expected a text, found a list"},
        {R"("components": {"Text": {"font": {}}})", "Text.font: Font is no data asset"},
        {R"("components": {"Text": {"font": {"type": "Sprite"}}})", "Text.font: unknown type of Font \"Sprite\""},
        {R"("components": {"AudioSource": {"clip": {"type": null}}})", "AudioSource.clip: AudioClip is no data asset"},
        {R"("components": {"AudioSource": {"clip": true}})", "AudioSource.clip: expected a text, found a boolean"},
        {R"("components": {"Image": {"sprite": {}}})", "Image.sprite: a sprite needs a texture"},
    };
    for (const auto& [json, message] : cases) {
        PutFile("Bad.json", fmt::format(R"({{"name": "Root", "children": [{{"name": "Kid", {}}}]}})", json));
        EXPECT_THAT([] { The<Assets>().Find("Bad.json"); }, FailsWith(message)) << json;
    }

    // Null, unlike an empty object, is the accepted way to say "none".
    PutFile("None.json", R"({"name": "Root", "template": null, "components": {"RawImage": {"texture": null}}})");
    EXPECT_EQ(The<Assets>().Load<Template>("None.json")->Root().Get<RawImage>()->GetTexture(), nullptr);
}

}  // namespace
