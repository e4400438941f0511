// Opening the main window and refilling its stone list, with the sample
// catalog and with large user catalogs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "catalog/CatalogUnit.h"
#include "catalog/GlimraLib.h"
#include "glimra/build_config.h"
#include "platform/MessageService.h"
#include "platform/WinPath.h"
#include "shell/MainForm.h"
#include "shell/StartPlugin.h"
#include "ui_TQX3MainFm.h"

namespace {

using namespace glimra;

// A mapped drive C: with the sample factory library, for the program's life.
class BenchDrive {
public:
    // The process ID in the folder name keeps programs running side by side apart, and overwriting
    // copes with a file left under the same name. The drive is mapped last, once the library file
    // is in place.
    BenchDrive() {
        root_ = std::filesystem::temp_directory_path() / ("glimra_bench_shell_" + std::to_string(::getpid()));
        const auto dll = root_ / "Vorta" / "Glimra3" / "DLL";
        std::filesystem::create_directories(dll);
        std::filesystem::copy_file(std::filesystem::path(GLIMRA_RESOURCE_BUILD_DIR) / build::ResourceLibraryName,
                                   dll / build::ResourceLibraryName, std::filesystem::copy_options::overwrite_existing);
        platform::SetDriveCRoot(root_);
    }
    // The mapping is removed before the folder it points to. Errors while deleting go into a
    // variable and are dropped, because an exception leaving a destructor would end the program.
    ~BenchDrive() {
        platform::SetDriveCRoot({});
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
};

// seriesCount series, each sizes x colours stones.
std::unique_ptr<catalog::TGlimraLib> LargeCatalog(int seriesCount, int sizes, int colors) {
    auto lib = std::make_unique<catalog::TGlimraLib>();
    int stoneId = 1;
    for (int s = 1; s <= seriesCount; ++s) {
        lib->AddSeries({s, "Series " + std::to_string(s), catalog::SeriesCircle});
        for (int i = 0; i < sizes; ++i) {
            catalog::TOneSize size;
            // The series number times 10000 keeps IDs apart between series as long as a series has
            // fewer than 10000 sizes or colours: series 2, index 5 gives 20005. Stones must build
            // the same numbers below to refer to them.
            size.ID = s * 10000 + i;
            size.SeriesID = s;
            size.Name = "SS" + std::to_string(i);
            size.D = 1.0 + i * 0.1;
            lib->AddSize(size);
        }
        for (int i = 0; i < colors; ++i) {
            catalog::TOneColor color;
            color.ID = s * 10000 + i;
            color.SeriesID = s;
            color.Name = "Colour " + std::to_string(i);
            // The product is formed first and the remainder taken from it, so neighbouring colours
            // differ and the value stays below 0xFFFFFF.
            color.Color = i * 997 % 0xFFFFFF;
            lib->AddColor(color);
        }
        for (int i = 0; i < sizes; ++i)
            for (int j = 0; j < colors; ++j) {
                catalog::TOneStone stone;
                // The counter runs on through all series, so stone IDs are unique in the whole
                // catalog.
                stone.ID = stoneId++;
                stone.SeriesID = s;
                stone.SizesID = s * 10000 + i;
                stone.ColorsID = s * 10000 + j;
                lib->AddStone(stone);
            }
    }
    lib->SortCatalog();
    return lib;
}

// Frees the current global catalog and hands over ownership of the new one as a raw pointer, so
// the global must hold either null or an object made with new. The benchmarks free their window at
// the end, so the next replacement does not happen under an open one.
void UseCatalog(std::unique_ptr<catalog::TGlimraLib> lib) {
    delete catalog::GlimraLib;
    catalog::GlimraLib = lib.release();
}

// Handling the pending events counts the work that Qt queued while opening the window. A start
// that leaves no visible window throws, so it cannot pass as a fast result.
void StartAndShow() {
    shell::StartPlugin();
    QApplication::processEvents();
    if (!shell::MainWindow() || !shell::MainWindow()->isVisible()) throw std::runtime_error("no window");
}

void BM_StartPlugin_SampleCatalog(benchmark::State& state) {
    catalog::InitializeCatalogUnit();
    // The window is freed only after the loop, so from the second iteration on StartPlugin is
    // called with a window already there.
    for (auto _ : state) StartAndShow();
    state.counters["stones"] = catalog::GlimraLib->StonesCount();
    shell::FreeMainWindow();
}
BENCHMARK(BM_StartPlugin_SampleCatalog)->Unit(benchmark::kMillisecond);

// 100,000 stones in 10 series of 50 sizes and 200 colours.
void BM_StartPlugin_100000Stones(benchmark::State& state) {
    UseCatalog(LargeCatalog(10, 50, 200));
    for (auto _ : state) StartAndShow();
    state.counters["stones"] = catalog::GlimraLib->StonesCount();
    // Read before FreeMainWindow, since the rows belong to the window.
    state.counters["rows"] = static_cast<double>(shell::MainWindow()->StonesRows().size());
    shell::FreeMainWindow();
}
BENCHMARK(BM_StartPlugin_100000Stones)->Unit(benchmark::kMillisecond);

// A series change that shows range(0) stones: the list refills.
void BM_SeriesChangeRefill(benchmark::State& state) {
    // Each series has 100 sizes, so the colours make up the rest: 10000 stones need 100 colours.
    // The argument should be a multiple of 100, or the division drops the remainder.
    const int colors = static_cast<int>(state.range(0) / 100);
    UseCatalog(LargeCatalog(2, 100, colors));
    // The window is opened before the loop, which leaves only the change of series in the measured
    // time.
    StartAndShow();
    shell::TQX3MainFm& window = *shell::MainWindow();
    int series = 0;
    for (auto _ : state) {
        // Switches between the two series, beginning with index 1, so each iteration selects a
        // different one from the last.
        series = 1 - series;
        window.ui->FSeries->setCurrentIndex(series);
        window.FSeriesChange();
        benchmark::DoNotOptimize(window.StonesRows().size());
    }
    state.counters["rows"] = static_cast<double>(window.StonesRows().size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    shell::FreeMainWindow();
}
BENCHMARK(BM_SeriesChangeRefill)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the QApplication is constructed, so the variable must be set
    // before that. A value already in the environment is kept; otherwise no display is needed.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scopedMessages(messages);
    // Declared last and therefore destroyed first: the drive is unmapped and its folder deleted
    // while the message service and the application still exist.
    BenchDrive drive;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
