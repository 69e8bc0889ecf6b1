/*
 * Draws a gallery scene without a window, in a window on a private X server, or with SDL's
 * offscreen driver, and checks pixels, frame counts and the reaction to outside events. Some tests
 * hand control to RunMainLoop; others make the Window themselves, provide it as the GlContext and
 * step and draw by hand, so that they can compare pictures in between. The world owns the window
 * and Desktop owns the X server, so tests with both reset the world by a guard declared after the
 * Desktop. The display settings go through environment variables, which the whole process shares.
 */
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/Routines.h"
#include "engine/core/Threads.h"
#include "engine/core/Time.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/MainLoop.h"
#include "engine/window/Window.h"
#include "support/ChildProcess.h"
#include "support/DesktopPixels.h"
#include "support/Driver.h"
#include "support/World.h"

namespace {

using namespace engine;
using namespace support;

// The same color as "#ffbe3c", which the toggle's dot has below.
constexpr Color32 Gold(255, 190, 60);

/// A screen that shows a little of everything that can be drawn and used.
class Gallery : public World {
protected:
    Gallery() {
        Texture disc(128, 128);
        // A white disc around the middle of the texture, at 63.5. Its alpha falls from 1 to 0
        // between 61 and 62 pixels from there, which smooths the edge.
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                disc.SetPixel(x, y, Color::White().WithAlpha(62 - glm::distance(Vec2(x, y), Vec2(63.5f))));
        PutFile("disc.png", disc.EncodePng());
        // A border of 62 on each side leaves 128 - 2 * 62 = 4 pixels in the middle to stretch, so
        // the round corners keep their shape at any size.
        PutFile("disc.sprite", R"({"texture": "disc.png", "border": 62})");
        PutFile("toggle.json", R"({"name": "Toggle", "size": 0, "components": {
            "Image": {"sprite": "disc.sprite"}, "LayoutElement": {"preferredSize": 110}, "Toggle": {"checkMark": "Dot"}},
            "children": [{"name": "Dot", "size": 64, "components": {"Image": {"sprite": "disc.sprite", "color": "#ffbe3c"}}}]})");
        Build(ReadFile(SourceFile("tests/engine/Gallery.json")));
        // The cells go under "Grid", which the scene built above has to contain.
        for (int i = 0; i < 22; ++i)
            Build(
                R"({"name": "Cell", "size": 0, "components": {"Image": {"sprite": "disc.sprite", "color": "#7cc4f0"}}})",
                driver::Find("Grid"));
    }
};

