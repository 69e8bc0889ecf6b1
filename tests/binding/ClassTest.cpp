/*
 * Binds a few C++ types to a Lua state, then runs short scripts to check what crosses the border,
 * how misuse is reported, how events call scripts and what happens when the state closes during a
 * call. The fixture registers the types first and then makes the script global m through the bound
 * factory. The two tables of cases run on that one state and object, so a case may rely on what an
 * earlier one left behind. Results are compared as text, and errors by part of their message.
 */
#include "binding/Class.h"
#include "support/Scripts.h"
#include "support/World.h"

namespace {

using namespace binding;
using namespace engine;
using namespace support;
using testing::ElementsAre;
using testing::HasSubstr;

enum class Gear { Low, High = 7 };
constexpr std::string_view EnumNames(Gear) {
    return "Low High=7";
}

class Motor : public Component {
public:
    int Add(int amount) { return turns += amount; }
    Gear GetGear() const { return _gear; }
    void SetGear(Gear gear) { _gear = gear; }

    bool IsRunning() const { return _running; }
    void SetRunning(bool running) { _running = running; }
    // Half the turns as a fraction, so scripts get a float here and an integer from turns.
    float Load() const { return static_cast<float>(turns) / 2; }

    int turns = 0;
    Vec3 axis;
    std::function<int(std::string)> onAsk;
    engine::Event<int> onTurn;

private:
    Gear _gear = Gear::Low;
    bool _running = false;
};

class Turbo : public Motor {};
// Stays unregistered on purpose. Scripts that receive one must treat it as a Turbo, its nearest
// registered base, while errors still name the real type.
class UnboundTurbo : public Turbo {};

// A plain value that is no Component and that scripts construct themselves. The 64-bit number
// tests integers that a double cannot hold.
struct Ticket {
    std::int64_t number = 0;
};

class Bound : public World {
protected:
    Bound() {
        // The state is already made here, because member initializers run before this body.
        Enum<Gear>(*lua, "Gear");
        Class<Motor>(*lua, "Parts.Motor")
            .Function("Make", [] { return Node::Create("m")->Add<UnboundTurbo>(); })
            .Method<&Motor::Add>("Add")
            .Method("Self", [](Motor& self) -> Motor& { return self; })
            .Method("Is", [](Motor& self, const TypeInfo* type) { return type && type->matches(self); })
            .Method("Scrap", [](Motor& self) { DestroyNow(self.Owner()); })
            .Method("Ask", [](Motor& self) { return self.onAsk("why"); })
            .Method("Fail", [](Motor&) { throw Error("out of fuel"); })
            .Property<&Motor::GetGear, &Motor::SetGear>("gear")
            .PlainProperty<&Motor::GetGear, &Motor::SetGear>("plainGear")
            .PlainProperty<&Motor::IsRunning, &Motor::SetRunning>("running")
            .PlainProperty<&Motor::Load>("load")
            .ReadOnly<&Motor::turns>("turns")
            .Field<&Motor::axis>("axis")
            .Field<&Motor::onAsk>("onAsk")
            .Event<&Motor::onTurn>("onTurn");
        // Motor is registered before the class that names it as its base. The pair reaches the
        // script as two results, 1 and true.
        Class<Turbo>(*lua, "Turbo").Base<Motor>().Method("Boost", [](Turbo&) { return std::pair(1, true); });
        Class<Ticket>(*lua, "Ticket").Constructor<>().Constructor<std::int64_t>().Field<&Ticket::number>("number");
        // There is no C++ type behind this table, so its functions take no object. The two
        // overloads of Kind are told apart by the argument's type: the string '1' picks the text
        // one although it looks like a number.
        Class<>(*lua, "Tools")
            .Function("Kind", [](float) { return std::string("number"); })
            .Function("Kind", [](std::string_view, std::optional<bool>) { return std::string("text"); })
            .Function("List", [](std::vector<std::string> list) { return list; })
            .Function("Map", [](const ValueMap& map) { return map; })
            .Function("Any", [](const Value& value) { return value; })
            .StaticField<Ticket, &Ticket::number>("counter");
        lua->OpenJson();
        // Needs Parts.Motor to be registered. The object is a script global so that later chunks
        // can reach it.
        lua->DoString("m = Parts.Motor.Make()");
    }

