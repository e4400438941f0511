/*
 * Checks how ConnectHost finds the build's host, keeps the application it created and reports the
 * document and selection state. Each test registers a factory under an identifier for the length
 * of a scope, connects, and compares the returned status with the state of a simulated host. The
 * connection lives in globals shared by the tests, so the fixture releases it around each one.
 */
#include <gtest/gtest.h>

#include "drawhost/Application.h"
#include "glimra/build_config.h"
#include "hostapi/HostApi.h"
#include "shapes/HostConnection.h"

namespace glimra::shapes {
namespace {

using namespace hostapi;

class HostConnectionTest : public ::testing::Test {
protected:
    // Released before as well as after, so a connection left by other tests in the same process
    // can't be taken for a new one.
    void SetUp() override { ReleaseHostConnection(); }
    void TearDown() override { ReleaseHostConnection(); }

    std::shared_ptr<drawhost::Application> host = drawhost::Application::Create();
};

TEST_F(HostConnectionTest, WithoutTheBuildsHostNothingConnects) {
    EXPECT_FALSE(ConnectHost().Connected);
    // The factory works but stands under another identifier, so a connection here would mean the
    // identifier was ignored.
    ScopedHostRegistration other("{another host}", [this] { return host; });
    THostStatus status = ConnectHost();
    EXPECT_FALSE(status.Connected);
    EXPECT_FALSE(status.HasDocument);
    EXPECT_FALSE(HostConnected);
    EXPECT_EQ(HostApplication, nullptr);

    // Whatever the creation raises stays inside ConnectHost.
    ScopedHostRegistration failing(build::HostClassId, []() -> IVGApplicationPtr { throw 42; });
    // The factory throws an int, which a handler for std::exception would not stop.
    EXPECT_NO_THROW(status = ConnectHost());
    EXPECT_FALSE(status.Connected);
    EXPECT_FALSE(HostConnected);
}

TEST_F(HostConnectionTest, TheApplicationIsCreatedOnceAndKept) {
    int created = 0;
    ScopedHostRegistration registration(build::HostClassId, [&]() -> IVGApplicationPtr {
        ++created;
        return host;
    });
    THostStatus status = ConnectHost();
    EXPECT_TRUE(status.Connected);
    EXPECT_FALSE(status.HasDocument);
    // The document is opened between two connects: the second status must show it although the
    // application is not created again.
    host->NewDocument();
    status = ConnectHost();
    EXPECT_TRUE(status.HasDocument);
    EXPECT_FALSE(status.HasSelection);
    EXPECT_EQ(status.SelectedCount, 0);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(HostApplication, host);
}

// The reported count has 16 bits. A plain cast would turn 65536 into 0 and 70000 into 4464, so the
// count stops at 65535.
TEST_F(HostConnectionTest, SelectionCountsSaturateWhileHasSelectionUsesTheFullCount) {
    auto registration = host->RegisterAs(build::HostClassId);
    auto document = host->NewDocument();
    struct Case {
        int selected;
        std::uint16_t reported;
    } cases[] = {{1, 1}, {65535, 65535}, {65536, 65535}, {70000, 65535}};
    for (const Case& c : cases) {
        document->ClearSelection();
        {
            drawhost::Document::ChangeScope scope(*document);
            // Shapes stay from case to case, so only the difference is added: 65534 for the second
            // case, one for the third.
            while (static_cast<int>(document->ActiveLayer()->Shapes().size()) < c.selected) {
                drawhost::ShapeState state;
                document->ActiveLayer()->AddShape(state);
            }
        }
        const auto& shapes = document->ActiveLayer()->Shapes();
        for (int i = 0; i < c.selected; ++i) document->Select(shapes[i]);
        THostStatus status = ConnectHost();
        EXPECT_TRUE(status.HasSelection) << c.selected;
        EXPECT_EQ(status.SelectedCount, c.reported) << c.selected;
    }
}

// Unlike an error during creation, one raised while the selection is read leaves ConnectHost as
// HostError. Once the failure is cleared, the next call connects.
TEST_F(HostConnectionTest, HostFailuresAfterConnectingReachTheCaller) {
    auto registration = host->RegisterAs(build::HostClassId);
    host->NewDocument();
    host->Diagnostics().FailOperation("IVGApplication.SelectionAsShapeGet", "busy");
    EXPECT_THROW(ConnectHost(), HostError);
    host->Diagnostics().ClearFailures();
    EXPECT_TRUE(ConnectHost().Connected);
}

}  // namespace
}  // namespace glimra::shapes