/// An X server of its own, which the windows opened while it lives use.
struct Desktop {
    // The server is a member with an initializer, so it has started before this body runs. With
    // -displayfd, Xvfb picks a free display and writes its number once it is ready; reading that
    // line is also the wait for it.
    Desktop() {
        setenv("DISPLAY", (":" + server.ReadLine()).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }

    // The middle of this screen is (400, 324), which the mouse test counts on.
    ChildProcess server{{"Xvfb", "-displayfd", "1", "-screen", "0", "800x648x24", "-nolisten", "tcp"}};
};

TEST_F(Gallery, FillsNarrowAndWideScreens) {
    // Both taps and the typing come before the sizes change, so each picture also shows that this
    // state outlasts a resize.
    driver::Tap("Right");
    driver::Tap("Field");
    driver::Type("小院 Quillaban");
    for (const int width : {540, 900}) {
        The<Screen>().Resize(width, 1200);
        Step(10);
        const auto picture = driver::Screenshot(fmt::format("gallery-{}", width));
        // The very last pixel has the background's color, so the picture is filled up to its
        // corner at either width.
        EXPECT_EQ(picture->Pixel(width - 1, 1199), Color32(0x24, 0x3b, 0x55));
        EXPECT_EQ(driver::ColorAt(*picture, "Disc"), Gold);
        // The toggle that was tapped shows its gold dot; "Left", which was not, does not.
        EXPECT_EQ(driver::ColorAt(*picture, "Right"), Gold);
        EXPECT_EQ(driver::ColorAt(*picture, "Left"), Color32());
    }
}

TEST_F(Gallery, AHeadlessRunCountsItsFramesAndEndsOnASignal) {
    RunMainLoop(30, scratch / "last.png");
    // 30 frames make half a second, as each headless frame counts as 1/60 of a second whatever the
    // real time.
    EXPECT_NEAR(The<Time>().Now(), 0.5, 1e-4);
    EXPECT_EQ(driver::ColorAt(*Texture::Decode(ReadFile(scratch / "last.png")), "Disc"), Gold);

    // Raised while the first frame of the next run is drawn. The loop finishes that frame and
    // ends, so the count is 30 + 1 and not 130.
    world->At(Phase::Draw).Add(nullptr, [] { std::raise(SIGTERM); });
    RunMainLoop(100);
    EXPECT_EQ(The<Time>().Frame(), 31);
}

TEST_F(Gallery, AWindowFitsTheDesktopAndAnswersARealMouse) {
    const Desktop desktop;
    // Locals go in reverse order, so this closes the window while the X server still runs.
    const ScopeExit closeWindowFirst([&] { world.reset(); });
    The<Environment>().headless = false;

    bool clicked = false;
    Node& play = driver::Find("Play");
    // Checks first that nothing lies over the node at that spot, or the click would reach
    // something else.
    ASSERT_TRUE(The<EventSystem>().Raycast(driver::Spot(play).point).node->IsWithin(play));
    // The click itself ends the loop; the 600 frames below are only the limit for when it does not
    // arrive.
    play.Add<Button>()->onClick.Add(nullptr, [&] {
        clicked = true;
        world->Quit();
    });
    // Called in each frame but acts in one, so there is a single click.
    world->At(Phase::Present).Add(nullptr, [] {
        if (The<Time>().Frame() != 2)
            return;
        const Vec2 point = driver::Spot("Play").point;
        // Assumes that the window stands in the middle of the desktop at its own scale. The game's
        // y runs up and the desktop's runs down, hence the -1: a point 50 above the middle of the
        // screen lies at 324 - 50 = 274.
        const Vec2i desktop = Vec2(400, 324) + (point - The<Screen>().Size() / 2.0f) * Vec2(1, -1);
        ChildProcess({"xdotool", "mousemove", std::to_string(desktop.x), std::to_string(desktop.y), "click", "1"})
            .Wait();
    });
    RunMainLoop(600, scratch / "window.png");

    EXPECT_TRUE(clicked);
    // The window fits within the desktop's height of 648.
    EXPECT_EQ(Texture::Decode(ReadFile(scratch / "window.png"))->Size(), Vec2(270, 600));

    Renderer& renderer = The<Renderer>();
    // Gives the renderer a change to draw. The return value of DrawToWindow tells whether it drew
    // anything.
    driver::Find("Grey").SetActive(false);
    EXPECT_TRUE(renderer.DrawToWindow(false));
    EXPECT_FALSE(renderer.DrawToWindow(false)) << "an unchanged frame is not drawn again";
    // No node changes here, only a texture in use, and that too has to count as a change.
    The<Assets>().Load<Texture>("disc.png")->SetPixel(0, 0, Gold);
    EXPECT_TRUE(renderer.DrawToWindow(false));
}

// The desktop's copy of the window is what the player sees, and the parts drawn again are all that reach it.
TEST_F(Gallery, AWindowShowsTheSamePixelsWhenItShowsOnlyTheChangedParts) {
    const Desktop desktop;
    const ScopeExit closeWindowFirst([&] { world.reset(); });
    const auto window = std::make_shared<Window>();
    world->Provide<GlContext>(window);
    // Drawing only parts relies on the window keeping its pixels from one frame to the next.
    ASSERT_TRUE(window->KeepsPixels());
    Renderer& renderer = The<Renderer>();
    Step();
    // The argument asks for the whole picture even if nothing has changed; with false, only
    // changes are drawn.
    ASSERT_TRUE(renderer.DrawToWindow(true));
    const std::shared_ptr<Texture> first = DesktopPixels("Quillaban");

    for (const float turn : {20.0f, 33.5f}) {
        SCOPED_TRACE(turn);
        driver::Find("Disc").SetLocalEuler({0, 0, turn});
        Step();
        ASSERT_TRUE(renderer.DrawToWindow(false));
        const std::shared_ptr<Texture> parts = DesktopPixels("Quillaban");
        // The same scene again, drawn whole, as the measure for the picture made from parts.
        ASSERT_TRUE(renderer.DrawToWindow(true));
        const std::shared_ptr<Texture> whole = DesktopPixels("Quillaban");
        ASSERT_EQ(parts->Size(), whole->Size());
        // Without this, the comparison below would also pass if neither draw had reached the
        // desktop.
        EXPECT_FALSE(std::ranges::equal(first->Pixels(), parts->Pixels())) << "the turn shows";
        EXPECT_TRUE(std::ranges::equal(parts->Pixels(), whole->Pixels()));
    }
}

// The desktop keeps nothing of a window that it hides.
TEST_F(Gallery, AWindowThatWasHiddenIsDrawnWholeAgain) {
    const Desktop desktop;
    const ScopeExit closeWindowFirst([&] { world.reset(); });
    const auto window = std::make_shared<Window>();
    world->Provide<GlContext>(window);
    // Events are pumped first, so that a frame already knows of a window that was hidden or
    // resized before it.
    const auto frame = [&] {
        window->PumpEvents();
        Step();
        window->Present();
    };
    frame();

    ChildProcess({"xdotool", "search", "--name", "^Quillaban$", "windowunmap", "--sync", "windowmap", "--sync"}).Wait();
    // The desktop's events arrive in their own time; ten frames over some 300 ms give them room to
    // be seen and answered.
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        frame();
    }
    // Taken before the forced draw below, so it holds what the ordinary frames brought back by
    // themselves.
    const std::shared_ptr<Texture> shown = DesktopPixels("Quillaban");
    ASSERT_TRUE(The<Renderer>().DrawToWindow(true));
    EXPECT_TRUE(std::ranges::equal(shown->Pixels(), DesktopPixels("Quillaban")->Pixels()));
}