    std::shared_ptr<LuaState> lua = LuaState::Create();
};

TEST_F(Bound, ValuesCrossBothWays) {
    // Order matters, since m keeps its state between cases. The first truncates towards zero, 2.9
    // to 2 and -0.9 to 0, and leaves turns at 2. Load is then 1, and the loop adds it on its 250
    // even passes to reach 250. The later coroutine case calls the onAsk set just before it, which
    // returns 3, the length of "why".
    const std::pair<const char*, const char*> cases[] = {
        {"m:Add(2.9) return m:Add(-0.9), m.turns, m.nothing", "2 2 nil"},
        {"m.gear = Gear.High return m.gear", "7"},
        // Long enough for the loop to be compiled, on an object of a derived class.
        {"local n = 0 for i = 1, 500 do m.running = i % 2 == 0 if m.running then n = n + m.load end end "
         "return n, m.running, m.plainGear",
         "250 true 7"},
        {"m.axis = {x = 1, y = 2} return m.axis, getmetatable(m.axis) == Vector3", R"({"x":1,"y":2,"z":0} true)"},
        {"return m:Self() == m, m:Is(Turbo), m:Is(Ticket), m:Boost()", "true true false 1 true"},
        {"return Ticket.New().number, tostring(Ticket.New('-9007199254740993').number)", "0 -9007199254740993LL"},
        {"return Ticket.New(9223372036854775807LL).number", "9223372036854775807"},
        {"return Tools.Kind(1), Tools.Kind('1'), Tools.Kind('1', true)", "number text text"},
        {"return Tools.List({'a\\0b', 'c'}), Tools.Map({k = {1, {n = 2}}})", R"(["a\u0000b","c"] {"k":[1,{"n":2}]})"},
        {"local t = {} return Tools.Any(t) == t, Tools.Any(m) == m", "true true"},
        {"Tools.counter = 5 return Tools.counter", "5"},
        {"local f = function(q) return #q end m.onAsk = f return m:Ask(), m.onAsk == f", "3 true"},
        {"return coroutine.wrap(function() return m:Ask() end)()", "3"},
        {"return require('cjson').encode({1}), (require('cjson.safe').decode('{'))", "[1] nil"},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(Evaluate(*lua, code), expected) << code;
}

TEST_F(Bound, MisuseIsAScriptErrorThatNamesTheMember) {
    // The object counts as an argument, so m:Add() passes one of two. The case that scraps m
    // halfway through its loop leaves it destroyed for the rest, so cases that need a living motor
    // must stand before it. That loop has already read the property 399 times when the object
    // goes, so a check made only at the first access would not be enough.
    const std::pair<const char*, const char*> cases[] = {
        {"m:Add()", "test:1: invalid arguments to method: Parts.Motor.Add: expected 2 arguments, got 1"},
        {"m:Add('1')", "Motor.Add: expected an integer in range, got string"},
        {"m:Add(0/0)", "Motor.Add: expected an integer"},
        {"m:Add(2^32)", "Motor.Add: expected an integer"},
        {"m.Add(Ticket.New(), 1)", "expected a Motor"},
        {"m.Add(io.stdout, 1)", "expected a Motor, got userdata"},
        {"m.gear = 3", "test:1: invalid arguments to method: Parts.Motor.gear: expected a Gear"},
        {"m.turns = 1", "turns cannot be set"},
        {"Ticket.New(1, 2)", "invalid arguments to ctor method: Ticket.New"},
        {"local t = {} t.t = t Tools.Map(t)", "contains itself"},
        {"m:Fail()", "Motor.Fail: out of fuel"},
        {"m.onAsk = function() return m:Ask() end m:Ask()", "stack overflow"},
        {"require('a.b')", "no script 'a/b'"},
        {"m.load = 1", "load cannot be set"},
        {"for i = 1, 500 do if i == 400 then m:Scrap() end local _ = m.running end",
         "test:1: invalid arguments to method: Parts.Motor.running: expected a Motor, got a destroyed UnboundTurbo"},
        {"local e = m.onTurn m:Scrap() e:Invoke(1)", "destroyed"},
        {"m:Add(1)", "Motor.Add: expected a Motor, got a destroyed UnboundTurbo"},
    };
    for (const auto& [code, message] : cases)
        EXPECT_THAT([&] { lua->DoString(code, "test"); }, FailsWith(message)) << code;
}

TEST_F(Bound, ScriptsListenToEvents) {
    std::string trace;
    // Collects the stack traces separately, because the errors taken below are matched by message
    // alone.
    The<Logger>().onEntry.Add(nullptr, [&](const LogEntry& entry) { trace += entry.stackTrace; });
    // The failing listener is added first, so "heard 1" shows that an error in one listener does
    // not keep the next from its call. After the removal the second Invoke reaches the failing one
    // alone, which makes two errors but one line of log.
    lua->DoString(R"(
        local function heard(n) print("heard", n) end
        local function broken() error("oops") end
        m.onTurn:AddListener(function() broken() end)
        m.onTurn:AddListener(heard)
        m.onTurn:Invoke(1)
        m.onTurn:RemoveListener(heard)
        m.onTurn:Invoke(2))");
    EXPECT_THAT(TakeLog(), ElementsAre("heard\t1"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("oops"), HasSubstr("oops")));
    EXPECT_THAT(trace, HasSubstr("in function 'broken'"));
}

TEST_F(Bound, AStateClosedFromInsideEndsAfterTheCall) {
    // Taken while the state is still open, since the script global cannot be asked for once lua is
    // reset.
    const Ref<Motor> motor = lua->Global("m").AsObject<Motor>();
    // Drops the fixture's pointer to the state while a script of that state is still running.
    motor->onTurn.Add(nullptr, [this](int) { lua.reset(); });
    lua->DoString("m.onAsk = function() m.onTurn:Invoke(0) return m:Add(4) end");
    EXPECT_EQ(motor->onAsk(""), 4);
    // The first call finished its script after the reset and returned 4. Had the function run
    // again, turns would now give 8; with the state ended, the call returns 0 instead.
    EXPECT_EQ(motor->onAsk(""), 0);
}

}  // namespace
