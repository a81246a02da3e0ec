// The application: quit requests, URL opening through an argument vector, reachability from the
// routing table, focus and pause events (and the save on pause).
#include "engine/platform/Application.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TestFolder.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/platform/PreferencesFile.h"

using engine::Application;
using engine::NetworkReachability;
using enginetest::ReadFile;
using enginetest::TestFolder;
using enginetest::WriteFile;

namespace {

// Puts a fake xdg-open first on PATH; it appends its arguments, one per line, to a file.
class FakeOpener {
public:
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned.
    FakeOpener() : oldPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
        // Quoting "$@" keeps an argument whole even if it contains spaces. One argument gives one
        // line, so an address that had been split would show up as extra lines.
        WriteFile(folder / "xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" +
                                           (folder / "opened").string() + "\"; done\n");
        // Without the execute bit the PATH search would pass over the script and go on to a real
        // opener.
        chmod((folder / "xdg-open").c_str(), 0755);
        // The folder goes in front of the old PATH, so the fake is found first and other programs
        // can still be found.
        setenv("PATH", (folder.Path().string() + ":" + oldPath).c_str(), 1);
    }
    // The destructor body runs before the members are destroyed, so PATH is restored before the
    // folder it pointed to goes away.
    ~FakeOpener() { setenv("PATH", oldPath.c_str(), 1); }

    // What the fake received, once it has written it.
    std::string Opened() const {
        // The opener may still be running after OpenURL has returned, so the file is polled for up
        // to 500 * 10 ms, about 5 seconds. If nothing arrives, the empty result fails the caller's
        // comparison.
        for (int attempt = 0; attempt < 500; ++attempt) {
            std::string text = ReadFile(folder / "opened");
            if (!text.empty()) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::string();
    }

private:
    TestFolder folder;
    std::string oldPath;
};

// The column layout is that of Linux's /proc/net/route, with its fields separated by tabs. The
// tables below begin with this heading line, which must not be taken for a route.
constexpr const char* kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

}  // namespace

TEST(Application, QuitIsARequestTheLoopCanSee) {
    // The request is static state shared by the whole process, so it is cleared before the test
    // and again after it.
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::ClearQuitRequest();
}

TEST(Application, OpenURLPassesTheAddressAsOneArgument) {
    FakeOpener opener;
    // The text is full of characters that a shell would expand or split at. It must arrive byte
    // for byte as a single argument, with only the script's newline added.
    const std::string url = "https://example.com/a?b=1&c=$(touch${IFS}x);d'\"`id`|>y";
    EXPECT_TRUE(Application::OpenURL(url));
    EXPECT_EQ(opener.Opened(), url + "\n");
}

TEST(Application, OpenURLRefusesOtherSchemesAndOddText) {
    FakeOpener opener;
    // Besides schemes that are not accepted, the list has a leading dash that would read as an
    // option, white space and a newline inside the address, a scheme with nothing after it and an
    // address with no scheme.
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "--help", "http://a b", "https:",
                             "ftp://example.com", "http://x\n", "example.com"};
    for (const char* url : refused) EXPECT_FALSE(Application::OpenURL(url)) << url;
    // The scheme is compared without regard to case. This asks only whether the address would be
    // accepted and opens nothing.
    EXPECT_TRUE(Application::IsOpenableURL("MAILTO:someone@example.com"));
}

TEST(Application, ReachabilityFromTheDefaultRoute) {
    // A default route has destination and mask 00000000. Flags 0003 combine up (1) and gateway
    // (2); the routeDown table has 0002, so its route is not up and must not count.
    const std::string lan = std::string(kRouteHeader) +
                            "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                            "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    // The rows for rmnet_data0 and wwan0 are default routes like the eth0 one, so the interface
    // name is what marks them as carrier data.
    const std::string carrier = std::string(kRouteHeader) + "rmnet_data0\t00000000\t01000A0A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    const std::string wwan = std::string(kRouteHeader) + "wwan0\t00000000\t01000A0A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    const std::string noDefault = std::string(kRouteHeader) + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    const std::string routeDown = std::string(kRouteHeader) + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
    EXPECT_EQ(Application::ReachabilityFromRoutes(lan), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Application::ReachabilityFromRoutes(carrier), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::ReachabilityFromRoutes(wwan), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::ReachabilityFromRoutes(noDefault), NetworkReachability::NotReachable);
    EXPECT_EQ(Application::ReachabilityFromRoutes(routeDown), NetworkReachability::NotReachable);
    EXPECT_EQ(Application::ReachabilityFromRoutes(""), NetworkReachability::NotReachable);
}

TEST(Application, GoingToTheBackgroundSavesThePreferencesAndRaisesTheEvent) {
    TestFolder player;
    engine::PreferencesStore::Open(player.Path());
    engine::PreferencesStore::SetAutoSaveDelay(std::chrono::hours(1));  // only the pause can write it
    engine::PreferencesStore::SetInt("Level", 4);

    std::vector<bool> pauses;
    std::vector<bool> focus;
    auto onPause = [&](bool paused) { pauses.push_back(paused); };
    auto onFocus = [&](bool focused) { focus.push_back(focused); };
    // The handlers are kept in named variables so that the same objects can be removed with -= at
    // the end. They capture local vectors by reference, so they must not stay subscribed after the
    // test.
    runtime::Action<bool> pauseHandler(onPause);
    runtime::Action<bool> focusHandler(onFocus);
    Application::OnPauseChanged += pauseHandler;
    Application::OnFocusChanged += focusHandler;

    Application::NotifyFocus(false);
    Application::NotifyPause(true);
    std::string error;
    // The file is read straight after the pause with no waiting, so the save must be finished when
    // NotifyPause returns.
    auto onDisk = engine::PreferencesFile::Decode(ReadFile(player / engine::PreferencesStore::kFileName), error);
    ASSERT_TRUE(onDisk.has_value()) << error;
    EXPECT_EQ(std::get<int32_t>(onDisk->at("Level")), 4);
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_FALSE(Application::IsFocused());
    // Resuming supplies the second half of the expected event lists and also leaves the shared
    // application state unpaused and focused.
    Application::NotifyPause(false);
    Application::NotifyFocus(true);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));

    Application::OnPauseChanged -= pauseHandler;
    Application::OnFocusChanged -= focusHandler;
    // The delay is static, so the hour set above would otherwise carry over into later tests.
    engine::PreferencesStore::SetAutoSaveDelay(std::chrono::milliseconds(0));
}