// The player may drag the window's edge either way: the new size is drawn, where it is, and nothing of the old stays.
TEST_F(Gallery, AResizedWindowShowsItsNewSizeWhole) {
    const Desktop desktop;
    const ScopeExit closeWindowFirst([&] { world.reset(); });
    const auto window = std::make_shared<Window>();
    world->Provide<GlContext>(window);
    const auto frame = [&] {
        window->PumpEvents();
        Step();
        window->Present();
    };
    frame();

    for (const Vec2& size : {Vec2(420, 620), Vec2(200, 360)}) {
        SCOPED_TRACE(size.x);
        ChildProcess({"xdotool", "search", "--name", "^Quillaban$", "windowsize", "--sync",
                      std::to_string(RoundToInt(size.x)), std::to_string(RoundToInt(size.y))})
            .Wait();
        // Ends as soon as the screen has taken the new size, and gives up after ten tries, which
        // the assertion below then reports.
        for (int i = 0; i < 10 && The<Screen>().Size() != size; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            frame();
        }
        ASSERT_EQ(The<Screen>().Size(), size);
        frame();
        const std::shared_ptr<Texture> shown = DesktopPixels("Quillaban");
        const std::shared_ptr<Texture> drawn = The<Renderer>().Capture();
        ASSERT_EQ(shown->Size(), drawn->Size());
        // The two may differ by a shade at an edge; a picture out of place differs in whole rows.
        int differing = 0;
        for (int y = 0; y < shown->Height(); ++y)
            for (int x = 0; x < shown->Width(); ++x) {
                const Color32 a = shown->Pixel(x, y), b = drawn->Pixel(x, y);
                // Adds 1 where the three channels together differ by more than 24; the comparison
                // applies to the whole sum.
                differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
            }
        // Half a percent of the pixels: 1302 of the 260400 at 420 by 620, little more than three
        // rows.
        EXPECT_LT(differing, shown->Width() * shown->Height() / 200);
    }
}

TEST_F(Gallery, AnIdleWindowSleepsUntilAnotherThreadOrASignalWakesIt) {
    const Desktop desktop;
    const ScopeExit closeWindowFirst([&] { world.reset(); });
    The<Environment>().headless = false;
    driver::Find("Flower").SetActive(false);  // which dances for good
    // Lets what the scene starts with come to rest. After that no frame may be due, or the loop
    // below would have no reason to sleep.
    Run(1s);
    ASSERT_EQ(world->SecondsToNextFrame(), Never);

    // A second at 60 frames a second would take 60 frames; the start hurries through 16 and a few settle the window.
    constexpr int FewFrames = 30;
    // The returned jthread joins when it is destroyed, so the scope around each loop also waits
    // for its thread.
    const auto wakeLater = [](std::function<void()> wake) {
        return std::jthread([wake = std::move(wake)] {
            std::this_thread::sleep_for(1s);
            wake();
        });
    };
    // Without a display, the window waits for other threads alone.
    for (const char* driver : {"x11", "offscreen"}) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        const std::int64_t frames = The<Time>().Frame();
        {
            // std::raise sends the signal to the thread that calls it, which is not the one that
            // runs the loop.
            const std::jthread signal = wakeLater([] { std::raise(SIGTERM); });
            RunMainLoop();
        }
        EXPECT_LT(The<Time>().Frame() - frames, FewFrames) << driver;
    }

    const std::int64_t frames = The<Time>().Frame();
    bool ran = false;
    {
        const std::jthread post = wakeLater([&ran] {
            // The posted function runs on the main thread, so "ran" and Quit are touched there and
            // need no lock.
            PostToMainThread([&ran] {
                ran = true;
                Engine::Current().Quit();
            });
        });
        RunMainLoop();
    }
    EXPECT_TRUE(ran);
    EXPECT_LT(The<Time>().Frame() - frames, FewFrames);
}

