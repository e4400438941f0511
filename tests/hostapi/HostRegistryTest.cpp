/*
 * Checks the registry that maps an identifier to a factory for the host application.
 * ScopedHostRegistration adds a factory for its own lifetime, and CreateHostApplication calls the
 * one under the given identifier or throws HostError. The tests use made-up identifiers and a stub
 * application, so no drawing host is needed.
 */
#include <gtest/gtest.h>

#include "hostapi/HostApi.h"

namespace glimra::hostapi {
namespace {

// The getters and factories give null: these tests only ask whether an application came back,
// never what it does.
class NoApplication : public IVGApplication {
public:
    IVGDocumentPtr CurrentDocumentGet() override { return nullptr; }
    IVGLayerPtr CurrentLayerGet() override { return nullptr; }
    IVGShapePtr CurrentShapeGet() override { return nullptr; }
    IVGWindowPtr CurrentWindowGet() override { return nullptr; }
    IVGShapePtr SelectionAsShapeGet() override { return nullptr; }
    IVGShapeRangePtr SelectionAsRangeGet() override { return nullptr; }
    IVGColorPtr NewRGBColour(int, int, int) override { return nullptr; }
    IVGColorPtr NewColourForPicker(int) override { return nullptr; }
    IVGShapeRangePtr NewShapeRange() override { return nullptr; }
    IVGCurvePtr NewCurveObject(const IVGDocumentPtr&) override { return nullptr; }
    HostExportSettingsPtr NewExportSettings() override { return nullptr; }
    HostImportSettingsPtr NewImportSettings() override { return nullptr; }
    HostBool SuspendRedrawGet() override { return HostFalse; }
    void SuspendRedrawSet(HostBool) override {}
};

TEST(HostRegistry, CreatesOnlyTheRegisteredIdentifier) {
    int created = 0;
    ScopedHostRegistration registration("{A}", [&] {
        ++created;
        return std::make_shared<NoApplication>();
    });
    EXPECT_NE(CreateHostApplication("{A}"), nullptr);
    EXPECT_EQ(created, 1);
    // The count stays at 1 afterwards, so the unknown identifier did not fall back to the
    // registered factory.
    EXPECT_THROW(CreateHostApplication("{B}"), HostError);
    EXPECT_EQ(created, 1);
}

// One identifier goes through four states: unregistered, a factory giving null, a working factory,
// unregistered again. Each registration ends with its block, so the last call must fail like the
// first.
TEST(HostRegistry, FailsWhenNothingIsRegisteredOrTheFactoryGivesNothing) {
    EXPECT_THROW(CreateHostApplication("{gone}"), HostError);
    {
        // A null application counts as a failure, so a caller that gets a result need not test it.
        ScopedHostRegistration registration("{gone}", [] { return IVGApplicationPtr(); });
        EXPECT_THROW(CreateHostApplication("{gone}"), HostError);
    }
    {
        ScopedHostRegistration registration("{gone}", [] { return std::make_shared<NoApplication>(); });
        EXPECT_NO_THROW(CreateHostApplication("{gone}"));
    }
    EXPECT_THROW(CreateHostApplication("{gone}"), HostError);
}

TEST(HostRegistry, FactoryErrorsCarryTheHostText) {
    ScopedHostRegistration registration("{C}", []() -> IVGApplicationPtr { throw HostError("server busy"); });
    // Caught by hand because the text matters here: it must arrive as the factory threw it.
    try {
        CreateHostApplication("{C}");
        FAIL();
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(), "server busy");
    }
}

}  // namespace
}  // namespace glimra::hostapi