/// Waits half a second once the game has lost its focus, and then ends it.
class FocusWatcher : public Component {
public:
    void OnApplicationFocus(bool focused) override {
        if (!focused)
            The<Routines>().Start(WaitAndQuit(The<Time>().UnscaledNow()), *this);
    }

    // Stays negative until the wait has ended, so a loop that ends in another way fails the test.
    double waited = -1;

private:
    Routine WaitAndQuit(double since) {
        co_await RealSeconds(0.5);
        waited = The<Time>().UnscaledNow() - since;
        Engine::Current().Quit();
    }
};

// The desktop's event ends a sleep, and what it starts begins once the sleep has passed.
TEST_F(Gallery, WhatALostFocusStartsAfterASleepTakesItsFullTime) {
    const Desktop desktop;
    const ScopeExit closeWindowFirst([&] { world.reset(); });
    The<Environment>().headless = false;
    driver::Find("Flower").SetActive(false);
    The<TypeRegistry>().Add<FocusWatcher>();
    const Ref<FocusWatcher> watcher = Node::Create("Watcher")->Add<FocusWatcher>();
    Run(1s);
    ASSERT_EQ(world->SecondsToNextFrame(), Never);

    // Declared last, so it is stopped and joined before the window and the desktop go.
    const std::jthread desktopUser([](const std::stop_token& stop) {
        // The text goes into a shell command, so the quotes inside it are the shell's.
        const auto focus = [](const std::string& search) {
            ChildProcess({"sh", "-c", "xdotool search " + search + " windowfocus 2>/dev/null"}).Wait();
        };
        // Leaves time for the window to open. It is given the focus first, as only a focus it has
        // can be lost.
        std::this_thread::sleep_for(500ms);
        focus("--name '^Quillaban$'");
        std::this_thread::sleep_for(1s);
        focus("--maxdepth 0 ''");  // the desktop's root window takes the focus
        std::mutex mutex;
        std::unique_lock lock(mutex);
        // The condition is never true, so the wait ends by the stop that the jthread's destructor
        // requests, or after 20 seconds. In the second case the signal ends the loop, which would
        // otherwise sleep on.
        if (!std::condition_variable_any().wait_for(lock, stop, 20s, [] { return false; }) && !stop.stop_requested())
            std::raise(SIGTERM);  // the focus never went
    });
    RunMainLoop();
    EXPECT_GE(watcher->waited, 0.5) << "not the sleep";
}

TEST_F(Gallery, TheFirstFramesAreSteppedWhileTheDriverLoadsAndTheLastOfThemIsShown) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const ScopeExit closeWindowFirst([&] {
        world.reset();
        unsetenv("SDL_VIDEODRIVER");
    });
    The<Environment>().headless = false;
    std::promise<void> loaded;
    std::vector<bool> windowed;
    // Notes at the start of each frame whether there is a window yet. The third frame reports the
    // driver as loaded, once, since a promise can be set only once.
    world->At(Phase::Input).Add(nullptr, [&] {
        windowed.push_back(world->Find<GlContext>() != nullptr);
        if (windowed.size() == 3)
            loaded.set_value();
    });
    RunMainLoop(6, scratch / "last.png", loaded.get_future());

    // Frames 1 to 3 run without a window, which is there from the start of frame 4.
    EXPECT_EQ(windowed, std::vector<bool>({false, false, false, true, true, true}));
    EXPECT_EQ(driver::ColorAt(*Texture::Decode(ReadFile(scratch / "last.png")), "Disc"), Gold);
}

TEST_F(Gallery, AWindowStartsNoSessionBusWhereThereIsNone) {
    const Desktop desktop;
    // Without these two variables, SDL finds no running bus and might launch one.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_RUNTIME_DIR");
    // What would start a bus leaves a mark instead.
    ReplaceFile(scratch / "bin/dbus-launch", fmt::format("#!/bin/sh\ntouch '{}'\n", scratch / "started"));
    std::filesystem::permissions(scratch / "bin/dbus-launch", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH");
    // The script's folder comes first in PATH, so a search for dbus-launch finds the script before
    // any real one.
    setenv("PATH", (scratch / "bin" + ":" + path).c_str(), 1);
    const ScopeExit restore([&] {
        world.reset();
        setenv("PATH", path.c_str(), 1);
    });
    The<Environment>().headless = false;

    RunMainLoop(3);
    EXPECT_FALSE(std::filesystem::exists(scratch / "started"));
}

}  // namespace
